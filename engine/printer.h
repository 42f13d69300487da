// SPDX-License-Identifier: MIT
// The expression printer: one output line per equation.
#pragma once

#include "engine/state.h"

namespace engine {

// Formats a real number with six significant digits: positional between 10^-6
// and 10^6 (both excluded), else as a mantissa and a short exponent ("1e6",
// "2.5e-7"), with trailing zeros removed. `text` has kNumberTextRoom bytes;
// returns the length written before the terminator.
int FormatReal(double v, char* text);

// Appends the pieces of s (levels l, values t) to `out` as the printer writes
// them, without a line end and without the number cache.
void AppendPieces(OutputText& out, const Piece* s, const Piece* l, const ValueTables& t);

// Appends the piece string s (levels l, values t) as one line to st.out. The
// texts of the main tables' slots are kept in st.numberText and formatted
// again only when a value changes. False when that line was the 255th of the
// current solve; the caller turns false into error 33.
bool PrintEquation(WorkingState& st, const Piece* s, const Piece* l, const ValueTables& t);

}  // namespace engine
