// SPDX-License-Identifier: MIT
// Blocks of sixteen pieces: every block of every string length names exactly the places
// of its pieces, and reads nothing outside the smallest buffer allowed.
#include <gtest/gtest.h>

#include <memory>

#include "engine/piece_blocks.h"

namespace engine {
namespace {

TEST(PieceBlocks, EachBlockNamesThePlacesOfItsOwnPieces) {
  // A string of '+', 'x' and number slots in a pattern that is no multiple of 16, in a
  // buffer of its length and terminator, or of 16 pieces where that is more. The
  // sanitizer build sees any read past it.
  const Piece cycle[] = {'+', 0x85, 'x', 'x', 0x90, '+', '(', 0xC1, '+'};
  for (int n = 1; n <= 50; ++n) {
    const int room = n + 1 > kBlockPieces ? n + 1 : kBlockPieces;
    auto buffer = std::make_unique<Piece[]>(static_cast<std::size_t>(room));
    Piece* s = buffer.get();
    for (int i = 0; i < room; ++i) s[i] = 'y';  // what lies behind a string
    for (int i = 0; i < n; ++i) s[i] = cycle[(i * 5 + n) % 9];
    s[n] = 0;
    for (int base = 0; base < n; base += kBlockPieces) {
      unsigned plus = 0, x = 0, numbers = 0;
      for (int j = 0; j < kBlockPieces && base + j < n; ++j) {
        plus |= static_cast<unsigned>(s[base + j] == '+') << j;
        x |= static_cast<unsigned>(s[base + j] == 'x') << j;
        numbers |= static_cast<unsigned>(IsNumberSlot(s[base + j])) << j;
      }
      const PieceBlock block = LoadBlock(s, base, n);
      EXPECT_EQ(Where(block, '+'), plus) << "n " << n << " base " << base;
      EXPECT_EQ(Where(block, 'x'), x) << "n " << n << " base " << base;
      EXPECT_EQ(Where(block, 'y'), 0u) << "n " << n << " base " << base;
      EXPECT_EQ(Where(block, 0), 0u) << "n " << n << " base " << base;  // not the terminator
      EXPECT_EQ(WhereNumbers(block), numbers) << "n " << n << " base " << base;
    }
  }
}

}  // namespace
}  // namespace engine
