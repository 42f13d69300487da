// SPDX-License-Identifier: MIT
// The solution block: blank removal, the spaced and arrow-marked copy of the engine's lines.
#include "frontend/solution_text.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/format_text.h"
#include "engine/printer.h"
#include "engine/text_writer.h"

namespace frontend {

using namespace engine;

void RemoveBlanks(char* text) {
  if (text == nullptr) return;
  RemoveBlanks(text, std::strlen(text));
}

std::size_t RemoveBlanks(char* text, std::size_t length) {
  if (text == nullptr) return 0;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < length; ++i) {
    // Taken as a signed byte, every value outside 33..127 is 32 or less.
    if (static_cast<signed char>(text[i]) > 32) text[kept++] = text[i];
  }
  text[kept] = 0;
  return kept;
}

namespace {

bool IsSpacedOperator(char c) {
  return c == '+' || c == '-' || c == '*' || c == '=' || c == '^';
}

// What a byte of the engine's lines asks of FormatSolutionText: kLineFeed and kOperator
// only under markLines and spaceOperators; every other byte is copied as it stands.
enum : unsigned char { kPlain = 0, kLineFeed = 1, kOperator = 2 };
constexpr auto kByteKinds = [] {
  struct Table { unsigned char kind[256]{}; } t;
  t.kind[static_cast<unsigned char>('\n')] = kLineFeed;
  for (const char c : {'+', '-', '*', '=', '^'}) t.kind[static_cast<unsigned char>(c)] = kOperator;
  return t;
}();

// The most one round of the loop below writes: "\n<=> ", then " op ", then one byte.
constexpr std::size_t kMostPerRound = 5 + 3 + 1;

}  // namespace

std::size_t FormatSolutionText(const char* source, char* dest, std::size_t capacity,
                               bool spaceOperators, bool markLines) {
  if (dest == nullptr || capacity == 0) return 0;
  TextWriter w{dest, capacity};
  if (source == nullptr) return w.Finish();
  const std::size_t n = std::strlen(source);
  std::size_t k = 0;
  // While a whole round fits, the rounds write without a capacity check: they are the rounds
  // of the checked loop below, which cuts nothing until the buffer is nearly full, and the
  // checked loop goes on from the same byte. A plain byte is a round of its own (a copy).
  const unsigned char wanted = static_cast<unsigned char>((markLines ? kLineFeed : 0) | (spaceOperators ? kOperator : 0));
  std::size_t out = 0;
  const std::size_t room = capacity - 1;
  while (k + 1 < n && out + kMostPerRound <= room) {
    // So many rounds fit however many bytes each writes, and none of them reaches the
    // source's last byte, so k + 1 < n holds in each; a round takes at most two bytes.
    const std::size_t rounds = std::min(n - 1 - k, (room - out) / kMostPerRound);
    const char* p = source + k;
    const char* const stop = p + rounds;
    char* d = dest + out;
    while (p < stop) {
      const char c = *p;
      if ((kByteKinds.kind[static_cast<unsigned char>(c)] & wanted) == 0) {
        *d++ = c;
        ++p;
        continue;
      }
      if (markLines && c == '\n') {  // another byte follows: p < stop <= source + n - 1
        std::memcpy(d, "\n<=> ", 5);
        d += 5;
        ++p;
      }
      // After a line feed p may be the last byte, which is never spaced.
      if (spaceOperators && IsSpacedOperator(*p) && p + 1 < source + n) {
        d[0] = ' ';
        d[1] = *p;
        d[2] = ' ';
        d += 3;
        ++p;
      }
      *d++ = *p++;
    }
    k = static_cast<std::size_t>(p - source);
    out = static_cast<std::size_t>(d - dest);
  }
  w.length = out;
  while (k < n && !w.Full()) {
    if (markLines && source[k] == '\n' && k + 1 < n) {
      w.Put("\n<=> ");
      ++k;
    }
    if (spaceOperators && IsSpacedOperator(source[k]) && k + 1 < n) {
      w.Put(' ');
      w.Put(source[k]);
      w.Put(' ');
      ++k;
    }
    // The byte after a spaced operator is copied as it stands, so a sign that
    // follows an operator stays attached to its number. k < n holds here: the
    // two steps above only advance when another byte follows.
    w.Put(source[k]);
    ++k;
  }
  return w.Finish();
}

std::size_t FillFormat(const char* format, const char* const* args, int count, char* dest, std::size_t capacity) {
  if (dest == nullptr || capacity == 0) return 0;
  TextWriter w{dest, capacity};
  FillText(w, format, args, count);
  return w.Finish();
}

std::size_t FormatSolutionBlock(const char* format, const char* equation, const char* formatted,
                                char* dest, std::size_t capacity) {
  const char* args[2] = {equation != nullptr ? equation : "", formatted != nullptr ? formatted : ""};
  return FillFormat(format != nullptr ? format : kDefaultSolutionFormat, args, 2, dest, capacity);
}

int SolveField(CEquationEngine& engine, const char* field, SolutionBuffers& buffers) {
  std::size_t n = 0;
  if (field != nullptr) {
    while (n + 1 < kEquationRoom && field[n] != 0) ++n;
    std::memcpy(buffers.equation, field, n);
  }
  buffers.equation[n] = 0;
  buffers.output[0] = 0;
  RemoveBlanks(buffers.equation);
  const int code = engine.Solve(buffers.equation, buffers.output, sizeof buffers.output);
  CheckSolved(engine, buffers.equation, buffers, code);
  return code;
}

void CheckSolved(const CEquationEngine& engine, const char* equation, SolutionBuffers& buffers, int code) {
  buffers.check = SolutionCheck{};
  buffers.value = {0.0, 0.0};
  buffers.numerical = false;
  buffers.numericalRoot = {0.0, 0.0};
  buffers.program.valid = false;
  // An input error leaves no equation to check; any other result means the
  // text has passed the syntax check.
  if (equation == nullptr || (code >= kFirstInputError && code <= kLastInputError) ||
      !CompileEquation(buffers.checkState, equation, buffers.program, true))
    return;
  const bool haveValue = engine.FinalValue(buffers.value);
  if (haveValue) buffers.check = JudgeValue(buffers.program, buffers.value);
  if (buffers.check.verdict == CheckVerdict::kHolds || buffers.program.symbolic) return;

  // Where the steps stop short: first from the values of x they reached, the
  // last one first, then from points spread over the real line and the
  // complex plane near the origin.
  static constexpr Complex kFixedStarts[] = {{0.0, 0.0},   {1.0, 0.0},   {-1.0, 0.0},  {2.0, 0.0},
                                             {-2.0, 0.0},  {0.5, 0.0},   {10.0, 0.0},  {-10.0, 0.0},
                                             {100.0, 0.0}, {0.0, 1.0},   {0.0, -1.0},  {1.0, 1.0},
                                             {1.0, -1.0},  {-1.0, 1.0},  {-1.0, -1.0}};
  constexpr int kFixed = static_cast<int>(sizeof kFixedStarts / sizeof kFixedStarts[0]);
  Complex starts[kStepValueStarts + 1 + kFixed];
  Complex reached[kStepValueStarts];
  int n = 0;
  if (haveValue) starts[n++] = buffers.value;
  const int r = ValuesOfX(buffers.output, reached, kStepValueStarts);
  for (int k = r - 1; k >= 0; --k) starts[n++] = reached[k];
  for (const Complex& z : kFixedStarts) starts[n++] = z;
  buffers.numerical = SearchSolution(buffers.program, starts, n, buffers.numericalRoot);
}

std::size_t FormatValue(Complex value, char* dest, std::size_t capacity) {
  if (dest == nullptr || capacity == 0) return 0;
  // One number slot with nothing around it, printed by the printer itself.
  ValueTables values{};
  values.re[kFirstVariableSlot - kFirstSlot] = value.re;
  values.im[kFirstVariableSlot - kFirstSlot] = value.im;
  const Piece pieces[3] = {0, kFirstVariableSlot, 0};
  const Piece levels[3] = {0, kind::kOperand, 0};
  OutputText out{dest, capacity, 0, false};
  dest[0] = 0;
  AppendPieces(out, pieces + 1, levels + 1, values);
  return out.length;
}

const char* CheckWords::Get(CheckText which) const {
  const int i = static_cast<int>(which);
  if (i < 0 || i >= kCheckTextCount) return "";
  return text[i] != nullptr ? text[i] : kCheckTexts[i].defaultText;
}

const char* UndefinedText(Undefined why, const CheckWords& words) {
  switch (why) {
    case Undefined::kNone: return "";
    case Undefined::kDivisionByZero: return words.Get(CheckText::kDivisionByZero);
    case Undefined::kLogOfZero: return words.Get(CheckText::kLogOfZero);
    case Undefined::kAtnPole: return words.Get(CheckText::kAtnPole);
    case Undefined::kAhtPole: return words.Get(CheckText::kAhtPole);
    case Undefined::kZeroPower: return words.Get(CheckText::kZeroPower);
    case Undefined::kOverflow: return words.Get(CheckText::kOverflow);
  }
  return "";
}

std::size_t FormatCheckLines(const SolutionBuffers& buffers, const CheckWords& words, char* dest,
                             std::size_t capacity) {
  if (dest == nullptr || capacity == 0) return 0;
  TextWriter w{dest, capacity};
  char x[2 * kNumberTextRoom + 16];
  char residual[2 * kNumberTextRoom + 16];
  char wanted[2 * kNumberTextRoom + 16];
  char line[2048];
  const SolutionCheck& check = buffers.check;
  FormatValue(buffers.value, x, sizeof x);
  if (check.verdict == CheckVerdict::kFails) {
    FormatValue(check.residual, residual, sizeof residual);
    if (check.function != 0) {
      char name[4] = {};
      if (const char* n = FunctionName(check.function)) std::memcpy(name, n, 3);
      FormatValue(check.wanted, wanted, sizeof wanted);
      const char* args[4] = {x, residual, name, wanted};
      FillFormat(words.Get(CheckText::kExcluded), args, 4, line, sizeof line);
    } else {
      const char* args[2] = {x, residual};
      FillFormat(words.Get(CheckText::kFails), args, 2, line, sizeof line);
    }
    w.Put(line);
    w.Put("\r\n");
  } else if (check.verdict == CheckVerdict::kUndefined) {
    const char* args[2] = {x, UndefinedText(check.undefined, words)};
    FillFormat(words.Get(CheckText::kUndefined), args, 2, line, sizeof line);
    w.Put(line);
    w.Put("\r\n");
  }
  if (buffers.numerical) {
    FormatValue(buffers.numericalRoot, x, sizeof x);
    const char* args[1] = {x};
    FillFormat(words.Get(CheckText::kNumerical), args, 1, line, sizeof line);
    w.Put(line);
    w.Put("\r\n");
  }
  return w.Finish();
}

std::string PanePiece(const char* block) {
  const std::size_t n = block != nullptr ? std::strlen(block) : 0;
  std::string piece;
  piece.reserve(4 + kSeparatorLength + n);
  piece += "\r\n";
  piece.append(kSeparatorLength, '-');
  piece += "\r\n";
  piece.append(block != nullptr ? block : "", n);
  return piece;
}

std::string Announcement(const char* block) {
  std::vector<std::string> lines;
  std::string line;
  for (const char* p = block != nullptr ? block : ""; ; ++p) {
    if (*p == '\r' || *p == '\n' || *p == 0) {
      if (!line.empty()) lines.push_back(line);
      line.clear();
      if (*p == 0) break;
    } else {
      line += *p;
    }
  }
  if (lines.empty()) return std::string();
  if (lines.size() == 1) return lines.front();
  std::string last = lines.back();
  if (last.compare(0, 4, "<=> ") == 0) last.erase(0, 4);
  return lines.front() + "\n" + last;
}

std::size_t FormatBlock(const char* format, const char* equation, SolutionBuffers& buffers,
                        const CheckWords& words) {
  FormatSolutionText(buffers.output, buffers.formatted, sizeof buffers.formatted, true, true);
  std::size_t n = FormatSolutionBlock(format, equation, buffers.formatted, buffers.block, sizeof buffers.block);
  char lines[4096];
  if (FormatCheckLines(buffers, words, lines, sizeof lines) == 0) return n;
  // The engine's last line ends with its line end; the check lines follow on lines of their own.
  TextWriter w{buffers.block, sizeof buffers.block, n};
  if (n > 0 && buffers.block[n - 1] != '\n') w.Put("\r\n");
  w.Put(lines);
  return w.Finish();
}

// The engine's lines without their CR LF.
std::vector<std::string> SplitLines(const char* output) {
  std::vector<std::string> lines;
  std::string line;
  for (const char* p = output; *p; ++p) {
    if (p[0] == '\r' && p[1] == '\n') {
      lines.push_back(line);
      line.clear();
      ++p;
    } else {
      line += *p;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace frontend
