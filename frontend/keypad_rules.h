// SPDX-License-Identifier: MIT
// The edits the keypad's keys make to the equation field, on the field's UTF-16 text, as
// the window's toolkit and the browser both keep it.
#pragma once

#include <string>

#include "frontend/keypad_table.h"

namespace frontend {

// The key with this identifier, or nullptr.
const KeypadKey* FindKey(int id);

// A field's text and selection (start <= end, in UTF-16 units), before or after an edit.
struct FieldText {
  std::u16string text;
  int selStart = 0;
  int selEnd = 0;
};

// What an insertion does to a field; false when it is refused (the text is
// empty or the field would grow beyond 255 characters). The text goes in at
// the selection's start, in front of any selected characters; the caret
// ends behind it, or in front of its last character when that is ")".
// Only the first 1,023 characters of the field count.
bool InsertIntoText(const FieldText& field, const std::u16string& text, FieldText& result);

// Whether "=" may be inserted: the field (its first 1,023 characters) holds none.
bool EqualAllowed(const std::u16string& field);

// C without a selection: the character before the caret goes, or the last one
// when the caret stands at the very start or behind the 255th character; the
// caret keeps its index.
FieldText DeleteBeforeCaret(const FieldText& field);

// The whole press of a key: an insertion, "=" while the field holds none, C
// (the selection, or one character), AC (everything). False when the press
// changes nothing.
bool PressKey(const KeypadKey& key, const FieldText& field, FieldText& result);

}  // namespace frontend
