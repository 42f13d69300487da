// SPDX-License-Identifier: MIT
// The inverses a solve takes under a plan, and every root the numerical search finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/branches.h"
#include "engine/engine.h"
#include "engine/equation_value.h"
#include "engine/verify.h"

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct PlanCase {
  const char* equation;
  int choice;
  int turn;
  BranchKind kind;
  double re, im;  // the final value under the plan
};

class PlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanTest, TheChosenInverseEndsOnItsValueAtFullPrecision) {
  const PlanCase& c = GetParam();
  auto eng = std::make_unique<CEquationEngine>();
  BranchPlan plan;
  plan.count = 1;
  plan.choice[0] = static_cast<unsigned char>(c.choice);
  plan.turn[0] = static_cast<signed char>(c.turn);
  eng->SetBranchPlan(&plan);
  static char out[kOutputRoom];
  out[0] = 0;
  ASSERT_EQ(eng->Solve(c.equation, out, sizeof out), 0) << out;
  ASSERT_EQ(eng->Branches().count, 1) << c.equation;
  EXPECT_EQ(eng->Branches().points[0].kind, c.kind);
  EXPECT_FALSE(eng->Branches().lost);
  Complex x{};
  ASSERT_TRUE(eng->FinalValue(x)) << out;
  EXPECT_NEAR(x.re, c.re, 1e-12 * std::fmax(1.0, std::fabs(c.re))) << c.equation << "\n" << out;
  EXPECT_NEAR(x.im, c.im, 1e-12 * std::fmax(1.0, std::fabs(c.im))) << c.equation << "\n" << out;
}

INSTANTIATE_TEST_SUITE_P(
    Inverses, PlanTest,
    ::testing::Values(PlanCase{"x^2=4", 0, 0, BranchKind::kRoot, 2, 0},
                      PlanCase{"x^2=4", 1, 0, BranchKind::kRoot, -2, 0},
                      PlanCase{"x^3=8", 1, 0, BranchKind::kRoot, -1, std::sqrt(3.0)},
                      PlanCase{"x^3=8", 2, 0, BranchKind::kRoot, -1, -std::sqrt(3.0)},
                      PlanCase{"x^4=16", 2, 0, BranchKind::kRoot, -2, 0},
                      PlanCase{"sin(x)=0.5", 1, 0, BranchKind::kSin, 5 * kPi / 6, 0},
                      PlanCase{"sin(x)=0.5", 0, 1, BranchKind::kSin, kPi / 6 + 2 * kPi, 0},
                      PlanCase{"sin(x)=0.5", 1, -1, BranchKind::kSin, 5 * kPi / 6 - 2 * kPi, 0},
                      PlanCase{"cos(2*x)=0.5", 1, 0, BranchKind::kCos, -kPi / 6, 0},
                      PlanCase{"tan(x)=1", 0, 2, BranchKind::kTan, kPi / 4 + 2 * kPi, 0},
                      PlanCase{"exp(x)=2", 0, 1, BranchKind::kExp, std::log(2.0), 2 * kPi},
                      PlanCase{"hsn(x)=1", 1, 0, BranchKind::kHsn, -std::asinh(1.0), kPi},
                      // The engine's ahc(2) is -1.31696, so the other inverse is +1.31696.
                      PlanCase{"hcs(x)=2", 1, 0, BranchKind::kHcs, std::acosh(2.0), 0},
                      PlanCase{"htn(x)=0.5", 0, 1, BranchKind::kHtn, std::atanh(0.5), kPi}));

// Without a plan, or with one that chooses the first inverse everywhere, the
// output is the one of the plain solve, byte for byte.
TEST(BranchPlan, TheFirstInverseEverywhereChangesNoByte) {
  auto plain = std::make_unique<CEquationEngine>();
  auto planned = std::make_unique<CEquationEngine>();
  // The engine keeps the plan's address for as long as it solves: one that outlives it.
  static BranchPlan firsts;
  firsts = BranchPlan{};
  firsts.count = kMaxBranchPoints;
  planned->SetBranchPlan(&firsts);
  static char a[kOutputRoom];
  static char b[kOutputRoom];
  for (const char* e : {"x^2-5*x+6=0", "sin(x)^2=0.25", "sqr(x)+x-2=0", "exp(2*x)=3", "x^3=8", "2*x=4", "x=1/0"}) {
    a[0] = b[0] = 0;
    EXPECT_EQ(plain->Solve(e, a, sizeof a), planned->Solve(e, b, sizeof b)) << e;
    EXPECT_STREQ(a, b) << e;
  }
}

TEST(BranchLog, RecordsEachPointWithItsLineAndLosesNone) {
  auto eng = std::make_unique<CEquationEngine>();
  static char out[kOutputRoom];
  out[0] = 0;
  eng->Solve("sqr(x)+x-2=0", out, sizeof out);
  const BranchLog& log = eng->Branches();
  ASSERT_EQ(log.count, 2);
  EXPECT_EQ(log.points[0].kind, BranchKind::kSquare);
  EXPECT_EQ(log.points[0].choices, 1);
  EXPECT_EQ(log.points[1].kind, BranchKind::kRoot);
  EXPECT_EQ(log.points[1].degree, 2);
  // The line of a point is the line that shows its inversion: "x=(2-x)^2".
  std::string text = out;
  std::vector<std::string> lines;
  for (std::size_t p = 0, e; (e = text.find("\r\n", p)) != std::string::npos; p = e + 2)
    lines.push_back(text.substr(p, e - p));
  ASSERT_LT(log.points[0].line, lines.size());
  EXPECT_EQ(lines[log.points[0].line], "x=(2-x)^2");
  EXPECT_FALSE(log.lost);

  // Nine nested inversions: the ninth does not fit the log, which says so.
  out[0] = 0;
  eng->Solve("exp(exp(exp(exp(exp(exp(exp(exp(exp(x)))))))))=2", out, sizeof out);
  EXPECT_EQ(eng->Branches().count, kMaxBranchPoints);
  EXPECT_TRUE(eng->Branches().lost);
}

struct RootsCase {
  const char* equation;
  std::vector<Complex> roots;  // every root, in any order
};

class SearchSolutionsTest : public ::testing::TestWithParam<RootsCase> {};

TEST_P(SearchSolutionsTest, FindsEveryRootOnceAndNothingElse) {
  const RootsCase& c = GetParam();
  auto st = std::make_unique<WorkingState>();
  auto program = std::make_unique<EquationProgram>();
  ASSERT_TRUE(CompileEquation(*st, c.equation, *program));
  Complex found[kMaxSearchedRoots];
  const int n = SearchSolutions(*program, nullptr, 0, found, kMaxSearchedRoots);
  ASSERT_EQ(n, static_cast<int>(c.roots.size())) << c.equation;
  for (const Complex want : c.roots) {
    const bool hit = std::any_of(found, found + n, [&](Complex r) {
      return std::hypot(r.re - want.re, r.im - want.im) <= 1e-9 * std::fmax(1.0, std::hypot(want.re, want.im));
    });
    EXPECT_TRUE(hit) << c.equation << " misses " << want.re << "+" << want.im << "i";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Equations, SearchSolutionsTest,
    ::testing::Values(
        RootsCase{"x^3-6*x^2+11*x-6=0", {{1, 0}, {2, 0}, {3, 0}}},
        RootsCase{"x^2+1=0", {{0, 1}, {0, -1}}},
        // A fourfold root comes out once, to the rounding, beside a simple one.
        RootsCase{"x^5-7.5*x^4+20*x^3-25*x^2+15*x-3.5=0", {{1, 0}, {3.5, 0}}},
        RootsCase{"x^6=64", {{2, 0}, {-2, 0}, {1, 1.7320508075688772}, {1, -1.7320508075688772},
                             {-1, 1.7320508075688772}, {-1, -1.7320508075688772}}},
        RootsCase{"(x-1)*(x-2)/(x-3)=0", {{1, 0}, {2, 0}}},
        // Underflow makes exp(-1000) an exact 0, which is no root.
        RootsCase{"exp(x)=0", {}},
        RootsCase{"sqr(x)=-2", {}},
        // sqr never takes the value -5; where 662^x lies within rounding below
        // the cut, at 0.4956 - 0.9673i and every 2*pi/log(662) further up, it
        // comes as near to it as the doubles go.
        RootsCase{"5=-sqr(662^x)", {}},
        RootsCase{"x=x+1", {}}));

// The known roots are divided out and not reported again.
TEST(SearchSolutions, LeavesOutTheKnownRoots) {
  auto st = std::make_unique<WorkingState>();
  auto program = std::make_unique<EquationProgram>();
  ASSERT_TRUE(CompileEquation(*st, "x^3-6*x^2+11*x-6=0", *program));
  const Complex known[] = {{2.0, 0.0}};
  Complex found[kMaxSearchedRoots];
  const int n = SearchSolutions(*program, known, 1, found, kMaxSearchedRoots);
  ASSERT_EQ(n, 2);
  for (int k = 0; k < n; ++k) EXPECT_GT(std::fabs(found[k].re - 2.0), 0.5);
  // Room for one: one.
  EXPECT_EQ(SearchSolutions(*program, nullptr, 0, found, 1), 1);
}

}  // namespace
}  // namespace engine
