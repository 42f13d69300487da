// SPDX-License-Identifier: MIT
// The equation field: a single-line edit that keeps its selection when it loses the focus.
#pragma once

#include <QLineEdit>

namespace window {

// A keypad key takes the focus when it is clicked, and C and the inserting
// keys act on the field's selection as it was; so the field keeps its
// selection (shown in the inactive colour) instead of dropping it.
class CEquationEdit : public QLineEdit {
  Q_OBJECT

 public:
  using QLineEdit::QLineEdit;

 protected:
  void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace window
