// SPDX-License-Identifier: MIT
// Checks a value of x against an equation: both sides evaluated with the engine's arithmetic.
#pragma once

#include "engine/complex.h"
#include "engine/state.h"

namespace engine {

enum class ResidualStatus {
  kEvaluated,   // both sides reduced to one number each; `value` is left minus right
  kNotChecked,  // the text is no equation the engine accepts
  kSymbolic,    // a side keeps a letter or a term the evaluation cannot fold
  kUndefined,   // the evaluation failed at this x (overflow, division by 0, a pole)
};

struct Residual {
  ResidualStatus status;
  Complex value;
};

// Reads the value of x from the last line of an engine output when that line
// is x= followed by one number as the printer writes it (2, -0.5, 1.5e-7,
// 3*sqr(-1), 1-2*sqr(-1), ...). False for any other last line.
bool FinalValue(const char* output, Complex& x);

// Puts x into every x of `equation` (blanks already removed) and folds both
// sides with the evaluation step alone, in st, which it overwrites. Appends
// nothing anywhere and allocates nothing.
Residual EvaluateResidual(WorkingState& st, const char* equation, Complex x);

}  // namespace engine
