// SPDX-License-Identifier: MIT
// Engine speed: every equation of the benchmark corpus solved, per solve and for the whole corpus.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "frontend/solution_text.h"

namespace {

std::vector<std::string> ReadCorpus() {
  std::vector<std::string> corpus;
  std::ifstream in(std::string(CALVORA_BENCH_DATA) + "/equations.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) corpus.push_back(line);
  }
  return corpus;
}

const std::vector<std::string>& Corpus() {
  static const std::vector<std::string> corpus = ReadCorpus();
  return corpus;
}

struct Solver {
  std::unique_ptr<engine::CEquationEngine> engine = std::make_unique<engine::CEquationEngine>();
  std::unique_ptr<char[]> output = std::make_unique<char[]>(engine::kOutputRoom);
  int Solve(const std::string& e) {
    output[0] = 0;
    return engine->Solve(e.c_str(), output.get(), engine::kOutputRoom);
  }
};

// The whole corpus per iteration. Reports solves per second, the mean time
// per solve, the median over the equations of their mean times, and the
// equation whose solves took longest on average with its mean time.
void BM_Corpus(benchmark::State& state) {
  const std::vector<std::string>& corpus = Corpus();
  if (corpus.empty()) {
    state.SkipWithError("the benchmark corpus could not be read");
    return;
  }
  Solver solver;
  std::vector<double> seconds(corpus.size(), 0.0);
  for (auto _ : state) {
    for (std::size_t i = 0; i < corpus.size(); ++i) {
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(solver.Solve(corpus[i]));
      seconds[i] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
  }
  const std::size_t slowest = static_cast<std::size_t>(
      std::max_element(seconds.begin(), seconds.end()) - seconds.begin());
  double total = 0.0;
  for (const double s : seconds) total += s;
  const double runs = static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(corpus.size()));
  state.counters["us_per_solve"] = total / runs / static_cast<double>(corpus.size()) * 1e6;
  state.counters["slowest_us"] = seconds[slowest] / runs * 1e6;
  std::vector<double> sorted = seconds;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
  state.counters["median_us"] = sorted[sorted.size() / 2] / runs * 1e6;
  state.SetLabel("slowest: " + corpus[slowest]);
}
BENCHMARK(BM_Corpus)->Unit(benchmark::kMillisecond);

// Each equation solved many times in a row before the next, so that every
// solve finds the caches and the branch history its own equation left: the
// cost of an equation by itself, without the corpus around it. Reports the
// same figures as BM_Corpus from the mean time of each equation's solves.
void BM_CorpusOneByOne(benchmark::State& state) {
  const std::vector<std::string>& corpus = Corpus();
  if (corpus.empty()) {
    state.SkipWithError("the benchmark corpus could not be read");
    return;
  }
  constexpr int kRepeats = 20;
  Solver solver;
  std::vector<double> seconds(corpus.size(), 0.0);
  for (auto _ : state) {
    for (std::size_t i = 0; i < corpus.size(); ++i) {
      const auto start = std::chrono::steady_clock::now();
      for (int r = 0; r < kRepeats; ++r) benchmark::DoNotOptimize(solver.Solve(corpus[i]));
      seconds[i] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRepeats;
    }
  }
  const double runs = static_cast<double>(state.iterations());
  double total = 0.0;
  for (const double s : seconds) total += s;
  std::vector<double> sorted = seconds;
  std::sort(sorted.begin(), sorted.end());
  state.counters["corpus_ms"] = total / runs * 1e3;
  state.counters["median_us"] = sorted[sorted.size() / 2] / runs * 1e6;
  state.counters["slowest_us"] = sorted.back() / runs * 1e6;
}
BENCHMARK(BM_CorpusOneByOne)->Unit(benchmark::kMillisecond);

// The corpus solved and then checked as every front end checks it: the final
// value judged at full precision and, where the steps end without a value
// that holds, the numerical search. Reports the time of the solves and of the
// checks separately, for the equations whose steps end on a value that holds
// (where the check is the only addition) and for the others (where the search
// runs), in milliseconds per corpus.
void BM_CorpusChecked(benchmark::State& state) {
  const std::vector<std::string>& corpus = Corpus();
  if (corpus.empty()) {
    state.SkipWithError("the benchmark corpus could not be read");
    return;
  }
  auto engine = std::make_unique<engine::CEquationEngine>();
  auto buffers = std::make_unique<frontend::SolutionBuffers>();
  double solveHolds = 0.0, checkHolds = 0.0, solveOther = 0.0, checkOther = 0.0;
  int holds = 0, found = 0;
  for (auto _ : state) {
    holds = found = 0;
    for (const std::string& e : corpus) {
      const auto start = std::chrono::steady_clock::now();
      buffers->output[0] = 0;
      const int code = engine->Solve(e.c_str(), buffers->output, sizeof buffers->output);
      benchmark::DoNotOptimize(code);
      const auto solved = std::chrono::steady_clock::now();
      frontend::CheckSolved(*engine, e.c_str(), *buffers, code);
      const auto checked = std::chrono::steady_clock::now();
      const double s = std::chrono::duration<double>(solved - start).count();
      const double c = std::chrono::duration<double>(checked - solved).count();
      if (buffers->check.verdict == engine::CheckVerdict::kHolds) {
        solveHolds += s;
        checkHolds += c;
        ++holds;
      } else {
        solveOther += s;
        checkOther += c;
        found += buffers->numerical ? 1 : 0;
      }
    }
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["holds"] = holds;
  state.counters["numerical"] = found;
  state.counters["solve_ms_holds"] = solveHolds / runs * 1e3;
  state.counters["check_ms_holds"] = checkHolds / runs * 1e3;
  state.counters["solve_ms_other"] = solveOther / runs * 1e3;
  state.counters["check_ms_other"] = checkOther / runs * 1e3;
}
BENCHMARK(BM_CorpusChecked)->Unit(benchmark::kMillisecond);

// A typical short solve, for comparison with the corpus mean.
void BM_Linear(benchmark::State& state) {
  Solver solver;
  for (auto _ : state) benchmark::DoNotOptimize(solver.Solve("2*x+3=7"));
}
BENCHMARK(BM_Linear)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
