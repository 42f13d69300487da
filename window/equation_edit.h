// SPDX-License-Identifier: MIT
// The equation field: a single-line edit that keeps its selection when it loses the focus
// and passes dropped files on.
#pragma once

#include <QKeySequence>
#include <QLineEdit>
#include <QList>
#include <QUrl>

#include "window/input_history.h"

namespace window {

// A keypad key takes the focus when it is clicked, and C and the inserting
// keys act on the field's selection as it was; so the field keeps its
// selection (shown in the inactive colour) instead of dropping it.
// Up and Down walk through the equations solved since the window opened.
class CEquationEdit : public QLineEdit {
  Q_OBJECT

 public:
  using QLineEdit::QLineEdit;

  // An equation that was solved, for Up and Down to bring back.
  void Remember(const QString& equation) { m_History.Add(equation); }

  // Keys the window gives to commands of its own: the field's context menu
  // shows none of them beside its items, as they would not do what it says.
  void SetTakenKeys(const QList<QKeySequence>& keys) { m_TakenKeys = keys; }

 signals:
  // Files were dropped on the field. They are not typed into it: the window
  // opens them as it opens files dropped anywhere else on it.
  void filesDropped(const QList<QUrl>& urls);

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  CInputHistory m_History;
  QList<QKeySequence> m_TakenKeys;
};

}  // namespace window
