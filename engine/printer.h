// SPDX-License-Identifier: MIT
// The expression printer: one output line per equation.
#pragma once

#include "engine/state.h"

namespace engine {

// Appends the piece string s (levels l, values t) as one line to st.out, using
// st.scratch for the number texts. False when that line was the 255th of the
// current solve; the caller turns false into error 33.
bool PrintEquation(WorkingState& st, const Piece* s, const Piece* l, const ValueTables& t);

}  // namespace engine
