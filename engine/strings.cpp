// SPDX-License-Identifier: MIT
// Zero-terminated piece strings: insertion (deletion, search and the real comparison are in state.h).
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

}  // namespace engine
