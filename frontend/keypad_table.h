// SPDX-License-Identifier: MIT
// The equation keypad's 34 keys as data: what each shows and inserts, and where it sits.
// Nothing here depends on a toolkit, so every front end takes the same table.
#pragma once

#include <array>
#include <cstddef>

namespace frontend {

enum class KeyAction : unsigned char {
  Insert,       // inserts its text at the caret
  InsertEqual,  // inserts "=" only while the field holds none
  Delete,       // C: the selection, or one character
  ClearAll,     // AC: Clear equation
};

struct KeypadKey {
  int id;              // control and command identifier
  const char* label;   // button caption
  const char* inserts; // text inserted (Insert and InsertEqual)
  KeyAction action;
  int x, y, cx, cy;    // place in dialog units
};

inline constexpr std::size_t kKeypadKeys = 34;

// Identifier     label   inserts    action                    x    y   cx  cy
inline constexpr std::array<KeypadKey, kKeypadKeys> kKeypad = {{
    {1015, "1", "1", KeyAction::Insert, 74, 3, 15, 13},
    {1016, "2", "2", KeyAction::Insert, 91, 3, 15, 13},
    {1017, "3", "3", KeyAction::Insert, 108, 3, 15, 13},
    {1018, "4", "4", KeyAction::Insert, 125, 3, 15, 13},
    {1019, "5", "5", KeyAction::Insert, 142, 3, 15, 13},
    {1020, "6", "6", KeyAction::Insert, 74, 17, 15, 13},
    {1021, "7", "7", KeyAction::Insert, 91, 17, 15, 13},
    {1022, "8", "8", KeyAction::Insert, 108, 17, 15, 13},
    {1023, "9", "9", KeyAction::Insert, 125, 17, 15, 13},
    {1024, "0", "0", KeyAction::Insert, 142, 17, 15, 13},
    {1025, ".", ".", KeyAction::Insert, 159, 3, 15, 13},
    {1026, "x", "x", KeyAction::Insert, 159, 17, 15, 13},
    {1007, "+", "+", KeyAction::Insert, 177, 3, 15, 13},
    {1008, "-", "-", KeyAction::Insert, 194, 3, 15, 13},
    {1009, "*", "*", KeyAction::Insert, 177, 17, 15, 13},
    {1010, "/", "/", KeyAction::Insert, 194, 17, 15, 13},
    {1011, "=", "=", KeyAction::InsertEqual, 211, 3, 15, 13},
    {1012, "^", "^", KeyAction::Insert, 211, 17, 15, 13},
    {1013, "(", "(", KeyAction::Insert, 228, 3, 15, 13},
    {1014, ")", ")", KeyAction::Insert, 228, 17, 15, 13},
    {1004, "sin", "sin()", KeyAction::Insert, 264, 3, 21, 13},
    {1006, "cos", "cos()", KeyAction::Insert, 287, 3, 21, 13},
    {1027, "tan", "tan()", KeyAction::Insert, 310, 3, 21, 13},
    {1028, "sqr", "sqr()", KeyAction::Insert, 333, 3, 21, 13},
    {1029, "exp", "exp()", KeyAction::Insert, 356, 3, 21, 14},
    {1030, "log", "log()", KeyAction::Insert, 379, 3, 21, 13},
    {1031, "asn", "asn()", KeyAction::Insert, 264, 17, 21, 13},
    {1032, "acs", "acs()", KeyAction::Insert, 287, 17, 21, 13},
    {1033, "atn", "atn()", KeyAction::Insert, 310, 17, 21, 13},
    {1034, "hsn", "hsn()", KeyAction::Insert, 333, 17, 21, 13},
    {1035, "hcs", "hcs()", KeyAction::Insert, 356, 17, 21, 13},
    {1036, "htn", "htn()", KeyAction::Insert, 379, 17, 21, 13},
    {1037, "C", nullptr, KeyAction::Delete, 246, 3, 15, 13},
    {1038, "AC", nullptr, KeyAction::ClearAll, 246, 17, 15, 13},
}};

// The equation field is read into 1,024 bytes, and an insertion must not make
// it longer than 255 characters.
inline constexpr int kFieldReadChars = 1023;
inline constexpr int kFieldLimit = 255;

}  // namespace frontend
