// SPDX-License-Identifier: MIT
// The level array: each piece's priority, 8 per enclosing bracket pair plus its kind.
#include "engine/state.h"

namespace engine {

bool ComputeLevels(const Piece* s, Piece* levels) {
  unsigned char depth = 0;
  int i = 0;
  for (; s[i] != 0; ++i) {
    const Piece p = s[i];
    int level = 0;
    if (p == '(') {
      depth = static_cast<unsigned char>(depth + kBracketStep);
      level = depth;
    } else if (p == ')') {
      level = depth;
      depth = static_cast<unsigned char>(depth - kBracketStep);
    } else if (p == '+' || p == '-') {
      // A sign takes its kind from the piece before it (the zero byte before
      // the string for the first piece); a second sign copies the first's level.
      const Piece before = i > 0 ? s[i - 1] : 0;
      if (before == '+' || before == '-') level = levels[i - 1];
      else if (before == '*' || before == '/') level = depth + kind::kProductSign;
      else if (before == '^') level = depth + kind::kPowerSign;
      else level = depth + kind::kSum;
    } else if (p == '*' || p == '/') {
      level = depth + kind::kProduct;
    } else if (p == '^') {
      level = depth + kind::kPower;
    } else if (p == '=') {
      level = 0;
    } else if (IsLetter(p) || IsNumberSlot(p)) {
      level = depth + kind::kOperand;
    } else {
      level = depth + kind::kFunction;
    }
    if (level >= kLevelLimit) {
      levels[i] = static_cast<Piece>(level);
      return false;
    }
    levels[i] = static_cast<Piece>(level);
  }
  levels[i] = 0;
  return true;
}

}  // namespace engine
