// SPDX-License-Identifier: MIT
// The level array: each piece's priority, 8 per enclosing bracket pair plus its kind.
#include "engine/state.h"

namespace engine {
namespace {

// What each piece byte contributes to its level, looked up instead of tested,
// so that the walk below has no branch that depends on the pieces: the kind it
// has when it is not a sign, whether it is a sign, what it adds to the depth
// before and takes off after its own level, and a mask that is 0 for the '='.
// One entry per byte, so that a piece's facts share a cache line.
struct LevelCode {
  unsigned char kind;
  unsigned char sign;
  unsigned char open;
  unsigned char close;
  // The kind of a sign that follows the piece: a product sign after * or /,
  // a power sign after ^, otherwise the kind of a sum (a sign after a sign
  // copies that sign's level instead).
  unsigned char signKindAfter;
  signed char keep;
  unsigned char unused[2];  // eight bytes an entry, so that an entry is found by a shift
};

struct LevelTable {
  LevelCode code[256] = {};

  constexpr LevelTable() {
    for (int p = 0; p < 256; ++p) {
      const Piece c = static_cast<Piece>(p);
      code[p].kind = IsLetter(c) || IsNumberSlot(c) ? kind::kOperand : kind::kFunction;
      code[p].signKindAfter = kind::kSum;
      code[p].keep = -1;
    }
    code['('].kind = kind::kNone;
    code[')'].kind = kind::kNone;
    code['='].kind = kind::kNone;
    code['*'].kind = kind::kProduct;
    code['/'].kind = kind::kProduct;
    code['^'].kind = kind::kPower;
    code['+'].sign = code['-'].sign = 1;
    code['('].open = kBracketStep;
    code[')'].close = kBracketStep;
    code['='].keep = 0;
    code['*'].signKindAfter = code['/'].signKindAfter = kind::kProductSign;
    code['^'].signKindAfter = kind::kPowerSign;
  }
};
constexpr LevelTable kLevelTable{};

}  // namespace

bool ComputeLevels(const Piece* s, Piece* levels) {
  unsigned char depth = 0;
  // The kind a sign would have at the current piece, counted from the depth
  // there: it takes its kind from the piece before it (the zero byte before
  // the string for the first piece), and a second sign copies the first's,
  // since the depth does not change between them.
  int signKind = kind::kSum;
  int i = 0;
  for (; s[i] != 0; ++i) {
    const LevelCode& t = kLevelTable.code[s[i]];
    depth = static_cast<unsigned char>(depth + t.open);
    const int isSign = -static_cast<int>(t.sign);  // all ones for a sign, without a branch
    const int k = (signKind & isSign) | (t.kind & ~isSign);
    signKind = (signKind & isSign) | (t.signKindAfter & ~isSign);
    const int level = (depth + k) & t.keep;
    depth = static_cast<unsigned char>(depth - t.close);
    levels[i] = static_cast<Piece>(level);
    if (level >= kLevelLimit) return false;
  }
  levels[i] = 0;
  return true;
}

}  // namespace engine
