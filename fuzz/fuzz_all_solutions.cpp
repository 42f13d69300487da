// SPDX-License-Identifier: MIT
// Every solution of any equation field, and its picture: the list holds only values the check
// accepts, in its order, each once; the text and the picture are whole; the engine is left
// without a plan, so that the next solve is the plain one.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/engine.h"
#include "engine/verify.h"
#include "frontend/all_solutions.h"
#include "frontend/plot.h"
#include "frontend/solution_text.h"
#include "fuzz/scratch_file.h"

namespace {

using fuzzing::Fail;

bool Finite(engine::Complex z) { return std::isfinite(z.re) && std::isfinite(z.im); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static char field[1024];
  const std::size_t f = size < sizeof field - 1 ? size : sizeof field - 1;
  std::memcpy(field, data, f);
  field[f] = 0;

  static engine::CEquationEngine eng;
  static frontend::SolutionBuffers b;
  static frontend::CAllSolutions all;
  static char first[engine::kOutputRoom];
  frontend::SolveField(eng, field, b);
  std::memcpy(first, b.output, sizeof first);

  const frontend::SolutionSet& set = all.Find(eng, b.equation, b, frontend::SolutionWords{});
  for (std::size_t k = 0; k < set.solutions.size(); ++k) {
    const frontend::ListedSolution& s = set.solutions[k];
    if (!Finite(s.value) || (s.family && !Finite(s.period))) Fail("a listed value must be finite");
    if (s.family && s.period.re == 0.0 && s.period.im == 0.0) Fail("a family must have a period");
    if (engine::JudgeValue(b.program, s.value).verdict != engine::CheckVerdict::kHolds)
      Fail("every listed value must pass the check");
    if (s.block > static_cast<int>(set.blocks.size()) + 1) Fail("a listed value names a block that is not there");
    if (k > 0 && set.solutions[k - 1].value.im != 0.0 && s.value.im == 0.0)
      Fail("the real values come before the complex ones");
  }
  if (set.blocks.size() > static_cast<std::size_t>(frontend::kMaxFurtherBlocks)) Fail("too many further blocks");
  const std::string text = all.Text();
  if (set.checkable != !text.empty()) Fail("the list is written exactly when the equation could be searched");
  if (!text.empty() && text.compare(text.size() - 2, 2, "\r\n") != 0) Fail("the list must end with a line end");

  const frontend::PlotData plot = frontend::MakePlot(b.program, set);
  const std::string svg = frontend::PlotSvg(plot);
  if (plot.valid) {
    if (!(plot.xmin < plot.xmax) || !(plot.ymin < plot.ymax) || !std::isfinite(plot.ymax - plot.ymin))
      Fail("a picture needs a finite range");
    if (svg.rfind("<svg ", 0) != 0 || svg.size() < 7 || svg.compare(svg.size() - 7, 7, "</svg>\n") != 0)
      Fail("a picture must be one whole svg element");
    if (svg.find("nan") != std::string::npos || svg.find("inf") != std::string::npos)
      Fail("a picture must hold numbers only");
  } else if (!svg.empty()) {
    Fail("no picture, no text");
  }

  // The plan is gone: the same field solves to the same lines.
  frontend::SolveField(eng, field, b);
  if (std::strcmp(first, b.output) != 0) Fail("a search must leave the engine as it found it");
  return 0;
}
