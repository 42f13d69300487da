// SPDX-License-Identifier: MIT
// The rewriting passes: sign and bracket tidying, operand ordering, inversion.
#pragma once

#include "engine/state.h"

namespace engine {

// Each pass makes at most one change per call and returns whether it did; an
// operation that would outgrow its string's room sets st.overflow instead and
// returns false with the string unchanged. s has at least the piece string's
// room; w is the scratch buffer.

// Normalises signs and brackets of s (levels l); `length` is s's length, where the caller
// has it from the levels.
bool TidyStep(WorkingState& st, Piece* s, const Piece* l, int length);
bool TidyStep(WorkingState& st, Piece* s, const Piece* l);

// Exchanges one pair of operands of s into the engine's order; x is the letter
// treated as the unknown, w the scratch buffer.
bool OrderStep(WorkingState& st, Piece* s, const Piece* l, Piece x, Piece* w, int length);
bool OrderStep(WorkingState& st, Piece* s, const Piece* l, Piece x, Piece* w);

// Moves the operation starting at s[pos] (or the outer function or power) from
// the unknown's side to the other side. False only when that side is a single
// operand.
bool InvertStep(WorkingState& st, Piece* s, const Piece* l, int pos, Piece* w);
// The same for a string whose length and first '=' (-1 for none) the caller has.
bool InvertStep(WorkingState& st, Piece* s, const Piece* l, int pos, Piece* w, int length, int eq);

}  // namespace engine
