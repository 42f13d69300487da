// SPDX-License-Identifier: MIT
// The golden traces, checked as far as the entry stages reach: every input error
// in full, and for every other case the first line, the equation as tokenised.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace engine {
namespace {

struct Trace {
  std::string equation;
  std::vector<std::string> lines;
  int code = -1;
};

std::vector<Trace> ReadTraces(const std::string& path) {
  std::vector<Trace> traces;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("EQ ", 0) == 0) {
      traces.push_back(Trace{line.substr(3), {}, -1});
    } else if (line.rfind("CODE ", 0) == 0 && !traces.empty()) {
      traces.back().code = std::stoi(line.substr(5));
    } else if (!traces.empty()) {
      traces.back().lines.push_back(line);
    }
  }
  return traces;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

TEST(GoldenTraces, InputErrorsAndFirstLines) {
  const std::vector<Trace> traces = ReadTraces(CALVORA_TEST_DATA "/golden/engine-traces.txt");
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
