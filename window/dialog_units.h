// SPDX-License-Identifier: MIT
// Dialog units: control places of a template turned into pixels of a dialog's font.
#pragma once

#include <QFont>
#include <QRect>

namespace window {

// A dialog unit is a quarter of the font's average character width across
// and an eighth of its character height down, so a dialog keeps its look at
// any font size.
class CDialogUnits {
 public:
  explicit CDialogUnits(const QFont& font);
  CDialogUnits(int baseX, int baseY) : m_nBaseX(baseX), m_nBaseY(baseY) {}

  int BaseX() const { return m_nBaseX; }
  int BaseY() const { return m_nBaseY; }
  int X(int du) const;
  int Y(int du) const;
  QRect Rect(int x, int y, int cx, int cy) const;

 private:
  int m_nBaseX;  // average character width, pixels
  int m_nBaseY;  // character height, pixels
};

}  // namespace window
