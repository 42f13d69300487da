// SPDX-License-Identifier: MIT
// Zero-terminated piece strings: insertion, deletion, search, and the real comparison.
#include <cstring>

#include "engine/state.h"

namespace engine {

bool InsertText(Piece* dest, const Piece* src, int n, const Piece* last) {
  const std::size_t count = n == 0 ? std::strlen(reinterpret_cast<const char*>(src))
                                   : static_cast<std::size_t>(n);
  const std::size_t tail = std::strlen(reinterpret_cast<const char*>(dest)) + 1;
  if (dest + tail + count - 1 > last) return false;
  std::memmove(dest + count, dest, tail);
  std::memcpy(dest, src, count);
  return true;
}

void DeleteChars(Piece* pos, int n) {
  const std::size_t length = std::strlen(reinterpret_cast<const char*>(pos));
  const std::size_t gone = static_cast<std::size_t>(n) < length ? static_cast<std::size_t>(n) : length;
  std::memmove(pos, pos + gone, length - gone + 1);
}

int FindChar(const Piece* text, Piece c) {
  // strchr finds the terminator for c = 0, as the length demands.
  const char* t = reinterpret_cast<const char*>(text);
  const char* found = std::strchr(t, static_cast<char>(c));
  return found != nullptr ? static_cast<int>(found - t) : -1;
}

bool NearlyEqual(double a, double b) {
  if (a == 0.0) return b == 0.0;
  const double q = b / a;
  return q > 0.9999999 && q < 1.0000001;
}

}  // namespace engine
