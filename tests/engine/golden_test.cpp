// SPDX-License-Identifier: MIT
// Recorded traces: every equation of the golden file solved and compared line by line.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace engine {
namespace {

struct Trace {
  int line = 0;  // where the case starts in the file
  std::string equation;
  std::vector<std::string> lines;
  int code = -1;
};

// Cases of the trace files that the engine's rules decide otherwise; each is named
// with the reason. None at present.
const std::set<std::string> kExcluded = {};

std::vector<Trace> ReadTraces(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<Trace> traces;
  std::string line;
  int number = 0;
  bool open = false;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("EQ ", 0) == 0) {
      traces.push_back(Trace{number, line.substr(3), {}, -1});
      open = true;
    } else if (open && line.rfind("CODE ", 0) == 0) {
      traces.back().code = std::stoi(line.substr(5));
      open = false;
    } else if (open) {
      traces.back().lines.push_back(line);
    }
  }
  return traces;
}

std::vector<std::string> SplitOutput(const char* output) {
  std::vector<std::string> lines;
  std::string current;
  for (const char* p = output; *p; ++p) {
    if (p[0] == '\r' && p[1] == '\n') {
      lines.push_back(current);
      current.clear();
      ++p;
    } else {
      current += *p;
    }
  }
  if (!current.empty()) lines.push_back(current);
  return lines;
}

// Solves every case of one trace file and reports each that differs, with its
// first differing line.
void ExpectTracesMatch(const char* file, std::size_t cases) {
  const std::vector<Trace> traces = ReadTraces(std::string(CALVORA_TEST_DATA) + "/golden/" + file);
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
    const std::vector<std::string> got = SplitOutput(output.get());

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
