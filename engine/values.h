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

// The same for a string whose variable slots are already contiguous from 0x8B,
// with firstFree the first one it does not hold (0x100 when it holds all): the
// tokeniser's strings, whose slots are taken one after the other.
bool StoreValueBelow(Piece* s, int pos, ValueTables& tables, double re, double im, int firstFree);

// The slot StoreValueBelow gives re + im*i, with the value written into it when
// it is a new one (firstFree); -1 where StoreValueBelow is false.
int StoreSlot(ValueTables& tables, double re, double im, int firstFree);

// Closes the holes among the variable slots of s and returns the first free
// slot (0x100 when every one is live), for StoreValueBelow. Each slot moved
// into a hole is noted in `moves` when it is given.
int CompactSlots(Piece* s, ValueTables& tables, SlotMoves* moves = nullptr);

// Writes the constant slots 0x81..0x8A (1, 2, 10, 4, 0.5, e, e^2, sqrt(e), -1,
// -2) into a table pair; the zero slot 0x80 and the imaginary parts stay 0.
void WriteConstantSlots(ValueTables& tables);

}  // namespace engine
