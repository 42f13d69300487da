// SPDX-License-Identifier: MIT
// Where an input error points: the character its message names, read back from the
// message as the language's text wrote it.
#pragma once

namespace frontend {

// The character number that the message made from `format` (the engine's message
// text of an error, "%s" first and the number as its "%d") wrote into `output`;
// the last such message counts. 0 when the format names no number before any
// other placeholder, or the output holds no message made from it.
int MessageCharacter(const char* format, const char* output);

}  // namespace frontend
