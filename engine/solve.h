// SPDX-License-Identifier: MIT
// The solve procedure and its last resort, the numeric fixed-point step.
#pragma once

#include "engine/complex.h"
#include "engine/state.h"

namespace engine {

// Solves the tokenised piece string of st, printing one line per change.
// Returns 0, or the error number whose message it appended (25..33).
int SolveProcedure(WorkingState& st);

// One numeric fixed-point attempt on the piece string; true when it replaced
// the equation by x = value (change code 6).
bool NumericStep(WorkingState& st);

// The numeric step's evaluation of its copy of the right side of x = f(x) at a
// guess: the value f there, or false where the copy does not come down to one
// number. EvaluateCopy takes the guess through st.tape where it can (and
// writes the tape where it cannot); EvaluatePieces always folds the pieces,
// with the trial values of the string's slots already in place. The two give
// the same bits.
bool EvaluateCopy(WorkingState& st, const Complex& guess, Complex& f, bool arranged);
bool EvaluatePieces(WorkingState& st, const Complex& guess, Complex& f, bool arranged);

// Where the outer operation of the left side (lowest level `lowest`, '=' at
// `equals`) leaves it when x is to stay: behind the first outer operator when
// the part before it holds x, else at the side's first operand, past a leading
// minus. Shared by the single-x inversion and the numeric step's arrangement.
int InversionPosition(const Piece* s, const Piece* l, int equals, int lowest);

}  // namespace engine
