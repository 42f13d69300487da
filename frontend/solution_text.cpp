// SPDX-License-Identifier: MIT
// The solution block: blank removal, the spaced and arrow-marked copy of the engine's lines.
#include "frontend/solution_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
  // Only the slot printed is read, so the others are left as they are.
  ValueTables values;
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
  // The value of x is printed only in the check line; most blocks have none.
  if (check.verdict == CheckVerdict::kFails || check.verdict == CheckVerdict::kUndefined)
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

void AppendLines(std::string& out, const char* text) {
  // One pass: each CR that a LF follows is dropped, every other byte kept, so the text
  // shrinks or keeps its length and is written in place behind what `out` holds.
  const std::size_t n = std::strlen(text);
  const std::size_t start = out.size();
  out.resize(start + n);
  char* dest = out.data() + start;
  const char* p = text;
  const char* end = text + n;
  while (const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)))) {
    const bool pair = cr + 1 < end && cr[1] == '\n';
    const std::size_t keep = static_cast<std::size_t>(cr - p) + (pair ? 0 : 1);
    std::memcpy(dest, p, keep);
    dest += keep;
    p = cr + 1;
  }
  std::memcpy(dest, p, static_cast<std::size_t>(end - p));
  dest += end - p;
  out.resize(static_cast<std::size_t>(dest - out.data()));
}

BlockTemplate MakeBlockTemplate(const char* format) {
  BlockTemplate t;
  const char* f = format != nullptr ? format : kDefaultSolutionFormat;
  // Bytes 1 and 2 stand for the equation and the lines: a format holding them itself is
  // left to the long way.
  if (std::strchr(f, '\x01') != nullptr || std::strchr(f, '\x02') != nullptr) return t;
  // Filling never lengthens a format by more than the two markers' bytes.
  std::vector<char> filled(std::strlen(f) + 8);
  TextWriter w{filled.data(), filled.size()};
  const char* markers[2] = {"\x01", "\x02"};
  FillText(w, f, markers, 2);
  const std::size_t n = w.Finish();
  const char* text = filled.data();
  const char* one = static_cast<const char*>(std::memchr(text, '\x01', n));
  const char* two = static_cast<const char*>(std::memchr(text, '\x02', n));
  if (one == nullptr || two == nullptr || two < one) return t;
  const std::string before(text, one), between(one + 1, two), after(two + 1, text + n);
  for (const std::string* part : {&before, &between, &after})
    if (!part->empty() && part->back() == '\r') return t;
  AppendLines(t.before, before.c_str());
  AppendLines(t.between, between.c_str());
  AppendLines(t.after, after.c_str());
  t.rawLength = n - 2;
  t.usable = true;
  return t;
}

namespace {

// The bytes p[0..15] that the spaced copy may treat apart, a bit each: the five spaced
// operators, the line feeds (p[16] too, as bit 16) and the CRs.
struct ByteMasks {
  unsigned op, lineFeed, cr;
};

ByteMasks MasksOf(const char* p) {
#if defined(__SSE2__)
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i o = _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('+')), _mm_cmpeq_epi8(x, _mm_set1_epi8('-')));
  o = _mm_or_si128(o, _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('*')), _mm_cmpeq_epi8(x, _mm_set1_epi8('='))));
  o = _mm_or_si128(o, _mm_cmpeq_epi8(x, _mm_set1_epi8('^')));
  return {static_cast<unsigned>(_mm_movemask_epi8(o)),
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8('\n')))) |
              static_cast<unsigned>(p[16] == '\n') << 16,
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8('\r'))))};
#else
  ByteMasks m{0, 0, 0};
  for (int j = 0; j < 16; ++j) {
    const unsigned char kind = kByteKinds.kind[static_cast<unsigned char>(p[j])];
    m.op |= static_cast<unsigned>(kind == kOperator) << j;
    m.lineFeed |= static_cast<unsigned>(kind == kLineFeed) << j;
    m.cr |= static_cast<unsigned>(p[j] == '\r') << j;
  }
  m.lineFeed |= static_cast<unsigned>(p[16] == '\n') << 16;
  return m;
#endif
}

// What the spaced copy writes for a byte it treats apart, read as eight little-endian bytes
// with the top one, a signed byte, the bytes it adds: " op " for an operator (its fourth
// byte is written over), "\n<=> " for a line feed, nothing for a CR that a line feed follows.
constexpr auto kSpacedBytes = [] {
  struct Table { std::uint64_t bytes[256]{}; } t;
  for (const char c : {'+', '-', '*', '=', '^'})
    t.bytes[static_cast<unsigned char>(c)] = 0x20u | static_cast<std::uint64_t>(c) << 8 | 0x20u << 16 | 2ull << 56;
  std::uint64_t lineFeed = 4ull << 56;
  for (int j = 0; j < 5; ++j) lineFeed |= static_cast<std::uint64_t>(static_cast<unsigned char>("\n<=> "[j])) << (8 * j);
  t.bytes[static_cast<unsigned char>('\n')] = lineFeed;
  t.bytes[static_cast<unsigned char>('\r')] = 0xFFull << 56;  // -1
  return t;
}();

// Where SpaceLines writes: the end of a string, grown a piece at a time, with `d` the next byte to write and
// `limit` the end of the room.
struct Sink {
  std::string& s;
  char* d;
  char* limit;
  static constexpr std::size_t kPiece = 1920;
  void Grow() {
    const std::size_t at = static_cast<std::size_t>(d - s.data());
    s.resize(s.size() + kPiece);
    d = s.data() + at;
    limit = s.data() + s.size();
  }
};

// The most one 16-byte round of SpaceLines writes: five bytes a source byte, and a run of
// plain bytes copied as sixteen.
constexpr std::ptrdiff_t kMostPerBlock = 5 * 16 + 16;

// FormatSolutionText(source, …, true, true) followed by AppendLines, without a capacity:
// writes at the sink. The caller guarantees 31 readable bytes after source[n - 1] (the
// seventeen bytes looked at go past the end, and so may a run's copy; what lies beyond the
// source is masked off or written over).
//
// FormatSolutionText's round spaces an operator and copies the byte after it as it stands
// (a sign stays with its number), except a CR; it marks a line feed and copies a line feed
// right after it as it stands; the last byte is always plain. AppendLines then drops each CR
// that a line feed follows, and whatever the round makes of that line feed begins with '\n'.
//
// So, of the operators and line feeds, a byte is copied as it stands exactly when the byte
// before it was treated apart and "links" to it: an operator links to any byte but a CR, a
// line feed to a line feed. Along a chain of links the bytes alternate, treated apart and
// copied: the chain's first byte is treated apart, and so is every byte an even distance
// from it. Sixteen bytes are resolved at once: adding a chain's first bit to the links one
// place on carries through exactly the links of that chain, which are cleared in the sum;
// the first bits at even places and those at odd places are added apart, so that each
// chain's bits at the parity of its first are the ones treated apart. A chain that comes in
// from the previous sixteen enters as a link at bit 0, its first byte at the odd place -1.
void SpaceLines(const char* source, std::size_t n, Sink& sink) {
  constexpr unsigned kEven = 0x5555, kOdd = 0xAAAA;
  const char* p = source;
  const char* const end = source + n;
  char* d = sink.d;
  unsigned linkIn = 0;  // bit 0 links to the byte before it
  while (p < end) {
    if (sink.limit - d < kMostPerBlock) {
      sink.d = d;
      sink.Grow();
      d = sink.d;
    }
    const ByteMasks b = MasksOf(p);
    const unsigned lineFeed = b.lineFeed & 0xFFFF;
    const unsigned apart = b.op | lineFeed;  // what may be treated apart
    // The bytes that link to the next one if that may be treated apart: the operators, and
    // the line feeds before a line feed.
    const unsigned onward = b.op | (lineFeed & (b.lineFeed >> 1));
    const unsigned links = apart & ((onward << 1) | linkIn);
    unsigned treated = apart;
    if (links != 0) {  // in few blocks: a sign after an operator, an empty line
      const unsigned first = apart & ~links;
      const unsigned fromEven = links & ~(links + ((first & kEven) << 1));
      const unsigned fromOdd = links & ~(links + ((first & kOdd) << 1) + (links & 1));
      treated = first | (fromEven & kEven) | (fromOdd & kOdd);
    }
    linkIn = (treated & onward) >> 15;
    unsigned m = treated | (b.cr & (b.lineFeed >> 1));  // and the CRs a line feed follows
    const std::size_t beforeLast = static_cast<std::size_t>(end - 1 - p);
    if (beforeLast < 16) m &= (1u << beforeLast) - 1;
    // The sixteen bytes are copied first, and again from after each byte treated apart to
    // where its spacing moved them; the next one's spacing writes over what lies beyond.
    std::memcpy(d, p, 16);
    // Where byte 0 would go with the spacing so far: d plus what it added, which the CRs
    // dropped may make less than d. As an address, since it may lie before the string;
    // where a byte i goes it never does.
    std::uintptr_t e = reinterpret_cast<std::uintptr_t>(d);
    for (std::uint64_t left = m; left != 0; left &= left - 1) {
      const std::size_t i = static_cast<std::size_t>(__builtin_ctzll(left));
      const std::uint64_t spaced = kSpacedBytes.bytes[static_cast<unsigned char>(p[i])];
      std::memcpy(reinterpret_cast<char*>(e + i), &spaced, 8);
      e += static_cast<std::uintptr_t>(static_cast<std::int64_t>(spaced) >> 56);
      std::memcpy(reinterpret_cast<char*>(e + i + 1), p + i + 1, 16);
    }
    d = reinterpret_cast<char*>(e + static_cast<std::uintptr_t>(end - p < 16 ? end - p : 16));
    p += 16;
  }
  sink.d = d;
}

// The CRs that the spaced copy of `text` (n bytes) drops: those before a line feed.
std::size_t DroppedCRs(const char* text, std::size_t n) {
  std::size_t dropped = 0;
  const char* const end = text + n;
  for (const char* p = text; (p = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)))) != nullptr;) {
    ++p;
    dropped += p < end && *p == '\n';
  }
  return dropped;
}

// AppendLines into a buffer with room: writes `text` (n bytes) at `d` with each CR LF as LF.
char* CopyLines(const char* text, std::size_t n, char* d) {
  const char* p = text;
  const char* const end = text + n;
  while (const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)))) {
    const std::size_t keep = static_cast<std::size_t>(cr - p) + (cr + 1 < end && cr[1] == '\n' ? 0 : 1);
    std::memcpy(d, p, keep);
    d += keep;
    p = cr + 1;
  }
  std::memcpy(d, p, static_cast<std::size_t>(end - p));
  return d + (end - p);
}

}  // namespace

void AppendBlock(std::string& out, const BlockTemplate& block, const char* format, const char* equation,
                 SolutionBuffers& buffers, const CheckWords& words) {
  char lines[4096];
  const std::size_t checkLength = FormatCheckLines(buffers, words, lines, sizeof lines);
  const std::size_t e = std::strlen(equation);
  const std::size_t n = std::strlen(buffers.output);
  const std::size_t start = out.size();
  // Straight into `out` unless a CR LF could form across the edge of a part (the template's
  // parts end in no CR; nor may the equation hold one or the lines end in one) or FormatBlock
  // could cut anything (decided below, from the bytes the spaced copy had before its CRs went).
  bool direct = block.usable && n + 32 <= sizeof buffers.output && std::memchr(equation, '\r', e) == nullptr &&
                (n == 0 || buffers.output[n - 1] != '\r');
  if (direct) {
    // Room for lines twice as long as the engine's (more than the spacing needs in nearly
    // every block; it grows where not), but no more than a piece: each byte of room is
    // cleared first, and a long clearing costs more than a few short ones.
    out.resize(start + block.before.size() + e + block.between.size() + std::min(2 * n, Sink::kPiece) +
               kMostPerBlock);
    Sink sink{out, out.data() + start, out.data() + out.size()};
    std::memcpy(sink.d, block.before.data(), block.before.size());
    sink.d += block.before.size();
    std::memcpy(sink.d, equation, e);
    sink.d += e;
    std::memcpy(sink.d, block.between.data(), block.between.size());
    sink.d += block.between.size();
    const std::size_t linesAt = static_cast<std::size_t>(sink.d - out.data());  // growing moves the text
    SpaceLines(buffers.output, n, sink);
    // FormatSolutionText keeps at most capacity − 1 bytes, and so does the block, with
    // "\r\n" and the check lines after the lines. The spaced copy had the CRs that went
    // too: at most one byte in two, counted only where that could matter.
    const auto fits = [&](std::size_t spaced) {
      return spaced + 1 < sizeof buffers.formatted && block.rawLength + e + spaced + 2 + checkLength + 1 < sizeof buffers.block;
    };
    const std::size_t written = static_cast<std::size_t>(sink.d - out.data()) - linesAt;
    direct = fits(written + n / 2) || fits(written + DroppedCRs(buffers.output, n));
    if (direct) {
      const std::size_t at = static_cast<std::size_t>(sink.d - out.data());
      out.resize(at + block.after.size() + 1 + checkLength);
      char* const begin = out.data() + start;
      char* d = out.data() + at;
      std::memcpy(d, block.after.data(), block.after.size());
      d += block.after.size();
      if (checkLength > 0) {
        // FormatBlock's "\r\n" before the check lines where the block does not end a line; the
        // block's last byte is the last byte written, since only a CR before a line feed went.
        if (d != begin && d[-1] != '\n') *d++ = '\n';
        d = CopyLines(lines, checkLength, d);
      }
      out.resize(static_cast<std::size_t>(d - out.data()));
      return;
    }
    out.resize(start);
  }
  FormatBlock(format, equation, buffers, words);
  AppendLines(out, buffers.block);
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
