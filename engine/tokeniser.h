// SPDX-License-Identifier: MIT
// The tokeniser: turns a checked equation text into a piece string in place.
#pragma once

#include "engine/state.h"

namespace engine {

// Converts the text that the syntax check left in st's piece string into
// pieces: each function name becomes its code, each number a slot of st.main,
// every other character stays. `numbers` are what that check read of this text,
// in order; the numbers are not read again. Returns false when a number found no
// slot (every variable slot taken), which the caller reports as error 27, or when
// `numbers` are not those of the text; the piece string is then not usable.
bool Tokenise(WorkingState& st, const NumbersRead& numbers);

}  // namespace engine
