// SPDX-License-Identifier: MIT
// Sixteen pieces of a string read as one block, and where a piece stands among them.
//
// A walk that tests every piece of a string takes a branch per piece whose outcome the
// pieces decide, and a processor cannot foresee those for a string it has not met. The
// walks that look for a few kinds of piece read the string a block at a time instead and
// visit only the places a mask names: bit j of a mask is the block's piece j. The string
// must lie in a buffer that holds at least kBlockPieces pieces from its start.
#pragma once

#include <cstring>

#include "engine/limits.h"
#include "engine/pieces.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

// The pieces a string's buffer holds at least, from the string's start: every piece
// buffer of the engine has room for more than its longest string and for a block.
inline constexpr int kBlockPieces = 16;
static_assert(kPieceRoom >= kBlockPieces && kPatternRoom >= kBlockPieces);

// A block of a string: its pieces from `base` on, of which the first up to 16 belong to
// the string, and how a mask of the bytes read is turned into one of those pieces.
struct PieceBlock {
#if defined(__SSE2__)
  __m128i bytes;
#else
  Piece bytes[kBlockPieces];
#endif
  int shift;      // the bytes read that lie before the block
  unsigned keep;  // the bits of the pieces that belong to the string
};

// The block of the string s of n pieces at `base` (0 <= base < n). Nothing outside the
// buffer is read: a last block that is not whole is read as the last 16 pieces of the
// string, and a string shorter than a block as its buffer's first 16 pieces.
inline PieceBlock LoadBlock(const Piece* s, int base, int n) {
  PieceBlock b;
  const int left = n - base;
  int from = base;
  b.shift = 0;
  b.keep = 0xFFFFu;
  if (left < kBlockPieces) {
    if (n >= kBlockPieces) {
      from = n - kBlockPieces;
      b.shift = kBlockPieces - left;
    } else {
      b.keep = (1u << left) - 1;
    }
  }
#if defined(__SSE2__)
  b.bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + from));
#else
  std::memcpy(b.bytes, s + from, kBlockPieces);
#endif
  return b;
}

// Bit j set where the block's piece j is c.
inline unsigned Where(const PieceBlock& b, Piece c) {
#if defined(__SSE2__)
  const unsigned m = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(b.bytes, _mm_set1_epi8(static_cast<char>(c)))));
#else
  unsigned m = 0;
  for (int j = 0; j < kBlockPieces; ++j) m |= static_cast<unsigned>(b.bytes[j] == c) << j;
#endif
  return m >> b.shift & b.keep;
}

// Bit j set where the block's piece j is a number slot (a byte with its top bit set).
inline unsigned WhereNumbers(const PieceBlock& b) {
#if defined(__SSE2__)
  const unsigned m = static_cast<unsigned>(_mm_movemask_epi8(b.bytes));
#else
  unsigned m = 0;
  for (int j = 0; j < kBlockPieces; ++j) m |= static_cast<unsigned>(IsNumberSlot(b.bytes[j])) << j;
#endif
  return m >> b.shift & b.keep;
}

}  // namespace engine
