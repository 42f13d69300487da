// SPDX-License-Identifier: MIT
// The tokeniser: turns a checked equation text into a piece string in place.
#pragma once

#include "engine/state.h"

namespace engine {

// Converts the text that the syntax check left in st's piece string into
// pieces: each function name becomes its code, each number a slot of st.main,
// every other character stays. Returns false only when a number found no slot
// (every variable slot taken), which the caller reports as error 27; the piece
// string is then not usable.
bool Tokenise(WorkingState& st);

}  // namespace engine
