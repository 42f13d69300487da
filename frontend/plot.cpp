// SPDX-License-Identifier: MIT
// A picture of an equation.
#include "frontend/plot.h"

#include <algorithm>
#include <cmath>
#include <clocale>
#include <cstdio>
#include <cstring>

namespace frontend {

namespace {

using engine::EquationProgram;
using engine::EquationValue;

constexpr int kFirstSamples = 400;
constexpr int kMaxDepth = 14;
// At most this many more values a curve: where the equation bends everywhere
// (sin(1e6*x)) the refinement stops there and draws what it has.
constexpr int kRefineBudget = 20000;
constexpr double kPixels = 640.0;
// The most members of a family marked on either side of the listed one: 10 pixels apart.
constexpr int kMostMembers = 64;

struct Sample {
  double x;
  bool defined;
  double left;
  double right;
};

Sample SampleAt(const EquationProgram& program, double x) {
  const EquationValue v = engine::EvaluateEquation(program, {x, 0.0});
  const bool defined = v.undefined == engine::Undefined::kNone && std::isfinite(v.left.re) && std::isfinite(v.right.re);
  return {x, defined, v.left.re, v.right.re};
}

double ValueOf(const Sample& s, PlotRole role) {
  switch (role) {
    case PlotRole::kLeft: return s.left;
    case PlotRole::kRight: return s.right;
    case PlotRole::kDifference: break;
  }
  return s.left - s.right;
}

// The range of x: the real solutions with a margin of a fifth of their spread
// (at least 1 on either side); a family shows two periods either side of its
// first member.
void RangeOf(const SolutionSet& set, double& lo, double& hi) {
  bool any = false;
  auto include = [&](double x) {
    if (!std::isfinite(x)) return;
    lo = any ? std::min(lo, x) : x;
    hi = any ? std::max(hi, x) : x;
    any = true;
  };
  for (const ListedSolution& s : set.solutions) {
    if (s.value.im != 0.0) continue;
    include(s.value.re);
    if (s.family && s.period.im == 0.0) {
      include(s.value.re - 2 * std::fabs(s.period.re));
      include(s.value.re + 2 * std::fabs(s.period.re));
    }
  }
  if (!any) {
    lo = -10;
    hi = 10;
    return;
  }
  // Far from 0 a margin of 1 would vanish in the rounding of x itself.
  const double margin = std::max({1.0, 0.2 * (hi - lo), 1e-3 * std::max(std::fabs(lo), std::fabs(hi))});
  lo -= margin;
  hi += margin;
}

// Whether one side has the same value at every sample: then left - right is shown.
bool Constant(const std::vector<Sample>& samples, PlotRole role) {
  bool first = true;
  double value = 0.0;
  for (const Sample& s : samples) {
    if (!s.defined) continue;
    const double v = ValueOf(s, role);
    if (first) {
      value = v;
      first = false;
    } else if (v != value) {
      return false;
    }
  }
  return true;
}

// The range of y that the curves mostly take: the 5th to the 95th percentile
// of the samples of every curve, widened by a tenth, with 0 and the marks in it.
void ValueRange(const std::vector<Sample>& samples, const std::vector<PlotRole>& roles,
                const std::vector<PlotMark>& marks, double& lo, double& hi) {
  std::vector<double> values;
  for (const Sample& s : samples)
    if (s.defined)
      for (const PlotRole r : roles) values.push_back(ValueOf(s, r));
  for (const PlotMark& m : marks) values.push_back(m.at.y);
  values.push_back(0.0);
  std::sort(values.begin(), values.end());
  lo = values[static_cast<std::size_t>(0.05 * static_cast<double>(values.size() - 1))];
  hi = values[static_cast<std::size_t>(0.95 * static_cast<double>(values.size() - 1))];
  for (const PlotMark& m : marks) {
    lo = std::min(lo, m.at.y);
    hi = std::max(hi, m.at.y);
  }
  lo = std::min(lo, 0.0);
  hi = std::max(hi, 0.0);
  if (hi - lo < 1e-9 * std::max(1.0, std::fabs(hi))) {
    lo -= 1.0;
    hi += 1.0;
  }
  const double pad = 0.1 * (hi - lo);
  lo -= pad;
  hi += pad;
}

// Refines [a, b] while its middle lies off the chord by more than a fifth of
// a pixel, appending points to `run`; a pole (a jump across more than the
// whole height within the finest step) or an undefined stretch ends the run.
void Refine(const EquationProgram& program, PlotRole role, const Sample& a, const Sample& b, int depth,
            double yScale, double xScale, PlotCurve& curve, int& budget) {
  if (budget <= 0) depth = kMaxDepth;
  --budget;
  const Sample m = SampleAt(program, 0.5 * (a.x + b.x));
  auto run = [&]() -> std::vector<PlotPoint>& {
    if (curve.runs.empty()) curve.runs.emplace_back();
    return curve.runs.back();
  };
  auto gap = [&] {
    if (!curve.runs.empty() && !curve.runs.back().empty()) curve.runs.emplace_back();
  };
  const bool allDefined = a.defined && b.defined && m.defined;
  if (depth >= kMaxDepth) {
    if (!allDefined) {
      gap();
      if (b.defined) run().push_back({b.x, ValueOf(b, role)});
      return;
    }
    const double jump = std::fabs(ValueOf(b, role) - ValueOf(a, role)) * yScale;
    if (jump > 400.0) gap();  // more than the picture's height within 1/16000 of it
    run().push_back({b.x, ValueOf(b, role)});
    return;
  }
  if (allDefined) {
    const double chord = 0.5 * (ValueOf(a, role) + ValueOf(b, role));
    const double off = std::fabs(ValueOf(m, role) - chord) * yScale;
    const double wide = (b.x - a.x) * xScale;
    if (off <= 0.2 && wide <= 8.0) {
      run().push_back({m.x, ValueOf(m, role)});
      run().push_back({b.x, ValueOf(b, role)});
      return;
    }
  } else if (!a.defined && !b.defined && !m.defined && depth >= 6) {
    gap();
    return;
  }
  Refine(program, role, a, m, depth + 1, yScale, xScale, curve, budget);
  Refine(program, role, m, b, depth + 1, yScale, xScale, curve, budget);
}

// Numbers are written with a point whatever the process's locale: the window
// runs under the desktop's, where printf writes the locale's decimal point
// (a comma in German). printf's %g and %f put nothing else between the digits,
// so that point is the only text to put back.
std::string WithPoint(const char* text) {
  std::string out(text);
  const char* point = std::localeconv()->decimal_point;
  if (point == nullptr || point[0] == 0 || std::strcmp(point, ".") == 0) return out;
  const std::size_t at = out.find(point);
  if (at != std::string::npos) out.replace(at, std::strlen(point), ".");
  return out;
}

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", v);
  return WithPoint(text);
}

std::string Pixel(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return WithPoint(text);
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

const char* ClassOf(PlotRole role) {
  switch (role) {
    case PlotRole::kLeft: return "left";
    case PlotRole::kRight: return "right";
    case PlotRole::kDifference: break;
  }
  return "difference";
}

}  // namespace

PlotData MakePlot(const EquationProgram& program, const SolutionSet& set) {
  PlotData plot;
  if (!program.valid || program.symbolic || !program.hasX || !set.checkable) return plot;
  RangeOf(set, plot.xmin, plot.xmax);
  std::vector<Sample> samples;
  samples.reserve(kFirstSamples + 1);
  for (int k = 0; k <= kFirstSamples; ++k)
    samples.push_back(SampleAt(program, plot.xmin + (plot.xmax - plot.xmin) * k / kFirstSamples));
  plot.difference = Constant(samples, PlotRole::kLeft) || Constant(samples, PlotRole::kRight);
  std::vector<PlotRole> roles;
  if (plot.difference) roles = {PlotRole::kDifference};
  else roles = {PlotRole::kLeft, PlotRole::kRight};

  for (const ListedSolution& s : set.solutions) {
    if (s.value.im != 0.0) continue;
    auto mark = [&](double x) {
      if (x < plot.xmin || x > plot.xmax) return;
      const Sample at = SampleAt(program, x);
      if (!at.defined) return;
      const double y = plot.difference ? 0.0 : 0.5 * (at.left + at.right);
      plot.marks.push_back({{x, y}, "x = " + Number(x)});
    };
    mark(s.value.re);
    // A family's other members are marked while the range holds few enough of them to
    // tell apart; of a period shorter than that only the listed member is. Counted by
    // member, so that a step below the spacing of the doubles cannot stall the walk.
    const double p = std::fabs(s.period.re);
    if (s.family && s.period.im == 0.0 && p > 0.0 && (plot.xmax - plot.xmin) / p <= kMostMembers) {
      for (int k = 1; k <= kMostMembers && s.value.re - k * p >= plot.xmin; ++k) mark(s.value.re - k * p);
      for (int k = 1; k <= kMostMembers && s.value.re + k * p <= plot.xmax; ++k) mark(s.value.re + k * p);
    }
  }
  ValueRange(samples, roles, plot.marks, plot.ymin, plot.ymax);
  // A range that the arithmetic cannot divide into pixels has no picture.
  const bool drawable = std::isfinite(plot.xmax - plot.xmin) && std::isfinite(plot.ymax - plot.ymin) &&
                        plot.xmin < plot.xmax && plot.ymin < plot.ymax &&
                        (plot.xmax - plot.xmin) > 1e-12 * std::max(std::fabs(plot.xmin), std::fabs(plot.xmax)) &&
                        (plot.ymax - plot.ymin) > 1e-12 * std::max(std::fabs(plot.ymin), std::fabs(plot.ymax));
  if (!drawable) return PlotData{};

  const double xScale = kPixels / (plot.xmax - plot.xmin);
  const double yScale = 400.0 / (plot.ymax - plot.ymin);
  for (const PlotRole role : roles) {
    PlotCurve curve{role, {}};
    int budget = kRefineBudget;
    if (samples.front().defined) curve.runs.push_back({{samples.front().x, ValueOf(samples.front(), role)}});
    for (std::size_t k = 1; k < samples.size(); ++k)
      Refine(program, role, samples[k - 1], samples[k], 0, yScale, xScale, curve, budget);
    curve.runs.erase(std::remove_if(curve.runs.begin(), curve.runs.end(),
                                    [](const std::vector<PlotPoint>& r) { return r.size() < 2; }),
                     curve.runs.end());
    plot.curves.push_back(std::move(curve));
  }
  plot.valid = true;
  return plot;
}

std::string PlotSvg(const PlotData& plot, int width, int height, bool styled) {
  if (!plot.valid) return std::string();
  const double left = 72, right = width - 16.0, top = 16, bottom = height - 36.0;
  auto px = [&](double x) { return left + (x - plot.xmin) / (plot.xmax - plot.xmin) * (right - left); };
  auto py = [&](double y) { return bottom - (y - plot.ymin) / (plot.ymax - plot.ymin) * (bottom - top); };
  std::string svg;
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
         std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) +
         "\" role=\"img\" data-xmin=\"" + Number(plot.xmin) + "\" data-xmax=\"" + Number(plot.xmax) +
         "\" data-ymin=\"" + Number(plot.ymin) + "\" data-ymax=\"" + Number(plot.ymax) + "\" data-box=\"" +
         Pixel(left) + " " + Pixel(top) + " " + Pixel(right) + " " + Pixel(bottom) + "\">\n";
  if (styled)
    svg += "<style>.plot-frame{fill:#fff;stroke:#767676}.axis{stroke:#595959;stroke-width:1}"
         ".tick{fill:#333;font:12px sans-serif}.left,.difference{fill:none;stroke:#0050a0;stroke-width:2}"
         ".right{fill:none;stroke:#b00000;stroke-width:2}.solution{fill:#000}"
         ".label{fill:#000;font:12px sans-serif}</style>\n";
  svg += "<clipPath id=\"plot-box\"><rect x=\"" + Pixel(left) + "\" y=\"" + Pixel(top) + "\" width=\"" +
         Pixel(right - left) + "\" height=\"" + Pixel(bottom - top) + "\"/></clipPath>\n";
  svg += "<rect class=\"plot-frame\" x=\"" + Pixel(left) + "\" y=\"" + Pixel(top) + "\" width=\"" +
         Pixel(right - left) + "\" height=\"" + Pixel(bottom - top) + "\"/>\n";
  // The axes through 0 where 0 is in the range, and the ends of each range.
  if (plot.ymin <= 0 && plot.ymax >= 0)
    svg += "<line class=\"axis\" x1=\"" + Pixel(left) + "\" y1=\"" + Pixel(py(0)) + "\" x2=\"" + Pixel(right) +
           "\" y2=\"" + Pixel(py(0)) + "\"/>\n";
  if (plot.xmin <= 0 && plot.xmax >= 0)
    svg += "<line class=\"axis\" x1=\"" + Pixel(px(0)) + "\" y1=\"" + Pixel(top) + "\" x2=\"" + Pixel(px(0)) +
           "\" y2=\"" + Pixel(bottom) + "\"/>\n";
  svg += "<text class=\"tick\" x=\"" + Pixel(left) + "\" y=\"" + Pixel(bottom + 16) + "\">" + Number(plot.xmin) +
         "</text>\n";
  svg += "<text class=\"tick\" x=\"" + Pixel(right) + "\" y=\"" + Pixel(bottom + 16) +
         "\" text-anchor=\"end\">" + Number(plot.xmax) + "</text>\n";
  svg += "<text class=\"tick\" x=\"" + Pixel(left - 4) + "\" y=\"" + Pixel(bottom) + "\" text-anchor=\"end\">" +
         Number(plot.ymin) + "</text>\n";
  svg += "<text class=\"tick\" x=\"" + Pixel(left - 4) + "\" y=\"" + Pixel(top + 10) + "\" text-anchor=\"end\">" +
         Number(plot.ymax) + "</text>\n";
  for (const PlotCurve& curve : plot.curves) {
    for (const std::vector<PlotPoint>& run : curve.runs) {
      svg += "<path class=\"" + std::string(ClassOf(curve.role)) + "\" clip-path=\"url(#plot-box)\" d=\"";
      for (std::size_t k = 0; k < run.size(); ++k) {
        // Far outside the box a value is drawn at its edge's distance, so the
        // numbers stay printable and the line leaves the box the same way.
        const double y = std::clamp(py(run[k].y), top - 2 * (bottom - top), bottom + 2 * (bottom - top));
        svg += (k == 0 ? "M" : " L") + Pixel(px(run[k].x)) + " " + Pixel(y);
      }
      svg += "\"/>\n";
    }
  }
  for (const PlotMark& m : plot.marks) {
    svg += "<circle class=\"solution\" cx=\"" + Pixel(px(m.at.x)) + "\" cy=\"" + Pixel(py(m.at.y)) +
           "\" r=\"4\" data-x=\"" + Number(m.at.x) + "\"/>\n";
    svg += "<text class=\"label\" x=\"" + Pixel(px(m.at.x) + 6) + "\" y=\"" + Pixel(py(m.at.y) - 6) + "\">" +
           Escaped(m.label) + "</text>\n";
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace frontend
