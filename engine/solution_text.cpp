// SPDX-License-Identifier: MIT
// The solution block: blank removal, the spaced and arrow-marked copy of the engine's lines.
#include "engine/solution_text.h"

#include <cstring>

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

// Appends bytes to a fixed buffer, keeping the terminator in bounds.
struct Writer {
  char* dest;
  std::size_t capacity;  // terminator included
  std::size_t length = 0;

  void Put(char c) {
    if (length + 1 < capacity) dest[length++] = c;
  }
  void Put(const char* s) {
    while (*s != 0) Put(*s++);
  }
  bool Full() const { return length + 1 >= capacity; }
  std::size_t Finish() {
    if (capacity > 0) dest[length] = 0;
    return length;
  }
};

bool IsSpacedOperator(char c) {
  return c == '+' || c == '-' || c == '*' || c == '=' || c == '^';
}

}  // namespace

std::size_t FormatSolutionText(const char* source, char* dest, std::size_t capacity,
                               bool spaceOperators, bool markLines) {
  if (dest == nullptr || capacity == 0) return 0;
  Writer w{dest, capacity};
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
  Writer w{dest, capacity};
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
  return engine.Solve(buffers.equation, buffers.output, sizeof buffers.output);
}

std::size_t FormatBlock(const char* format, const char* equation, SolutionBuffers& buffers) {
  FormatSolutionText(buffers.output, buffers.formatted, sizeof buffers.formatted, true, true);
  return FormatSolutionBlock(format, equation, buffers.formatted, buffers.block,
                             sizeof buffers.block);
}

}  // namespace engine
