// SPDX-License-Identifier: MIT
// The numbered messages: default texts, installed texts, and appending one to the output.
#pragma once

#include "engine/state.h"

namespace engine {

// The built-in English text of a message slot (empty for slots without one).
const char* DefaultMessage(int slot);

// Appends raw text to the output, keeping as much as fits (see OutputText).
void AppendOutput(OutputText& out, const char* text, std::size_t n);

// Appends the message of an error that takes no arguments (20..23, 25..33, 2, 3).
void AppendError(WorkingState& st, int number);

}  // namespace engine
