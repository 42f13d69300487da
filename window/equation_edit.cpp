// SPDX-License-Identifier: MIT
// The equation field: a single-line edit that keeps its selection when it loses the focus
// and passes dropped files on.
#include "window/equation_edit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>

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

// Dragged text is dropped into the field as in any field; dragged files are the
// window's to open.
void CEquationEdit::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
  else QLineEdit::dragEnterEvent(event);
}

void CEquationEdit::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
  else QLineEdit::dragMoveEvent(event);
}

void CEquationEdit::dropEvent(QDropEvent* event) {
  if (!event->mimeData()->hasUrls()) return QLineEdit::dropEvent(event);
  event->acceptProposedAction();
  emit filesDropped(event->mimeData()->urls());
}

void CEquationEdit::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && mods == Qt::NoModifier) {
    const std::optional<QString> entry =
        event->key() == Qt::Key_Up ? m_History.Older(text()) : m_History.Newer();
    if (entry) setText(*entry);
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace window

namespace window {

void CEquationEdit::contextMenuEvent(QContextMenuEvent* event) {
  QPointer<QMenu> menu = createStandardContextMenu();
  if (menu == nullptr) return;
  // An item's key stands behind a tab in its text, as the desktop writes keys.
  for (QAction* item : menu->actions()) {
    const QString text = item->text();
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    for (const QKeySequence& key : m_TakenKeys) {
      const bool shown = tab >= 0 && text.mid(tab + 1) == key.toString(QKeySequence::NativeText);
      if (shown) item->setText(text.left(tab));
      if (item->shortcut() == key) item->setShortcut(QKeySequence());
    }
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

}  // namespace window
