// SPDX-License-Identifier: MIT
// The main dialog's layout on resizing, the pictures' placement and the dialog font.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "window/calvora_dlg.h"
#include "window/fonts.h"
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

  // The limit is for the whole window, frame included. The desktop is told of it
  // so that a drag stops there; a window that is smaller all the same grows back,
  // keeping its top-left corner. Both happen once this resize has been handled, so
  // the resize they cause arrives as one of its own and is laid out like any other;
  // both ask for absolute sizes, so that one asks for nothing more.
  QMetaObject::invokeMethod(
      this,
      [this] {
        const QSize border = frameGeometry().size() - size();
        const QSize least(kMinWindowWidth - border.width(), kMinWindowHeight - border.height());
        if (minimumSize() != least) setMinimumSize(least);
        if (const std::optional<QRect> grown = MinimumSizeCorrection(frameGeometry()))
          resize(grown->size() - border);
      },
      Qt::QueuedConnection);
}

void CCalvoraDlg::ApplyDialogFont(const QFont& font) { m_fontDialog = window::ApplyDialogFont(this, font); }

void CCalvoraDlg::GetSystemMessageFont(QFont& font) { font = window::GetSystemMessageFont(); }

}  // namespace window
