// SPDX-License-Identifier: MIT
// The picture of an equation in the window: the front-end core's plot data drawn with QPainter
// in the palette's colours, sharp at any device pixel ratio.
#pragma once

#include <QDialog>
#include <QPointF>
#include <QWidget>

#include "frontend/plot.h"

namespace window {

class CPlotView : public QWidget {
 public:
  explicit CPlotView(QWidget* parent = nullptr);

  void SetPlot(frontend::PlotData plot);
  const frontend::PlotData& Plot() const { return m_Plot; }

  // Where a point of the data lies in the widget (logical pixels).
  QPointF ToWidget(frontend::PlotPoint p) const;

  QSize sizeHint() const override { return {640, 400}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRectF Box() const;
  frontend::PlotData m_Plot;
};

// A dialog that shows one equation's picture; opened again, it shows the next.
class CPlotDialog : public QDialog {
 public:
  explicit CPlotDialog(QWidget* parent = nullptr);
  void Show(const std::string& equation, frontend::PlotData plot);
  CPlotView* View() const { return m_View; }

 private:
  CPlotView* m_View;
};

}  // namespace window
