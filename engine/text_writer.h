// SPDX-License-Identifier: MIT
// Writing text into a fixed buffer: what does not fit is dropped, the terminator always stays inside.
#pragma once

#include <cstddef>

namespace engine {

struct TextWriter {
  char* dest;
  std::size_t capacity;  // terminator included
  std::size_t length = 0;

  void Put(char c) {
    if (length + 1 < capacity) dest[length++] = c;
  }
  void Put(const char* s) {
    while (s != nullptr && *s != 0) Put(*s++);
  }
  bool Full() const { return length + 1 >= capacity; }
  std::size_t Finish() {
    if (capacity > 0) dest[length] = 0;
    return length;
  }
};

}  // namespace engine
