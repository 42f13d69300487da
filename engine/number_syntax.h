// SPDX-License-Identifier: MIT
// The number syntax of equation texts, shared by the syntax check and the tokeniser.
#pragma once

namespace engine {

// Reads the longest number starting at text[start]: digits, optionally a point
// and digits, at least one digit in these two runs, then -- only after a digit --
// optionally an exponent mark e or E, an optional sign and digits, of which
// there may be none. Returns the index of the number's last character, or -1
// when no number starts there (a point alone). The value is the nearest
// double; an exponent too large for a double gives infinity, one so small that
// the value rounds to nothing gives 0.
int ReadNumber(const char* text, int start, double* value);

}  // namespace engine
