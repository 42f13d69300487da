// SPDX-License-Identifier: MIT
// The three rewrite-rule tables: simplification, expansion and completion.
#pragma once

#include <cstdint>

#include "engine/reasons.h"
#include "engine/state.h"

namespace engine {

inline constexpr int kSimplificationRules = 189;
inline constexpr int kExpansionRules = 16;
inline constexpr int kCompletionRules = 80;

// Room of a rule's pattern and of its replacement, terminator not counted;
// every built-in rule fits (checked where the tables are defined).
inline constexpr int kRulePatternRoom = 24;
inline constexpr int kRuleReplacementRoom = 64;

// One rule, taken apart once: what matching it needs besides the piece string.
// What every attempt reads comes first and shares one cache line; the
// replacement is read only when the rule applies.
struct alignas(64) Rule {
  int patternLength;
  Piece patternBuf[1 + kRulePatternRoom + 1];  // 0, the pattern, its terminator
  Piece levelBuf[1 + kRulePatternRoom + 1];    // 0, the pattern's levels, the 0 behind them
  Piece replacement[kRuleReplacementRoom + 1];

  const Piece* Pattern() const { return patternBuf + 1; }
  const Piece* PatternLevels() const { return levelBuf + 1; }
};

inline constexpr int kLeftLiteralRoom = 4;

// What picking the places to try a rule at reads, kept apart from the rules
// themselves so that the rules ruled out early are never read.
struct RuleHead {
  Piece anchor;      // the last pattern piece, or the one before it when that is a letter
  // The literal piece the pattern holds right before its anchor, 0 when a
  // letter or nothing stands there: a string piece before the anchor that
  // differs from it rules the attempt out at once.
  Piece beforeAnchor;
  bool addsLetters;  // the replacement holds more letters a to z than the pattern
  // Up to four different literal pieces the pattern holds left of its anchor (0 after the
  // last): each matches a piece of the string left of the anchor's, so an anchor at or
  // left of a literal's first place in the string cannot start a match.
  Piece leftLiterals[kLeftLiteralRoom];
};

// Rules per bit set: one bit per rule of a table, in table order.
inline constexpr int kRuleMaskWords = 3;
using RuleMask = std::uint64_t[kRuleMaskWords];

// Room for the different literal pieces of one table's patterns.
inline constexpr int kLiteralRoom = 64;

// A rule table in table order, with, for every piece that some pattern holds
// as a literal, the rules whose pattern holds it: a rule can only apply to a
// string that holds every literal piece of its pattern.
struct RuleTable {
  Rule rules[kRuleTableRoom];
  RuleHead heads[kRuleTableRoom];
  int count;
  Piece literals[kLiteralRoom];  // the pieces that occur as a literal in some rule of the table
  RuleMask needs[kLiteralRoom];  // the rules that hold literals[k]
  int literalCount;
};

// The tables, worked out from the rule texts when the engine is compiled.
const RuleTable& SimplificationTable();
const RuleTable& ExpansionTable();
const RuleTable& CompletionTable();

// The text of rule `number` (counted from 1) of a table, as the solve uses
// it; nullptr for a number outside the table.
const char* RuleText(TableId table, int number);

}  // namespace engine
