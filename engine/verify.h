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
  ResidualStatus status = ResidualStatus::kNotChecked;
  Complex value{};  // left minus right
  Complex left{};   // the two sides, each folded to one number
  Complex right{};
  double size = 0;  // the largest modulus of any number met while folding them
};

// Reads the value of x from the last line of an engine output when that line
// is x= followed by one number as the printer writes it (2, -0.5, 1.5e-7,
// 3*sqr(-1), 1-2*sqr(-1), ...). False for any other last line.
bool FinalValue(const char* output, Complex& x);

// Puts x into every x of `equation` (blanks already removed) and folds both
// sides with the evaluation step alone, in st, which it overwrites. Appends
// nothing anywhere and allocates nothing.
Residual EvaluateResidual(WorkingState& st, const char* equation, Complex x);

// Whether the value a solve ended on satisfies the equation it was found for.
enum class CheckVerdict {
  kNothingToCheck,  // no final value, or a side that does not fold to a number there
  kHolds,
  kFails,
};

struct SolutionCheck {
  CheckVerdict verdict;
  Complex residual;  // left minus right at x, when both sides folded
};

// Puts x, at full precision, back into `equation` (blanks removed) and
// compares both sides within the tolerance explained at its definition. Uses
// st as EvaluateResidual does.
SolutionCheck CheckSolution(WorkingState& st, const char* equation, Complex x);

// Whether two sides agree whose numbers were at most `size` in modulus and
// whose difference is `difference` in modulus.
bool SidesAgree(double size, double difference);

}  // namespace engine
