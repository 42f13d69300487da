// SPDX-License-Identifier: MIT
// A picture of an equation: the real parts of both sides (or of left - right where one side is
// constant) over a range that holds the real solutions, each solution marked and labelled.
// The window draws the data, the page and the command line show it as SVG.
#pragma once

#include <string>
#include <vector>

#include "engine/equation_value.h"
#include "frontend/all_solutions.h"

namespace frontend {

struct PlotPoint {
  double x;
  double y;
};

// What a curve shows.
enum class PlotRole : unsigned char { kLeft, kRight, kDifference };

// A curve as runs of points; a pole or a stretch where the equation has no
// value ends a run, so it is drawn as a gap.
struct PlotCurve {
  PlotRole role;
  std::vector<std::vector<PlotPoint>> runs;
};

struct PlotMark {
  PlotPoint at;       // where the curves meet (or left - right is 0)
  std::string label;  // "x = 2"
};

struct PlotData {
  bool valid = false;  // an equation in x alone with a real range to show
  double xmin = -10, xmax = 10, ymin = -1, ymax = 1;
  bool difference = false;  // one side is constant: left - right is shown
  std::vector<PlotCurve> curves;
  std::vector<PlotMark> marks;
};

// Samples the equation adaptively over a range that holds the real solutions
// of `set` (a family: a few of its members; none: -10 to 10): more points
// where a curve bends or climbs steeply, down to a thousandth of a pixel of a
// 640-pixel width, so that roots close together and steep parts both show.
PlotData MakePlot(const engine::EquationProgram& program, const SolutionSet& set);

// The plot as a standalone SVG image of width x height pixels. Its elements
// carry classes (axis, left, right, difference, solution, label) and its root
// the data range (data-xmin ... data-ymax) with the plot box (data-box), so
// that a page can restyle it and a reader can map pixels back to values.
// Without `styled` it carries no style element of its own, for a page whose
// policy allows no inline style and whose sheet styles those classes.
std::string PlotSvg(const PlotData& plot, int width = 640, int height = 400, bool styled = true);

}  // namespace frontend
