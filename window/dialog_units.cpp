// SPDX-License-Identifier: MIT
// Dialog units: control places of a template turned into pixels of a dialog's font.
#include "window/dialog_units.h"

#include <QFontMetrics>

namespace window {

CDialogUnits::CDialogUnits(const QFont& font) {
  const QFontMetrics fm(font);
  // The average width of the 52 letters, rounded, as dialog templates define it.
  const int letters = fm.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  m_nBaseX = (letters / 26 + 1) / 2;
  m_nBaseY = fm.height();
  if (m_nBaseX < 1) m_nBaseX = 1;
  if (m_nBaseY < 1) m_nBaseY = 1;
}

// Rounded to the nearest pixel, halves away from zero.
static int Scale(int du, int base, int per) {
  const long long v = static_cast<long long>(du) * base;
  return static_cast<int>(v >= 0 ? (v + per / 2) / per : -((-v + per / 2) / per));
}

int CDialogUnits::X(int du) const { return Scale(du, m_nBaseX, 4); }
int CDialogUnits::Y(int du) const { return Scale(du, m_nBaseY, 8); }

QRect CDialogUnits::Rect(int x, int y, int cx, int cy) const {
  const int left = X(x), top = Y(y);
  return QRect(left, top, X(x + cx) - left, Y(y + cy) - top);
}

}  // namespace window
