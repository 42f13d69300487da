// SPDX-License-Identifier: MIT
// The syntax check: the first input error of an equation text, errors 2 to 23.
#pragma once

#include "engine/state.h"

namespace engine {

// Copies the text into the piece string of st and tests it character by
// character. Returns 0 when the text is a well-formed equation, else the number
// of the first error found (2..23), whose message has been appended to st.out.
// Any byte string is accepted as input; a text of more than 255 characters is
// copied only up to the piece string's room and rejected. With `numbers`, the
// numbers of a text that passes are written there for Tokenise.
int CheckSyntax(WorkingState& st, const char* text, NumbersRead* numbers = nullptr);

}  // namespace engine
