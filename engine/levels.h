// SPDX-License-Identifier: MIT
// The level array: each piece's priority, 8 per enclosing bracket pair plus its kind.
#pragma once

#include "engine/state.h"

namespace engine {
namespace level_walk {

// A piece's level is its kind plus the depth of the brackets around it. A
// sign ('+' or '-') takes its kind from the piece before it: a product sign
// after '*' or '/', a power sign after '^', the kind of a sum after anything
// else, and a sign after a sign the kind of the first. So the walk carries the
// kind the next sign would get (its "sign state", one of three), and one
// table entry per sign state and piece byte says all that the piece does.
struct LevelStep {
  unsigned char offset;  // the level over the depth before the piece (a '(' opens first)
  unsigned char keep;    // 0 for the '=', whose level is 0; else all ones
  signed char delta;     // what the piece does to the depth: +8 for '(', -8 for ')'
  unsigned char next;    // the sign state after the piece
};

// The three sign states, numbered by kind / 2.
constexpr int StateOf(int signKind) { return signKind / 2; }
constexpr int kSignStates = 3;
static_assert(StateOf(kind::kSum) == 0 && StateOf(kind::kProductSign) == 1 && StateOf(kind::kPowerSign) == 2);

struct LevelTable {
  LevelStep step[kSignStates][256] = {};

  constexpr LevelTable() {
    constexpr int kSignKinds[kSignStates] = {kind::kSum, kind::kProductSign, kind::kPowerSign};
    for (int state = 0; state < kSignStates; ++state) {
      for (int p = 0; p < 256; ++p) {
        const Piece c = static_cast<Piece>(p);
        LevelStep& e = step[state][p];
        e.keep = 0xFF;
        if (c == '+' || c == '-') {
          e.offset = static_cast<unsigned char>(kSignKinds[state]);
          e.next = static_cast<unsigned char>(state);
          continue;
        }
        int k = IsOperandPiece(c) ? kind::kOperand : kind::kFunction;
        int after = kind::kSum;
        if (c == '(' || c == ')' || c == '=') k = kind::kNone;
        if (c == '*' || c == '/') {
          k = kind::kProduct;
          after = kind::kProductSign;
        }
        if (c == '^') {
          k = kind::kPower;
          after = kind::kPowerSign;
        }
        e.offset = static_cast<unsigned char>(k + (c == '(' ? kBracketStep : 0));
        e.delta = static_cast<signed char>(c == '(' ? kBracketStep : c == ')' ? -kBracketStep : 0);
        if (c == '=') e.keep = 0;
        e.next = static_cast<unsigned char>(StateOf(after));
      }
    }
  }
};
inline constexpr LevelTable kLevelTable{};

}  // namespace level_walk

// LevelsAndLength as a constant expression, for the levels of the rule
// patterns, which are worked out when the engine is compiled.
constexpr int WalkLevels(const Piece* s, Piece* levels) {
  // Depth and level are counted in a byte. The depth is a multiple of 8, so
  // only a '(' can carry a level past 255: a ')' without its '(' takes the
  // depth round to 248, where any level but that of a '(' or '=' stops the
  // walk, and a '(' brings it back to 0.
  unsigned char depth = 0;
  const level_walk::LevelStep* row = level_walk::kLevelTable.step[level_walk::StateOf(kind::kSum)];  // the zero byte before the string
  int i = 0;
  for (; s[i] != 0; ++i) {
    const level_walk::LevelStep e = row[s[i]];
    const int level = static_cast<unsigned char>(depth + e.offset) & e.keep;
    depth = static_cast<unsigned char>(depth + e.delta);
    row = level_walk::kLevelTable.step[e.next];
    levels[i] = static_cast<Piece>(level);
    if (level >= kLevelLimit) return -1;
  }
  levels[i] = 0;
  return i;
}

}  // namespace engine
