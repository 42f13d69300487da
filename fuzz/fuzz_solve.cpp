// SPDX-License-Identifier: MIT
// Any bytes as an equation: once as they come, once as the window passes them
// (blanks and bytes outside 33..127 removed). Either way a solve must end with
// a result code, its message as the last line, and a zero-terminated output
// inside its buffer; a smaller buffer holds the start of the same output.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/engine.h"
#include "frontend/solution_text.h"

namespace {

engine::CEquationEngine& Engine() {
  static engine::CEquationEngine eng;
  return eng;
}

int SolveInto(const char* text, char* output, std::size_t capacity) {
  // A guard byte behind the given capacity shows a write past the end.
  output[0] = 0;
  output[capacity] = 0x5A;
  const int code = Engine().Solve(text, output, capacity);
  if (output[capacity] != 0x5A) __builtin_trap();
  if (std::memchr(output, 0, capacity) == nullptr) __builtin_trap();
  if (code != 0 && (code < 2 || code > 33 || code == 24)) __builtin_trap();
  return code;
}

void SolveChecked(const char* text, std::size_t capacity) {
  static char full[engine::kOutputRoom + 1];
  const int code = SolveInto(text, full, engine::kOutputRoom);
  const std::size_t n = std::strlen(full);

  // The result comes with its message as the last line; a solve that ran to
  // its end prints none (an equation line holds no capital letters).
  if (n + 1 < engine::kOutputRoom) {
    const char* last = full;
    for (const char* p = full; p + 2 < full + n; ++p)
      if (p[0] == '\r' && p[1] == '\n') last = p + 2;
    char head[16];
    std::snprintf(head, sizeof head, "ERROR %d:", code);
    if (code == 0 && std::strstr(full, "ERROR") != nullptr) __builtin_trap();
    if (code != 0 && std::strncmp(last, head, std::strlen(head)) != 0) __builtin_trap();
  }

  // A smaller buffer holds the start of the same output, and the solve gives
  // the same result.
  if (capacity < engine::kOutputRoom) {
    static char cut[engine::kOutputRoom + 1];
    if (SolveInto(text, cut, capacity) != code) __builtin_trap();
    const std::size_t m = std::strlen(cut);
    if (m != (n < capacity - 1 ? n : capacity - 1) || std::memcmp(cut, full, m) != 0) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks an output capacity, so that small buffers are tried too.
  const std::size_t capacity = data[0] < 16 ? 1 + data[0] * 97u : engine::kOutputRoom;
  ++data;
  --size;

  static char raw[4096];
  const std::size_t n = size < sizeof raw - 1 ? size : sizeof raw - 1;
  std::memcpy(raw, data, n);
  raw[n] = 0;
  SolveChecked(raw, capacity);

  // Then as the window hands it over: the same bytes with the blanks removed.
  frontend::RemoveBlanks(raw, n);
  SolveChecked(raw, capacity);
  return 0;
}
