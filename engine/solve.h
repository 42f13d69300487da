// SPDX-License-Identifier: MIT
// The solve procedure and its last resort, the numeric fixed-point step.
#pragma once

#include "engine/state.h"

namespace engine {

// Solves the tokenised piece string of st, printing one line per change.
// Returns 0, or the error number whose message it appended (25..33).
int SolveProcedure(WorkingState& st);

// One numeric fixed-point attempt on the piece string; true when it replaced
// the equation by x = value (change code 6).
bool NumericStep(WorkingState& st);

}  // namespace engine
