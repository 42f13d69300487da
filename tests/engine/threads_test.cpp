// SPDX-License-Identifier: MIT
// Each engine object owns its whole working state: engines solving in several
// threads at once give exactly the outputs of one engine solving alone.
#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "tests/engine/test_helpers.h"

namespace engine {
namespace {

struct Result {
  int code = -1;
  std::string output;
};

// The equations of the golden traces, and a few that end in errors of the
// later stages, so that every kind of run is among them.
std::vector<std::string> Equations() {
  std::vector<std::string> equations;
  for (const engine_test::Trace& t : engine_test::ReadTraces("engine-traces.txt")) equations.push_back(t.equation);
  for (const char* more : {"x=1/0", "x=log(0)", "x=10^10^10", "x=tan(acs(0))", "x=ahc(3000)"})
    equations.emplace_back(more);
  equations.push_back(std::string(31, '(') + "x" + std::string(31, ')') + "=1");
  return equations;
}

Result SolveOne(CEquationEngine& eng, const std::string& equation, std::vector<char>& buffer) {
  buffer[0] = 0;
  Result r;
  r.code = eng.Solve(equation.c_str(), buffer.data(), buffer.size());
  r.output = buffer.data();
  return r;
}

TEST(Threads, EnginesInParallelMatchOneEngineAlone) {
  const std::vector<std::string> equations = Equations();
  ASSERT_GT(equations.size(), 500u);

  // The reference: one engine, one thread, in order.
  std::vector<Result> alone;
  {
    auto eng = std::make_unique<CEquationEngine>();
    std::vector<char> buffer(kOutputRoom);
    for (const std::string& e : equations) alone.push_back(SolveOne(*eng, e, buffer));
  }

  // Each thread walks the list from its own starting point, so different
  // equations run side by side; all start together.
  constexpr std::size_t kThreads = 4;
  std::vector<std::vector<Result>> got(kThreads, std::vector<Result>(equations.size()));
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      auto eng = std::make_unique<CEquationEngine>();
      std::vector<char> buffer(kOutputRoom);
      start.arrive_and_wait();
      const std::size_t n = equations.size();
      for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = (k + t * n / kThreads) % n;
        got[t][i] = SolveOne(*eng, equations[i], buffer);
      }
    });
  }
  for (std::thread& th : threads) th.join();

  for (std::size_t t = 0; t < kThreads; ++t) {
    for (std::size_t i = 0; i < equations.size(); ++i) {
      EXPECT_EQ(got[t][i].code, alone[i].code) << "thread " << t << ": " << equations[i];
      EXPECT_EQ(got[t][i].output, alone[i].output) << "thread " << t << ": " << equations[i];
    }
  }
}

// The message table is the object's too: a text installed in one engine is
// used by that engine only, even while the other solves at the same time.
TEST(Threads, InstalledMessagesStayWithTheirEngine) {
  constexpr std::size_t kRounds = 200;
  std::vector<std::string> german(kRounds), english(kRounds);
  std::latch start(2);
  std::thread a([&] {
    CEquationEngine eng;
    eng.SetMessage(22, "%sFEHLER 22: Kein '='.\r\n");
    std::vector<char> buffer(kOutputRoom);
    start.arrive_and_wait();
    for (std::size_t i = 0; i < kRounds; ++i) german[i] = SolveOne(eng, "x", buffer).output;
  });
  std::thread b([&] {
    CEquationEngine eng;
    std::vector<char> buffer(kOutputRoom);
    start.arrive_and_wait();
    for (std::size_t i = 0; i < kRounds; ++i) english[i] = SolveOne(eng, "x", buffer).output;
  });
  a.join();
  b.join();
  for (std::size_t i = 0; i < kRounds; ++i) {
    EXPECT_EQ(german[i], "FEHLER 22: Kein '='.\r\n");
    EXPECT_EQ(english[i], "ERROR 22: Equation contains no '='.\r\n");
  }
}

}  // namespace
}  // namespace engine
