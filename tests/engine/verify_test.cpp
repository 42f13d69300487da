// SPDX-License-Identifier: MIT
// Reading the final value of x from an output, and putting it back into the equation.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/verify.h"

namespace engine {
namespace {

struct ValueCase {
  const char* output;
  bool found;
  double re, im;
};

class FinalValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(FinalValueTest, ReadsTheLastLineOnly) {
  const ValueCase& c = GetParam();
  Complex x{-99.0, -99.0};
  EXPECT_EQ(FinalValue(c.output, x), c.found) << c.output;
  if (c.found) {
    EXPECT_DOUBLE_EQ(x.re, c.re) << c.output;
    EXPECT_DOUBLE_EQ(x.im, c.im) << c.output;
  }
}

INSTANTIATE_TEST_SUITE_P(
    PrintedForms, FinalValueTest,
    ::testing::Values(ValueCase{"2*x=4\r\nx=4/2\r\nx=2\r\n", true, 2, 0},
                      ValueCase{"x=-0.25\r\n", true, -0.25, 0},
                      ValueCase{"x=1.5e-7\r\n", true, 1.5e-7, 0},
                      ValueCase{"x=1e18\r\n", true, 1e18, 0},
                      ValueCase{"x=1*sqr(-1)\r\n", true, 0, 1},
                      ValueCase{"x=-2.5*sqr(-1)\r\n", true, 0, -2.5},
                      ValueCase{"x=0.605021+1.78819*sqr(-1)\r\n", true, 0.605021, 1.78819},
                      ValueCase{"x=2-3e-7*sqr(-1)\r\n", true, 2, -3e-7},
                      // Not one number: a quotient, a letter, a product with the unit.
                      ValueCase{"x=4/2\r\n", false, 0, 0}, ValueCase{"x=b/a\r\n", false, 0, 0},
                      ValueCase{"x=e\r\n", false, 0, 0}, ValueCase{"x=2*sqr(-1)*a\r\n", false, 0, 0},
                      ValueCase{"x=sqr(2)\r\n", false, 0, 0}, ValueCase{"x=\r\n", false, 0, 0},
                      // The value must stand on the last line, after x=.
                      ValueCase{"x=2\r\nERROR 33: Too much output lines (more than 255).\r\n", false, 0, 0},
                      ValueCase{"0=1\r\n", false, 0, 0}, ValueCase{"y=2\r\n", false, 0, 0},
                      ValueCase{"", false, 0, 0}));

struct ResidualCase {
  const char* equation;
  Complex x;
  ResidualStatus status;
  double modulus;  // of left minus right, when evaluated
};

class ResidualTest : public ::testing::TestWithParam<ResidualCase> {};

TEST_P(ResidualTest, FoldsBothSidesAtTheValue) {
  const ResidualCase& c = GetParam();
  auto st = std::make_unique<WorkingState>();
  const Residual r = EvaluateResidual(*st, c.equation, c.x);
  EXPECT_EQ(r.status, c.status) << c.equation;
  if (c.status == ResidualStatus::kEvaluated) {
    EXPECT_NEAR(std::hypot(r.value.re, r.value.im), c.modulus, 1e-9) << c.equation;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Equations, ResidualTest,
    ::testing::Values(
        ResidualCase{"2*x+3=7", {2, 0}, ResidualStatus::kEvaluated, 0},
        ResidualCase{"2*x+3=7", {2.5, 0}, ResidualStatus::kEvaluated, 1},
        // Every x gets the value, and complex values work: i^2 + 1 = 0.
        ResidualCase{"x*x+1=0", {0, 1}, ResidualStatus::kEvaluated, 0},
        ResidualCase{"x^2-5*x+6=x-x", {3, 0}, ResidualStatus::kEvaluated, 0},
        ResidualCase{"x=sin(x)+1", {1.93456, 0}, ResidualStatus::kEvaluated,
                     std::fabs(1.93456 - std::sin(1.93456) - 1)},
        ResidualCase{"a*x=1", {1, 0}, ResidualStatus::kSymbolic, 0},
        ResidualCase{"1/x=2", {0, 0}, ResidualStatus::kUndefined, 0},
        ResidualCase{"2x=4", {2, 0}, ResidualStatus::kNotChecked, 0}));

// The value each solve ends on, put back into its equation at full precision.
struct CheckCase {
  const char* equation;
  CheckVerdict verdict;
  double residual;  // modulus of left minus right, when the check fails
};

TEST(CheckSolution, TellsSolutionsFromValuesThatOnlyEndTheSolve) {
  const CheckCase cases[] = {
      {"2*x=4", CheckVerdict::kHolds, 0},
      {"x^2-5*x+6=0", CheckVerdict::kHolds, 0},
      {"x=sin(x)+1", CheckVerdict::kHolds, 0},
      {"sin(x)=2", CheckVerdict::kHolds, 0},
      // Both sides fold to about 0: the numbers that make them up set the scale.
      {"x^5-x-1=0", CheckVerdict::kHolds, 0},
      {"x^3-3*x+1=0", CheckVerdict::kHolds, 0},
      {"exp(x)=3*x+2", CheckVerdict::kHolds, 0},
      // The procedure ends on these without solving them.
      {"x=cos(x)", CheckVerdict::kFails, 6.1509},
      {"cos(x)=x/3", CheckVerdict::kFails, 1.95873},
      {"sqr(x)=-2", CheckVerdict::kFails, 4},
      {"log(x)=-x", CheckVerdict::kFails, 6.28319},
      // Nothing to check: no value, or a value whose equation keeps a letter.
      {"a*x=b", CheckVerdict::kNothingToCheck, 0},
      {"x+a-a=2", CheckVerdict::kNothingToCheck, 0},
      {"x=1/0", CheckVerdict::kNothingToCheck, 0},
  };
  auto engine = std::make_unique<CEquationEngine>();
  auto output = std::make_unique<char[]>(kOutputRoom);
  auto st = std::make_unique<WorkingState>();
  auto program = std::make_unique<EquationProgram>();
  for (const CheckCase& c : cases) {
    output[0] = 0;
    engine->Solve(c.equation, output.get(), kOutputRoom);
    Complex x{};
    SolutionCheck check;
    if (engine->FinalValue(x)) check = CheckSolution(*st, *program, c.equation, x);
    EXPECT_EQ(check.verdict, c.verdict) << c.equation;
    if (c.verdict == CheckVerdict::kFails) {
      EXPECT_NEAR(std::hypot(check.residual.re, check.residual.im), c.residual, 1e-4) << c.equation;
    }
  }
}

}  // namespace
}  // namespace engine
