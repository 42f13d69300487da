// SPDX-License-Identifier: MIT
// The equation keypad: its 34 keys and the edits they make to the equation field.
#include "window/keypad.h"

#include <algorithm>

namespace window {

const KeypadKey* FindKey(int id) {
  for (const KeypadKey& k : kKeypad)
    if (k.id == id) return &k;
  return nullptr;
}

bool InsertIntoText(const FieldState& field, const QString& text, FieldState& result) {
  const qsizetype m = text.size();
  if (m == 0) return false;
  const QString f = field.text.left(kFieldReadChars);
  const qsizetype n = f.size();
  if (n + m > kFieldLimit) return false;
  const int s = field.selStart;
  QString left, right;
  if (s <= kFieldLimit - 1 && s <= n) {
    left = f.left(s);
    right = f.mid(s);
  } else {
    left = f;
  }
  result.text = left + text + right;
  int caret = static_cast<int>(left.size() + m);
  if (text.endsWith(QLatin1Char(')'))) --caret;
  result.selStart = result.selEnd = caret;
  return true;
}

bool EqualAllowed(const QString& field) {
  return !field.left(kFieldReadChars).contains(QLatin1Char('='));
}

FieldState DeleteBeforeCaret(const FieldState& field) {
  const QString f = field.text.left(kFieldReadChars);
  const int s = field.selStart;
  QString left, right;
  if (s >= 1 && s <= kFieldLimit && s <= f.size()) {
    left = f.left(s);
    right = f.mid(s);
  } else {
    left = f;
  }
  if (!left.isEmpty()) left.chop(1);
  FieldState result;
  result.text = left + right;
  // The caret goes back to the index it had, not one place to the left.
  const int len = static_cast<int>(result.text.size());
  result.selStart = std::min(field.selStart, len);
  result.selEnd = std::min(field.selEnd, len);
  return result;
}

}  // namespace window
