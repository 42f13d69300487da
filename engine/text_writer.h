// SPDX-License-Identifier: MIT
// Writing text into a fixed buffer: what does not fit is dropped, the terminator always stays inside.
#pragma once

#include <cstddef>
#include <cstring>
#include <string.h>  // strnlen

namespace engine {

struct TextWriter {
  char* dest;
  std::size_t capacity;  // terminator included
  std::size_t length = 0;

  void Put(char c) {
    if (length + 1 < capacity) dest[length++] = c;
  }
  // The first n bytes of `s`, as many as fit, in one copy: what Put(char) byte by byte keeps.
  void Put(const char* s, std::size_t n) {
    if (length + 1 >= capacity) return;
    const std::size_t room = capacity - 1 - length;
    if (n > room) n = room;
    std::memcpy(dest + length, s, n);
    length += n;
  }
  // The text `s` as far as it fits; strnlen (POSIX) stops at the terminator or the room.
  void Put(const char* s) {
    if (s == nullptr || length + 1 >= capacity) return;
    Put(s, ::strnlen(s, capacity - 1 - length));
  }
  bool Full() const { return length + 1 >= capacity; }
  std::size_t Finish() {
    if (capacity > 0) dest[length] = 0;
    return length;
  }
};

}  // namespace engine
