// SPDX-License-Identifier: MIT
// The equation keypad: its 34 keys and the edits they make to the equation field.
#include "window/keypad.h"

namespace window {

namespace {

frontend::FieldText Shared(const FieldState& field) {
  return {field.text.toStdU16String(), field.selStart, field.selEnd};
}

FieldState Window(const frontend::FieldText& field) {
  return {QString::fromStdU16String(field.text), field.selStart, field.selEnd};
}

}  // namespace

// The rules are the front end's, on the field's UTF-16 text.
bool InsertIntoText(const FieldState& field, const QString& text, FieldState& result) {
  frontend::FieldText out;
  if (!frontend::InsertIntoText(Shared(field), text.toStdU16String(), out)) return false;
  result = Window(out);
  return true;
}

bool EqualAllowed(const QString& field) { return frontend::EqualAllowed(field.toStdU16String()); }

FieldState DeleteBeforeCaret(const FieldState& field) { return Window(frontend::DeleteBeforeCaret(Shared(field))); }

}  // namespace window
