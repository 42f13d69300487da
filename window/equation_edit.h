// SPDX-License-Identifier: MIT
// The equation field: a single-line edit that keeps its selection when it loses the focus
// and passes dropped files on.
#pragma once

#include <QLineEdit>
#include <QList>
#include <QUrl>

namespace window {

// A keypad key takes the focus when it is clicked, and C and the inserting
// keys act on the field's selection as it was; so the field keeps its
// selection (shown in the inactive colour) instead of dropping it.
class CEquationEdit : public QLineEdit {
  Q_OBJECT

 public:
  using QLineEdit::QLineEdit;

 signals:
  // Files were dropped on the field. They are not typed into it: the window
  // opens them as it opens files dropped anywhere else on it.
  void filesDropped(const QList<QUrl>& urls);

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

}  // namespace window
