// SPDX-License-Identifier: MIT
// The main dialog's layout on resizing, the pictures' placement and the dialog font.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

#include "window/calvora_dlg.h"
#include "window/fonts.h"
#include "window/keypad.h"
#include "window/layout.h"
#include "window/syn_script_edit.h"

namespace window {

namespace {

std::optional<QRect> RectOf(const QWidget* w) {
  return w != nullptr ? std::optional<QRect>(w->geometry()) : std::nullopt;
}

void MoveTo(QWidget* w, const std::optional<QRect>& r) {
  if (w != nullptr && r && w->geometry() != *r) w->setGeometry(*r);
}

}  // namespace

void CCalvoraDlg::PlacePictures() {
  if (m_PICBanner == nullptr || m_PICStrip == nullptr || m_LBLEquation == nullptr) return;
  const PicturePlacement placed =
      window::PlacePictures(m_PICBanner->geometry(), m_LBLEquation->geometry(), m_PICStrip->geometry(), logicalDpiX());
  m_PICBanner->setGeometry(placed.side);
  m_PICStrip->setGeometry(placed.strip);
  // The strip runs the full height of the column once the window is resized; it
  // lies behind the side picture and shows only below it.
  m_PICStrip->stackUnder(m_PICBanner);
}

void CCalvoraDlg::OnSize(int width, int height) {
  if (width <= 0 || height <= 0 || isMinimized()) return;
  const ResizedControls now{RectOf(m_EDTOutput), RectOf(m_BTNSolve), RectOf(m_EDTEquation), RectOf(m_PICStrip)};
  const ResizedControls next = LayoutOnResize(width, height, now);
  MoveTo(m_EDTOutput, next.pane);
  MoveTo(m_BTNSolve, next.solve);
  MoveTo(m_EDTEquation, next.field);
  MoveTo(m_PICStrip, next.strip);

  // The minimum is applied once this resize has been handled, so that a resize it
  // causes arrives as one of its own and is laid out like any other.
  QMetaObject::invokeMethod(this, [this] { ApplyMinimumSize(); }, Qt::QueuedConnection);
}

QSize CCalvoraDlg::FixedControlsExtent() const {
  // The keypad, the label and the check box never move; the window must stay wide
  // enough to show them, whatever width the font gives the keypad.
  QRect fixed;
  for (const KeypadKey& key : kKeypad)
    if (const QWidget* w = GetDlgItem(key.id)) fixed |= w->geometry();
  for (int id : {IDC_LABEL_EQUATION, IDC_AUTO_CLEAR})
    if (const QWidget* w = GetDlgItem(id)) fixed |= w->geometry();
  if (fixed.isEmpty()) return QSize();
  return QSize(fixed.right() + 1 + kSolveMargin, m_Client->y() + fixed.bottom() + 1 + kSolveMargin);
}

void CCalvoraDlg::ApplyMinimumSize() {
  // The limit is for the whole window, frame included, so it waits until the
  // desktop has put a frame around the window and reported it. Before that a
  // minimum would be a guess: one without the frame makes the window taller
  // than it was asked to be, one from a frame not yet laid out makes it huge.
  QWindow* handle = windowHandle();
  if (handle == nullptr || !isVisible() || !handle->isExposed()) return;
  const std::optional<QSize> allowance = FrameAllowance(handle->frameMargins());
  if (!allowance) return;
  const QSize least = MinimumClientSize(*allowance, FixedControlsExtent());
  // The desktop is told of the minimum so that a drag stops there; a window that
  // is smaller all the same grows back, keeping its top-left corner. A maximised
  // window keeps the size the desktop gave it.
  if (minimumSize() != least) setMinimumSize(least);
  if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;
  if (const std::optional<QRect> grown = MinimumSizeCorrection(QRect(QPoint(), size() + *allowance)))
    resize(grown->size() - *allowance);
}

void CCalvoraDlg::ApplyDialogFont(const QFont& font) { m_fontDialog = window::ApplyDialogFont(this, font); }

void CCalvoraDlg::GetSystemMessageFont(QFont& font) { font = window::GetSystemMessageFont(); }

}  // namespace window
