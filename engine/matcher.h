// SPDX-License-Identifier: MIT
// The rule matcher: applies one rewrite rule at one anchor position.
#pragma once

#include "engine/state.h"

namespace engine {

// Tries the rule with pattern p (levels pl) and replacement r on the piece
// string s (levels l) with the pattern's anchor at s[pos]; x is the letter
// treated as the unknown, m the match marks (room for the length of s plus one).
// On success p holds the rewritten string, which is copied into s, and the
// result is true. On failure s, l, p and r are unchanged. A rewritten string
// beyond the room of p or s sets st.overflow and fails.
bool ApplyRule(WorkingState& st, Piece* s, const Piece* l, int pos, Piece* p, const Piece* pl,
               const Piece* r, Piece x, Piece* m);

// The same with the pattern's length given and the rewritten string built in
// `out` (the pattern string's room) instead of in the pattern, so that a
// pattern kept elsewhere can be tried without copying it first.
bool ApplyRuleInto(WorkingState& st, Piece* s, const Piece* l, int pos, const Piece* p, int plen,
                   const Piece* pl, const Piece* r, Piece x, Piece* m, Piece* out);

struct RuleTable;

// Tries the rules of a table in order, each at every position of its anchor
// from right to left, with x the letter treated as the unknown; true at the
// first application (or when one found no room, with st.overflow set). With
// limitLetters set, a rule whose replacement holds more letters than its
// pattern is skipped. The table is one of the engine's three: the reason of a
// rule names it, and the tries the solve keeps (st.ruleTries) are told apart by
// it.
bool TryRuleTable(WorkingState& st, const RuleTable& table, Piece x, bool limitLetters);
// The same for a piece string whose length the caller has.
bool TryRuleTable(WorkingState& st, const RuleTable& table, Piece x, bool limitLetters, int length);

}  // namespace engine
