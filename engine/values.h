// SPDX-License-Identifier: MIT
// The value store: the only way a number enters a piece string.
#pragma once

#include "engine/state.h"

namespace engine {

// Writes the slot for re + im*i into s[pos], reusing a slot that already holds
// a nearly equal value and keeping the used variable slots contiguous from 0x8B.
// False, with s[pos] unwritten, when a part exceeds 10^18 in magnitude or when
// every variable slot is taken.
bool StoreValue(Piece* s, int pos, ValueTables& tables, double re, double im);

}  // namespace engine
