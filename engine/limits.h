// SPDX-License-Identifier: MIT
// Every fixed size of the engine, each with what constrains it.
#pragma once

#include <cstddef>

namespace engine {

// An equation text holds at most this many characters once its blanks are gone;
// a piece string holds at most this many pieces at every check point of a solve.
inline constexpr int kMaxPieces = 255;

// Room of the working strings, terminator not counted. A single rewriting
// operation may grow a string beyond kMaxPieces before the next check point
// catches it, so every string has room to spare; growing past its room is an
// overflow (reported as error 25), never a write out of bounds.
inline constexpr int kPieceRoom = 512;
inline constexpr int kPatternRoom = 513;
inline constexpr int kReplacementRoom = 1524;
inline constexpr int kScratchRoom = 512;

// Numbers in one equation text: each but the last is followed by an operator.
inline constexpr int kMaxNumbers = kMaxPieces / 2 + 1;

// Rule tables: pointers to rule texts, each table ended by an empty text.
inline constexpr int kRuleTableRoom = 256;

// Number slots 0x80..0xFF index a pair of value tables.
inline constexpr int kSlotCount = 128;
inline constexpr unsigned char kFirstSlot = 0x80;     // the zero slot
inline constexpr unsigned char kFirstVariableSlot = 0x8B;  // 0x81..0x8A are constants
inline constexpr double kValueLimit = 1e18;   // no stored part beyond this magnitude
inline constexpr double kValueFloor = 1e-18;  // a smaller part is stored as 0, a smaller typed number is refused

// Thirty nested bracket pairs (8 levels each) give levels up to 247; a level of
// 248 is too deep.
inline constexpr int kLevelLimit = 248;

// The message table: slot N holds the format text of error N.
inline constexpr int kMessageSlots = 40;
inline constexpr int kMessageRoom = 512;

// The 255th line printed by one solve ends it with error 33.
inline constexpr int kMaxLines = 255;

// The window's output buffer; the command line uses the same size.
inline constexpr std::size_t kOutputRoom = 80000;

}  // namespace engine
