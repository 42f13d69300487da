// SPDX-License-Identifier: MIT
// The equation keypad: its 34 keys and the edits they make to the equation field.
#pragma once

#include <QString>

#include "frontend/keypad_rules.h"
#include "frontend/keypad_table.h"

namespace window {

// The shared front-end pieces this part of the window is built on.
using frontend::KeyAction;
using frontend::KeypadKey;
using frontend::kKeypad;
using frontend::kKeypadKeys;
using frontend::kFieldLimit;
using frontend::kFieldReadChars;


// The key with this identifier, or nullptr.
using frontend::FindKey;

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
