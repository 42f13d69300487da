// SPDX-License-Identifier: MIT
// The picture's marks of a family of solutions: its members where the period can be seen,
// the listed member alone where it cannot.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "frontend/plot.h"
#include "frontend/solution_text.h"

namespace frontend {
namespace {

TEST(Plot, AFamilyIsMarkedMemberByMemberOnlyWhereItsPeriodCanBeSeen) {
  auto engine = std::make_unique<CEquationEngine>();
  auto buffers = std::make_unique<SolutionBuffers>();
  SolveField(*engine, "sin(x)=0.5", *buffers);
  const double pi = 4.0 * std::atan(1.0);
  SolutionSet set;
  set.checkable = true;
  set.solutions.push_back({{std::asin(0.5), 0.0}, Found::kSteps, 1, true, {2 * pi, 0.0}});

  // The range shows two periods either side: the member and two more on each side.
  const PlotData wide = MakePlot(buffers->program, set);
  ASSERT_TRUE(wide.valid);
  EXPECT_EQ(wide.marks.size(), 5u);

  // A period of rounding size, in a range of at least 1 either side: the listed member
  // alone, at once. (A walk by such a step ran out of memory.)
  set.solutions[0].period = {1.5e-15, 0.0};
  const PlotData narrow = MakePlot(buffers->program, set);
  ASSERT_TRUE(narrow.valid);
  EXPECT_EQ(narrow.marks.size(), 1u);
}

}  // namespace
}  // namespace frontend
