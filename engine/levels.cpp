// SPDX-License-Identifier: MIT
// The level array: each piece's priority, 8 per enclosing bracket pair plus its kind.
#include "engine/state.h"

namespace engine {
namespace {

// What each piece byte contributes to its level, looked up instead of tested,
// so that the walk below has no branch that depends on the pieces: the kind it
// has when it is not a sign, whether it is a sign, what it adds to the depth
// before and takes off after its own level, and a mask that is 0 for the '='.
struct LevelTable {
  unsigned char kind[256] = {};
  unsigned char sign[256] = {};
  unsigned char open[256] = {};
  unsigned char close[256] = {};
  int keep[256] = {};
  // The kind of a sign that follows the piece: a product sign after * or /,
  // a power sign after ^, otherwise the kind of a sum (a sign after a sign
  // copies that sign's level instead).
  unsigned char signKindAfter[256] = {};

  constexpr LevelTable() {
    for (int p = 0; p < 256; ++p) {
      const Piece c = static_cast<Piece>(p);
      kind[p] = IsLetter(c) || IsNumberSlot(c) ? kind::kOperand : kind::kFunction;
      signKindAfter[p] = kind::kSum;
      keep[p] = -1;
    }
    kind['('] = kind::kNone;
    kind[')'] = kind::kNone;
    kind['='] = kind::kNone;
    kind['*'] = kind::kProduct;
    kind['/'] = kind::kProduct;
    kind['^'] = kind::kPower;
    sign['+'] = sign['-'] = 1;
    open['('] = kBracketStep;
    close[')'] = kBracketStep;
    keep['='] = 0;
    signKindAfter['*'] = signKindAfter['/'] = kind::kProductSign;
    signKindAfter['^'] = kind::kPowerSign;
  }
};
constexpr LevelTable kLevelTable{};

}  // namespace

bool ComputeLevels(const Piece* s, Piece* levels) {
  const LevelTable& t = kLevelTable;
  unsigned char depth = 0;
  // The level a sign would have at the current piece: it takes its kind from
  // the piece before it (the zero byte before the string for the first piece),
  // and a second sign copies the first's level.
  int signLevel = kind::kSum;
  int i = 0;
  for (; s[i] != 0; ++i) {
    const Piece p = s[i];
    depth = static_cast<unsigned char>(depth + t.open[p]);
    const int isSign = -static_cast<int>(t.sign[p]);  // all ones for a sign
    int level = (signLevel & isSign) | ((depth + t.kind[p]) & ~isSign);
    level &= t.keep[p];
    depth = static_cast<unsigned char>(depth - t.close[p]);
    levels[i] = static_cast<Piece>(level);
    if (level >= kLevelLimit) return false;
    signLevel = (level & isSign) | ((depth + t.signKindAfter[p]) & ~isSign);
  }
  levels[i] = 0;
  return true;
}

}  // namespace engine
