// SPDX-License-Identifier: MIT
// The picture of an equation in the window.
#include "window/plot_view.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace window {

CPlotView::CPlotView(QWidget* parent) : QWidget(parent) {
  setMinimumSize(320, 200);
  setAccessibleName(tr("Picture"));
}

// Takes the plot by value and moves it in, so the view keeps its own copy for later paints. The
// mark labels become one string, such as "a, b"; a plot without marks clears the previous
// description.
void CPlotView::SetPlot(frontend::PlotData plot) {
  m_Plot = std::move(plot);
  // Assistive tools read the marks as the picture's description.
  QString marks;
  for (const frontend::PlotMark& m : m_Plot.marks) {
    if (!marks.isEmpty()) marks += QStringLiteral(", ");
    marks += QString::fromStdString(m.label);
  }
  setAccessibleDescription(marks);
  update();
}

// Computed afresh from the current size and font, so nothing is stored that a resize could make
// stale. The margins hold the range numbers; the floor of 10 keeps the box from turning inside out
// in a tiny widget.
QRectF CPlotView::Box() const {
  const QFontMetricsF metrics(font());
  const double left = metrics.horizontalAdvance(QStringLiteral("-0.000000e+00")) * 0.7 + 8;
  const double bottom = metrics.height() * 1.8;
  return QRectF(left, 12, std::max(10.0, width() - left - 12), std::max(10.0, height() - 12 - bottom));
}

// Linear in both directions, with y flipped because widget coordinates grow downwards: for a range
// of -10 to 10, x = 5 lands at 0.75 of the width. Neither range may have zero extent, as it is the
// divisor.
QPointF CPlotView::ToWidget(frontend::PlotPoint p) const {
  const QRectF box = Box();
  const double x = box.left() + (p.x - m_Plot.xmin) / (m_Plot.xmax - m_Plot.xmin) * box.width();
  const double y = box.bottom() - (p.y - m_Plot.ymin) / (m_Plot.ymax - m_Plot.ymin) * box.height();
  return {x, y};
}

void CPlotView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPalette& pal = palette();
  painter.fillRect(rect(), pal.window());
  // Must come before the first ToWidget call, which divides by the plot's ranges.
  if (!m_Plot.valid) return;
  const QRectF box = Box();
  painter.fillRect(box, pal.base());
  painter.setPen(QPen(pal.color(QPalette::Mid), 1));
  painter.drawRect(box);

  // The axes through 0, and the ends of both ranges as numbers.
  painter.setPen(QPen(pal.color(QPalette::Text), 1));
  // Only y is used from the mapped origin, so this axis is right even when x = 0 lies outside the
  // picture.
  if (m_Plot.ymin <= 0 && m_Plot.ymax >= 0) {
    const double y = ToWidget({0, 0}).y();
    painter.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
  }
  if (m_Plot.xmin <= 0 && m_Plot.xmax >= 0) {
    const double x = ToWidget({0, 0}).x();
    painter.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
  }
  const QFontMetricsF metrics(font());
  auto number = [](double v) { return QString::number(v, 'g', 6); };
  painter.drawText(QPointF(box.left(), box.bottom() + metrics.height()), number(m_Plot.xmin));
  const QString xmax = number(m_Plot.xmax);
  painter.drawText(QPointF(box.right() - metrics.horizontalAdvance(xmax), box.bottom() + metrics.height()), xmax);
  const QString ymin = number(m_Plot.ymin), ymax = number(m_Plot.ymax);
  painter.drawText(QPointF(box.left() - 4 - metrics.horizontalAdvance(ymin), box.bottom()), ymin);
  // drawText takes the baseline, so adding the ascent puts the number's top level with the box's
  // top.
  painter.drawText(QPointF(box.left() - 4 - metrics.horizontalAdvance(ymax), box.top() + metrics.ascent()), ymax);

  // The curves, clipped to the box; a value far outside is drawn at a
  // distance of two boxes, so the line leaves the box as it should.
  painter.save();
  painter.setClipRect(box);
  for (const frontend::PlotCurve& curve : m_Plot.curves) {
    const QColor colour = curve.role == frontend::PlotRole::kRight ? pal.color(QPalette::LinkVisited)
                                                                    : pal.color(QPalette::Highlight);
    painter.setPen(QPen(colour, 2));
    // Each run gets its own path, so no line bridges the gap between two runs.
    for (const std::vector<frontend::PlotPoint>& run : curve.runs) {
      QPainterPath path;
      for (std::size_t k = 0; k < run.size(); ++k) {
        QPointF p = ToWidget(run[k]);
        // With a box from 12 to 173 (height 161), y is held between -310 and 495.
        p.setY(std::clamp(p.y(), box.top() - 2 * box.height(), box.bottom() + 2 * box.height()));
        if (k == 0) path.moveTo(p);
        else path.lineTo(p);
      }
      painter.drawPath(path);
    }
  }
  painter.restore();

  painter.setPen(pal.color(QPalette::Text));
  // Set only after the curves, since drawPath would fill them with an active brush. The clip is
  // gone too, so dots and labels at the edge stay whole.
  painter.setBrush(pal.color(QPalette::Text));
  for (const frontend::PlotMark& m : m_Plot.marks) {
    const QPointF p = ToWidget(m.at);
    painter.drawEllipse(p, 4, 4);
    painter.drawText(p + QPointF(6, -6), QString::fromStdString(m.label));
  }
}

CPlotDialog::CPlotDialog(QWidget* parent) : QDialog(parent), m_View(new CPlotView(this)) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_View);
}

// Can be called again while the dialog is open: title and picture are replaced and the window
// comes to the front. It returns without waiting for the dialog to close.
void CPlotDialog::Show(const std::string& equation, frontend::PlotData plot) {
  setWindowTitle(QString::fromLatin1(equation.c_str()));
  m_View->SetPlot(std::move(plot));
  show();
  raise();
  activateWindow();
}

}  // namespace window
