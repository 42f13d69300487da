// SPDX-License-Identifier: MIT
// The solution block: blank removal, the spaced and arrow-marked copy of the engine's lines.
#include "engine/solution_text.h"

#include <cstring>

#include "engine/printer.h"
#include "engine/text_writer.h"

namespace engine {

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

}  // namespace

std::size_t FormatSolutionText(const char* source, char* dest, std::size_t capacity,
                               bool spaceOperators, bool markLines) {
  if (dest == nullptr || capacity == 0) return 0;
  TextWriter w{dest, capacity};
  if (source == nullptr) return w.Finish();
  const std::size_t n = std::strlen(source);
  std::size_t k = 0;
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

std::size_t FormatSolutionBlock(const char* format, const char* equation, const char* formatted,
                                char* dest, std::size_t capacity) {
  if (dest == nullptr || capacity == 0) return 0;
  TextWriter w{dest, capacity};
  if (format == nullptr) format = kDefaultSolutionFormat;
  const char* args[2] = {equation != nullptr ? equation : "", formatted != nullptr ? formatted : ""};
  int used = 0;
  for (const char* p = format; *p != 0 && !w.Full(); ++p) {
    if (p[0] == '%' && p[1] == 's') {
      if (used < 2) w.Put(args[used]);
      ++used;
      ++p;
    } else if (p[0] == '%' && p[1] == '%') {
      w.Put('%');
      ++p;
    } else {
      w.Put(*p);
    }
  }
  return w.Finish();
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
  CheckSolved(engine, buffers.equation, buffers);
  return code;
}

void CheckSolved(const CEquationEngine& engine, const char* equation, SolutionBuffers& buffers) {
  buffers.check = {CheckVerdict::kNothingToCheck, {0.0, 0.0}};
  buffers.value = {0.0, 0.0};
  if (equation != nullptr && engine.FinalValue(buffers.value))
    buffers.check = CheckSolution(buffers.checkState, equation, buffers.value);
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

std::size_t FormatCheckLine(const char* format, const SolutionCheck& check, Complex value, char* dest,
                            std::size_t capacity) {
  char x[2 * kNumberTextRoom + 16];
  char residual[2 * kNumberTextRoom + 16];
  FormatValue(value, x, sizeof x);
  FormatValue(check.residual, residual, sizeof residual);
  return FormatSolutionBlock(format != nullptr ? format : kDefaultCheckFormat, x, residual, dest, capacity);
}

std::size_t FormatBlock(const char* format, const char* equation, SolutionBuffers& buffers,
                        const char* checkFormat) {
  FormatSolutionText(buffers.output, buffers.formatted, sizeof buffers.formatted, true, true);
  std::size_t n = FormatSolutionBlock(format, equation, buffers.formatted, buffers.block, sizeof buffers.block);
  if (buffers.check.verdict != CheckVerdict::kFails) return n;
  // The engine's last line ends with its line end; the check line gets its own.
  char line[1024];
  FormatCheckLine(checkFormat, buffers.check, buffers.value, line, sizeof line);
  TextWriter w{buffers.block, sizeof buffers.block, n};
  if (n > 0 && buffers.block[n - 1] != '\n') w.Put("\r\n");
  w.Put(line);
  w.Put("\r\n");
  return w.Finish();
}

}  // namespace engine
