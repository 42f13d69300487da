// SPDX-License-Identifier: MIT
// CClickEdit: a read-only field that shows a link and opens its target on a double-click.
#include "window/click_edit.h"

#include <QMouseEvent>

#include "window/platform.h"

namespace window {

CClickEdit::CClickEdit(CPlatform& platform, QWidget* parent) : QLineEdit(parent), m_Platform(platform) {
  setReadOnly(true);
  // Moves are wanted without a pressed button, so the cursor follows the target.
  setMouseTracking(true);
}

void CClickEdit::SetLink(const std::string& target) { m_acLink = target; }

void CClickEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && !m_acLink.empty()) m_Platform.OpenDocument(m_acLink);
  QLineEdit::mouseDoubleClickEvent(event);
}

void CClickEdit::mouseMoveEvent(QMouseEvent* event) {
  // A read-only line edit shows the arrow of its own accord; a link shows the hand.
  setCursor(m_acLink.empty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
  QLineEdit::mouseMoveEvent(event);
}

}  // namespace window
