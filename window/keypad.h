// SPDX-License-Identifier: MIT
// The equation keypad: its 34 keys and the edits they make to the equation field.
#pragma once

#include <QString>
#include <array>
#include <cstddef>

namespace window {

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

// The key with this identifier, or nullptr.
const KeypadKey* FindKey(int id);

// The equation field is read into 1,024 bytes, and an insertion must not make
// it longer than 255 characters.
inline constexpr int kFieldReadChars = 1023;
inline constexpr int kFieldLimit = 255;

// A field's text and selection (start <= end), before or after an edit.
struct FieldState {
  QString text;
  int selStart = 0;
  int selEnd = 0;
};

// What an insertion does to a field; false when it is refused (the text is
// empty or the field would grow beyond 255 characters). The text goes in at
// the selection's start, in front of any selected characters; the caret
// ends behind it, or in front of its last character when that is ")".
bool InsertIntoText(const FieldState& field, const QString& text, FieldState& result);

// Whether the "=" key may insert: the field (as far as it is read) has no "=".
bool EqualAllowed(const QString& field);

// What C does to a field that has no selection: removes the character before
// the caret, or the last character when the caret stands at the very start
// or behind the 255th character; the caret keeps its index, cut to the text.
FieldState DeleteBeforeCaret(const FieldState& field);

}  // namespace window
