// SPDX-License-Identifier: MIT
// Solve allocates nothing: every global operator new of the process is counted around solves.
//
// This file replaces the global allocation functions, so it is built as an
// executable of its own and cannot change the behaviour of the other tests.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "engine/engine.h"

namespace {
std::atomic<long> g_allocations{0};

void* Allocate(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  ++g_allocations;
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  ++g_allocations;
  return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace engine {
namespace {

TEST(NoHeap, SolveAllocatesNothing) {
  auto eng = std::make_unique<CEquationEngine>();
  auto output = std::make_unique<char[]>(kOutputRoom);
  // Each reaches a different part of the engine: inversion and folding, the
  // completion rules, the letter step, the numeric step with both
  // arrangements, the line limit, the growth limit, an input error.
  std::string longSum = "a";
  for (int i = 1; i < 100; ++i) longSum += std::string("+") + "abcdefghijklmnopqrstuvwyz"[i % 25];
  const std::string equations[] = {
      "2*x+3=7", "x^2-5*x+6=0", "a*x^2+b*x+c=0", "x=sin(x)+1", "x=exp(x)+1", "x=sin(x)*2",
      "(" + longSum + ")*x^2+x=1", "x=1/0", "2x=4", "0.125^x+12*x=-5"};

  // Once as the window solves, once recording the reason of every line.
  for (const bool recording : {false, true}) {
    eng->SetRecording(recording);
    const long before = g_allocations.load();
    int solved = 0;
    for (const std::string& e : equations) {
      output[0] = 0;
      eng->Solve(e.c_str(), output.get(), kOutputRoom);
      solved += output[0] != 0;
    }
    const long during = g_allocations.load() - before;
    EXPECT_EQ(solved, 10) << "every solve writes output";
    EXPECT_EQ(during, 0) << "operator new was called " << during << " times during the solves"
                         << (recording ? " with recording on" : "");
  }

  // The counter itself works: an allocation outside the engine is seen.
  const long probeBefore = g_allocations.load();
  auto probe = std::make_unique<int>(1);
  EXPECT_EQ(g_allocations.load() - probeBefore, 1);
}

}  // namespace
}  // namespace engine
