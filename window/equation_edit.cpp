// SPDX-License-Identifier: MIT
// The equation field: a single-line edit that keeps its selection when it loses the focus.
#include "window/equation_edit.h"

#include <QFocusEvent>

namespace window {

void CEquationEdit::focusOutEvent(QFocusEvent* event) {
  const bool had = hasSelectedText();
  const qsizetype start = selectionStart();
  const qsizetype length = selectionLength();
  const bool caretAtStart = cursorPosition() == start;
  QLineEdit::focusOutEvent(event);
  if (had && !hasSelectedText()) {
    // Put it back the way it was made, the caret at the same end.
    if (caretAtStart) setSelection(static_cast<int>(start + length), static_cast<int>(-length));
    else setSelection(static_cast<int>(start), static_cast<int>(length));
  }
}

}  // namespace window
