// SPDX-License-Identifier: MIT
// Recorded traces: every equation of the golden file solved and compared line by line.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/engine/test_helpers.h"

namespace engine {
namespace {

using engine_test::ReadTraces;
using engine_test::SplitLines;
using engine_test::Trace;

// Cases of the trace files that the engine's rules decide otherwise; each is named
// with the reason. None at present.
const std::set<std::string> kExcluded = {};

// Solves every case of one trace file and reports each that differs, with its
// first differing line.
void ExpectTracesMatch(const char* file, std::size_t cases) {
  const std::vector<Trace> traces = ReadTraces(file);
  ASSERT_EQ(traces.size(), cases) << file << " did not read completely";

  auto engine = std::make_unique<CEquationEngine>();
  auto output = std::make_unique<char[]>(kOutputRoom);
  int failed = 0;
  int run = 0;
  for (const Trace& t : traces) {
    ASSERT_GE(t.code, 0) << "case at line " << t.line << " has no CODE line";
    if (kExcluded.count(t.equation)) continue;
    ++run;
    output[0] = 0;
    const int code = engine->Solve(t.equation.c_str(), output.get(), kOutputRoom);
    const std::vector<std::string> got = SplitLines(output.get());

    std::size_t i = 0;
    while (i < got.size() && i < t.lines.size() && got[i] == t.lines[i]) ++i;
    if (i == got.size() && i == t.lines.size() && code == t.code) continue;
    ++failed;
    std::ostringstream why;
    why << "EQ " << t.equation << " (" << file << " line " << t.line << "): ";
    if (i < got.size() || i < t.lines.size()) {
      why << "first difference at output line " << i + 1 << "\n  expected: "
          << (i < t.lines.size() ? t.lines[i] : "<no line>") << "\n  actual:   "
          << (i < got.size() ? got[i] : "<no line>");
    } else {
      why << "code " << code << ", expected " << t.code;
    }
    ADD_FAILURE() << why.str();
  }
  EXPECT_EQ(failed, 0) << failed << " of " << run << " cases of " << file << " differ";
}

TEST(GoldenTraces, EveryCaseMatchesLineByLine) { ExpectTracesMatch("engine-traces.txt", 557); }

// One whole solve for each rule of the three tables that a solve can reach,
// each chosen so that its rule fires: guards the rules and the order in which
// they are tried.
TEST(GoldenTraces, EveryReachableRuleFiresAsRecorded) { ExpectTracesMatch("rule-traces.txt", 261); }

}  // namespace
}  // namespace engine
