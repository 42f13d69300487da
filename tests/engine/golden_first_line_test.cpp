// SPDX-License-Identifier: MIT
// The golden traces, checked as far as the entry stages reach: every input error
// in full, and for every other case the first line, the equation as tokenised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/engine/test_helpers.h"

namespace engine {
namespace {

using engine_test::ReadTraces;
using engine_test::SplitLines;
using engine_test::Trace;

TEST(GoldenTraces, InputErrorsAndFirstLines) {
  const std::vector<Trace> traces = ReadTraces("engine-traces.txt");
  ASSERT_GT(traces.size(), 500u);
  static char out[kOutputRoom];
  CEquationEngine eng;
  int inputErrors = 0;
  int firstLines = 0;
  for (const Trace& t : traces) {
    ASSERT_FALSE(t.lines.empty()) << t.equation;
    out[0] = 0;
    const int code = eng.Solve(t.equation.c_str(), out, sizeof out);
    const std::vector<std::string> lines = SplitLines(out);
    if (t.code >= 2 && t.code <= 23) {
      EXPECT_EQ(code, t.code) << t.equation;
      EXPECT_EQ(lines, t.lines) << t.equation;
      ++inputErrors;
    } else {
      // Whatever the later stages make of it, the text passed the check.
      EXPECT_TRUE(code == 0 || code > 23) << t.equation << ": " << out;
      ASSERT_FALSE(lines.empty()) << t.equation;
      EXPECT_EQ(lines[0], t.lines[0]) << t.equation;
      ++firstLines;
    }
  }
  EXPECT_GE(inputErrors, 10);
  EXPECT_GT(firstLines, 500);
}

}  // namespace
}  // namespace engine
