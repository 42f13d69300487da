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
  // As many of the bytes of `s` as fit, in one copy: what Put(char) byte by byte keeps.
  void Put(const char* s) {
    if (s == nullptr || length + 1 >= capacity) return;
    const std::size_t room = capacity - 1 - length;
    const std::size_t n = ::strnlen(s, room);  // POSIX: stops at the terminator or the room
    std::memcpy(dest + length, s, n);
    length += n;
  }
  // The first n bytes of `s`, as many as fit.
  void Put(const char* s, std::size_t n) {
    if (length + 1 >= capacity) return;
    const std::size_t room = capacity - 1 - length;
    if (n > room) n = room;
    std::memcpy(dest + length, s, n);
    length += n;
  }
  bool Full() const { return length + 1 >= capacity; }
  std::size_t Finish() {
    if (capacity > 0) dest[length] = 0;
    return length;
  }
};

}  // namespace engine
