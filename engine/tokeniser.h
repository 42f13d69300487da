// SPDX-License-Identifier: MIT
// The tokeniser: turns a checked equation text into a piece string in place.
#pragma once

#include "engine/state.h"

namespace engine {

// Converts the text that the syntax check left in st's piece string into
// pieces: each function name becomes its code, each number a slot of st.main,
// every other character stays. The values are those the syntax check has read
// (where it has read one at that place), so the check must have passed on this
// text just before. Returns false only when a number found no slot
// (every variable slot taken), which the caller reports as error 27; the piece
// string is then not usable.
bool Tokenise(WorkingState& st);

}  // namespace engine
