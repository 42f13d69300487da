// SPDX-License-Identifier: MIT
// The expression printer: one output line per equation.
#pragma once

#include "engine/state.h"

namespace engine {

// Room for one formatted real number, terminator included.
inline constexpr int kNumberTextRoom = 128;

// Formats a real number with six significant digits: positional between 10^-6
// and 10^6 (both excluded), else as a mantissa and a short exponent ("1e6",
// "2.5e-7"), with trailing zeros removed. `text` has kNumberTextRoom bytes.
void FormatReal(double v, char* text);

// Appends the piece string s (levels l, values t) as one line to st.out, using
// st.scratch for the number texts. False when that line was the 255th of the
// current solve; the caller turns false into error 33.
bool PrintEquation(WorkingState& st, const Piece* s, const Piece* l, const ValueTables& t);

}  // namespace engine
