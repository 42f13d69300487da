// SPDX-License-Identifier: MIT
// Reading the final value of x from an output, and putting it back into the equation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/equation_value.h"
#include "engine/pieces.h"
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
      {"x^5-x-1=0", CheckVerdict::kHolds, 0},
      {"x^3-3*x+1=0", CheckVerdict::kHolds, 0},
      {"exp(x)=3*x+2", CheckVerdict::kHolds, 0},
      // Roots next to a logarithm's singularity and a pole, where a small error
      // of x moves the sides far: the root lies within the steps' precision.
      {"x*1*log(3+5-x)+x*3*(3+x-x+1.5)=0.25+x+2+4", CheckVerdict::kHolds, 0},
      {"tan(x)=1e10", CheckVerdict::kHolds, 0},
      // The procedure ends on these without solving them.
      {"x=cos(x)", CheckVerdict::kFails, 6.1509},
      {"cos(x)=x/3", CheckVerdict::kFails, 1.95873},
      {"sqr(x)=-2", CheckVerdict::kFails, 4},
      {"log(x)=-x", CheckVerdict::kFails, 6.28319},
      // Far from a root, however large the numbers around: a bound relative to
      // the largest number met passed each of these.
      {"x^0.5+0+1e3^2=10", CheckVerdict::kFails, 1.99998e6},
      {"sqr(1+x)/(9+x-x+12)+1e3=3", CheckVerdict::kFails, 1994},
      {"ahc(2-3e-2*x+5)=10", CheckVerdict::kFails, 20},
      {"x^2+1e8*x-1=0", CheckVerdict::kFails, 1},
      {"x=cos(sin(x))+0*1e17", CheckVerdict::kFails, 3.68416},
      // Folded to 0 by the steps, undefined at full precision.
      {"x*0^-1=4+x", CheckVerdict::kUndefined, 0},
      {"log(1)^-1=x+x", CheckVerdict::kUndefined, 0},
      {"log(12+5-0-x)=4-100", CheckVerdict::kUndefined, 0},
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
      EXPECT_NEAR(std::hypot(check.residual.re, check.residual.im), c.residual, 1e-5 * c.residual) << c.equation;
    }
  }
}

// What the check names: the function whose values exclude what the equation
// asks of it, and why an equation has no value.
TEST(CheckSolution, NamesTheExcludedValueAndTheUndefinedOperation) {
  struct Row {
    const char* equation;
    Complex x;
    CheckVerdict verdict;
    unsigned char function;  // for kFails
    double wanted;
    Undefined undefined;  // for kUndefined
  };
  const Row rows[] = {
      {"0=atn(x)+1", {-1.5574077246549023, 0}, CheckVerdict::kFails, fn::kAtn, -1, Undefined::kNone},
      {"sqr(x)=-2", {4, 0}, CheckVerdict::kFails, fn::kSqr, -2, Undefined::kNone},
      {"ahc(x)=1", {1.5430806348152437, 0}, CheckVerdict::kFails, fn::kAhc, 1, Undefined::kNone},
      {"asn(x)=-0.4", {-0.3894183423086505, 0}, CheckVerdict::kFails, fn::kAsn, -0.4, Undefined::kNone},
      // A plain miss blames no function.
      {"x=cos(x)", {2.9, 0}, CheckVerdict::kFails, 0, 0, Undefined::kNone},
      {"1/(x-2)=1", {2, 0}, CheckVerdict::kUndefined, 0, 0, Undefined::kDivisionByZero},
      {"x/0=0", {1, 0}, CheckVerdict::kUndefined, 0, 0, Undefined::kDivisionByZero},
      {"lgt(x)=1", {0, 0}, CheckVerdict::kUndefined, 0, 0, Undefined::kLogOfZero},
      {"atn(x)=1", {0, 1}, CheckVerdict::kUndefined, 0, 0, Undefined::kAtnPole},
      {"aht(x)=1", {-1, 0}, CheckVerdict::kUndefined, 0, 0, Undefined::kAhtPole},
      {"(x-1)^0=1", {1, 0}, CheckVerdict::kUndefined, 0, 0, Undefined::kZeroPower},
      {"exp(x)=1", {1000, 0}, CheckVerdict::kUndefined, 0, 0, Undefined::kOverflow},
  };
  auto st = std::make_unique<WorkingState>();
  auto program = std::make_unique<EquationProgram>();
  for (const Row& r : rows) {
    const SolutionCheck check = CheckSolution(*st, *program, r.equation, r.x);
    EXPECT_EQ(check.verdict, r.verdict) << r.equation;
    EXPECT_EQ(check.function, r.function) << r.equation;
    if (r.function != 0) {
      EXPECT_NEAR(check.wanted.re, r.wanted, 1e-9) << r.equation;
    }
    EXPECT_EQ(check.undefined, r.undefined) << r.equation;
  }
}

// Where the steps stop short, the search finds a root of the original
// equation; the values are mpmath's at 30 digits. Where there is none, or only
// a limit at a branch cut, it finds nothing.
TEST(SearchSolution, FindsARootOfTheEquationOrNone) {
  struct Row {
    const char* equation;
    bool found;
    Complex root;
  };
  const Row rows[] = {
      {"x=cos(x)", true, {0.739085133215160641655, 0}},
      {"x^5+3*x^3+7=0", true, {-1.17012506256761249306, 0}},
      {"cos(x)=x/3", true, {1.17012095000262605371, 0}},
      {"x=cos(sin(x))+0*1e17", true, {0.768169156736795977462, 0}},
      {"x^2+1e8*x-1=0", true, {9.999999999999999e-9, 0}},
      {"sqr(x)+x-2=0", true, {1, 0}},
      {"1/htn(x)=0", true, {0, 1.57079632679489661923}},
      // Newton's steps towards 0 pass through values too small for any
      // distance relative to them; the search still ends, on 0.
      {"sqr(x+x+x)=-x", true, {0, 0}},
      {"sqr(x)=-2", false, {}},
      {"x^0.5+0+1e3^2=10", false, {}},
      {"asn(x)=-0.4", false, {}},
      {"exp(x)=0", false, {}},
      {"x=x+1", false, {}},
  };
  auto st = std::make_unique<WorkingState>();
  auto program = std::make_unique<EquationProgram>();
  const Complex starts[] = {{0, 0}, {1, 0}, {-1, 0}, {2, 0}, {10, 0}, {0, 1}, {1, 1}, {-1, -1}};
  for (const Row& r : rows) {
    ASSERT_TRUE(CompileEquation(*st, r.equation, *program)) << r.equation;
    Complex root{};
    const bool found = SearchSolution(*program, starts, 8, root);
    EXPECT_EQ(found, r.found) << r.equation;
    if (found && r.found) {
      EXPECT_NEAR(root.re, r.root.re, 1e-14 * std::fmax(1e-8, std::fabs(r.root.re))) << r.equation;
      EXPECT_NEAR(root.im, r.root.im, 1e-14 * std::fmax(1.0, std::fabs(r.root.im))) << r.equation;
      EXPECT_TRUE(IsRoot(*program, EvaluateEquation(*program, root), root)) << r.equation;
    }
  }
}

TEST(OuterFunctionOfX, FindsTheOneFunctionThatLeftMinusRightIsPlusTermsWithoutX) {
  struct Row {
    const char* equation;
    const char* function;  // nullptr: left minus right is no such function
    bool restReal;
  };
  const Row rows[] = {
      {"asn(x)=2", "asn", true},
      {"sqr(x)+1=0", "sqr", true},
      {"3=-log(x^2+1)-1", "log", true},
      {"2/3-acs(asn(x))=--1", "acs", true},
      {"atn(x)=2^0.5", "atn", false},
      {"log(x)=sqr(-1)", "log", false},
      {"2*asn(x)=1", nullptr, false},
      {"asn(x)+x=1", nullptr, false},
      {"asn(x)=acs(x)", nullptr, false},
      {"asn(x)^2=1", nullptr, false},
      {"x=2", nullptr, false},
  };
  auto st = std::make_unique<WorkingState>();
  auto program = std::make_unique<EquationProgram>();
  for (const Row& r : rows) {
    ASSERT_TRUE(CompileEquation(*st, r.equation, *program)) << r.equation;
    bool restReal = !r.restReal;
    const int op = OuterFunctionOfX(*program, restReal);
    if (r.function == nullptr) {
      EXPECT_EQ(op, -1) << r.equation;
      continue;
    }
    ASSERT_GE(op, 0) << r.equation;
    EXPECT_STREQ(std::string(FunctionName(program->op[op].code), 3).c_str(), r.function) << r.equation;
    EXPECT_EQ(restReal, r.restReal) << r.equation;
  }
}

// The search is skipped where no value can hold; it must never be skipped where
// one does. Each value refused lies outside the function's values on the
// engine's branches: acs, asn, atn and ahc have real parts in [0, pi],
// [0, 2*pi), [0, pi) and imaginary parts in [0, 2*pi), and a square root no
// negative real value; each value kept has a root (shown) or is one the
// function comes arbitrarily near (asn takes 2 - 1e-9*i).
TEST(NoValueCanHold, RefusesOnlyValuesTheFunctionNeverTakes) {
  struct Row {
    const char* equation;
    bool none;
  };
  const Row rows[] = {
      {"acs(x)=-1", true},
      {"atn(x)=-0.4", true},
      {"ahc(x)=0.5", true},
      {"sqr(x)+1=0", true},
      {"2=-sqr(x^2+1)+1", true},
      {"log(x)=-1+7*sqr(-1)", true},
      {"acs(x^2-3)+1=0.5", true},
      {"asn(x)=0.4", false},
      {"acs(x)=1", false},
      {"atn(x)=3", false},
      {"log(x)=-1", false},
      {"sqr(x)=-2+0.01*sqr(-1)", false},
      // -2 + 1e-400*i, whose imaginary part no double holds: it has a root.
      {"sqr(x)=-2+(0.0000000001^20)^2*sqr(-1)", false},
      {"asn(x)=2", false},
      {"2*acs(x)=-1", false},
      {"sin(x)=7", false},
  };
  auto st = std::make_unique<WorkingState>();
  auto program = std::make_unique<EquationProgram>();
  const Complex at[] = {{0, 0}, {1, 0}, {0.5, 0.5}};
  const Complex starts[] = {{0, 0}, {1, 0}, {-1, 0}, {2, 0}, {0, 1}, {1, 1}, {-1, -1}, {3, -1}};
  for (const Row& r : rows) {
    ASSERT_TRUE(CompileEquation(*st, r.equation, *program)) << r.equation;
    EXPECT_EQ(NoValueCanHold(*program, at, 3), r.none) << r.equation;
    Complex root{};
    if (!r.none && SearchSolution(*program, starts, 8, root)) {
      EXPECT_TRUE(IsRoot(*program, EvaluateEquation(*program, root), root)) << r.equation;
    }
  }
  // Where the search finds a root, none was refused.
  for (const char* equation : {"asn(x)=0.4", "acs(x)=1", "atn(x)=3", "log(x)=-1", "sqr(x)=-2+0.01*sqr(-1)"}) {
    ASSERT_TRUE(CompileEquation(*st, equation, *program)) << equation;
    Complex root{};
    EXPECT_TRUE(SearchSolution(*program, starts, 8, root)) << equation;
  }
}

// The search is skipped for c/x^n and x^-n plus exact zeros only. Each
// equation not skipped differs in one point: a numerator that is 0 (a root
// everywhere), a term that is not the number 0 (1/x=1 has a root, and 1+1-1
// may round), a sum under the fraction (3/(x^2+1) has poles off the real
// line), a further factor or a power out of range; those with a root must
// still have it found.
TEST(NoRootCanBeAccepted, SkipsOnlyReciprocalPowersOfXPlusExactZeros) {
  struct Row {
    const char* equation;
    int power;     // ReciprocalPowerOfX; 0: not the shape, and searched
    bool hasRoot;  // the search finds one
  };
  const Row rows[] = {
      {"1/x=0", 1, false},
      {"x^-1=0", 1, false},
      {"0=-2/x^3+0", 3, false},
      {"x^-2-0=0", 2, false},
      {"-3/-x=-0", 1, false},
      {"(-x)^-1024=0", 1024, false},
      {"0+0=5/x^7", 7, false},
      {"0.5/x=0+0-0", 1, false},
      {"x^-(-(-2))=0", 2, false},
      {"0/x=0", 0, true},
      {"1/x=1", 0, true},
      {"1/x=0.5", 0, true},
      {"x^-1=-2", 0, true},
      {"1/x=x", 0, true},
      {"1/x+1-1=0", 0, false},
      {"1/x+10000000000000000+1-10000000000000000=0", 0, false},
      {"1/x=0.1+0.2-0.3", 0, false},
      {"x^-1=0*5", 0, false},
      {"3/(x^2+1)=0", 0, false},
      {"-2/(x-1)+0=0", 0, false},
      {"1/(1/x)=0", 0, false},
      {"2*x^-1=0", 0, false},
      {"1/x+1/x=0", 0, false},
      {"1/x^0.5=0", 0, false},
      {"x^-1025=0", 0, false},
      {"x^0=0", 0, false},
      {"x/x=0", 0, false},
      {"1/sin(x)=0", 0, false},
  };
  auto st = std::make_unique<WorkingState>();
  auto program = std::make_unique<EquationProgram>();
  const Complex starts[] = {{0, 0}, {1, 0}, {-1, 0}, {2, 0}, {10, 0}, {0, 1}, {1, 1}, {-1, -1}};
  for (const Row& r : rows) {
    ASSERT_TRUE(CompileEquation(*st, r.equation, *program)) << r.equation;
    EXPECT_EQ(ReciprocalPowerOfX(*program), r.power) << r.equation;
    EXPECT_EQ(NoRootCanBeAccepted(*program), r.power > 0) << r.equation;
    Complex root{};
    const bool found = SearchSolution(*program, starts, 8, root);
    EXPECT_EQ(found, r.hasRoot) << r.equation;
    if (found) {
      EXPECT_TRUE(IsRoot(*program, EvaluateEquation(*program, root), root)) << r.equation;
    }
    Complex roots[8];
    const int count = SearchSolutions(*program, nullptr, 0, roots, 8);
    EXPECT_EQ(count > 0, r.hasRoot) << r.equation;
  }
}

// Why the skip changes nothing: no point of such an equation passes IsRoot,
// also where c/x^n falls below the normal doubles (from where x^n exceeds
// c/2.2e-308, looked at closely on either side), where x^n overflows, next to
// 0 and at infinite parts. The search accepts nothing else.
TEST(NoRootCanBeAccepted, NoPointOfASkippedEquationIsARoot) {
  struct Row {
    const char* equation;
    double c;
    int n;
    bool belowNormal;  // c/x^n falls below the normal doubles before x^n overflows
  };
  const Row rows[] = {
      {"1/x=0", 1, 1, true},
      {"x^-1=0", 1, 1, true},
      {"0=-2/x^3+0", -2, 3, true},
      {"x^-2-0=0", 1, 2, true},
      {"1/x^1024=0", 1, 1024, true},  // only from |x| = 1.9986 to 2
      {"(-x)^-1024=0", 1, 1024, true},
      {"0.0000001/x=0", 1e-7, 1, true},
      {"1000000000/x^5=0", 1e9, 5, false},
  };
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kMax = std::numeric_limits<double>::max();
  const double sizes[] = {kMax, -kMax, 4.9e-324, 2.2250738585072014e-308};
  auto st = std::make_unique<WorkingState>();
  auto program = std::make_unique<EquationProgram>();
  for (const Row& r : rows) {
    ASSERT_TRUE(CompileEquation(*st, r.equation, *program)) << r.equation;
    ASSERT_TRUE(NoRootCanBeAccepted(*program)) << r.equation;
    const double edge = std::pow(std::fabs(r.c) / std::numeric_limits<double>::min(), 1.0 / r.n);
    int looked = 0;
    int belowNormal = 0;
    auto look = [&](Complex x) {
      const EquationValue v = EvaluateEquation(*program, x);
      if (v.undefined == Undefined::kNone && v.underflow) ++belowNormal;
      ++looked;
      EXPECT_FALSE(IsRoot(*program, v, x)) << r.equation << " at " << x.re << " " << x.im;
    };
    for (int direction = 0; direction < 8; ++direction) {
      const double angle = direction * 0.7853981633974483 + (direction % 3) * 0.1;
      const double cosine = direction % 2 == 0 ? std::cos(angle) : std::round(std::cos(angle));
      const double sine = direction % 2 == 0 ? std::sin(angle) : std::round(std::sin(angle));
      for (int k = -644; k <= 616; ++k) {
        const double size = std::pow(10.0, k * 0.5);
        look({size * cosine, size * sine});
      }
      for (int k = -40; k <= 40; ++k) {
        const double size = edge * (1.0 + k * 1e-4);
        look({size * cosine, size * sine});
      }
    }
    for (const double s : sizes) {
      look({s, 0});
      look({0, s});
      look({s, s});
    }
    for (const Complex x : {Complex{kInf, 0}, Complex{-kInf, 0}, Complex{0, kInf}, Complex{kInf, kInf},
                            Complex{kInf, 1}, Complex{1, -kInf}, Complex{0, 0}})
      look(x);
    EXPECT_GT(looked, 10000) << r.equation;
    // The points past the edge were looked at, where there is one.
    EXPECT_EQ(belowNormal > 0, r.belowNormal) << r.equation;
  }
}

// Values that the noise of the evaluation once passed, judged no roots at 50
// digits, each beside a true root of the same equation that must still hold.
TEST(IsRoot, RefusesLimitsAtACutAndMissesThatNoNewtonStepLocates) {
  struct Row {
    const char* equation;
    bool hasRefused;
    Complex refused;
    bool hasRoot;
    Complex root;  // within the steps' precision of a root
  };
  const Row rows[] = {
      // sqr takes no value -5; below its cut it comes within rounding of it.
      {"5=-sqr(662^x)", true, {0.4955726285780489, -0.9673484868430716}, false, {}},
      // htn(6x) is 1 - 4e-183i, within rounding of the cut of the power's
      // logarithm: exp(2*pi*i*x) below it, 1 on it.
      {"htn(x*6)^x=x", true, {34.99742690740413, -0.5658603181652052}, true, {0.9999877099894311, 0}},
      // atn of 1e-61 is pi below the cut of its logarithm, 0 on it.
      {"3-hcs(x)*x-494=-atn(x^x)", true, {-2.5055635147343125, 80.14145325445223}, false, {}},
      // A slope of 1e15: the miss of 4.95 is within four bounds, but left
      // minus right never falls below 4.15 there.
      {"x=cos(603^x)^4", true, {5.1499999999999915, 0}, true, {0.02401476887162041, 0}},
      // 1 + 354^tan(x) is never below 1 on the real line.
      {"x^-ahc(1^x)+354^tan(x+0*sqr(10)^x)+(x)=x", true, {-180143985094796.12, 0}, false, {}},
      {"x^-ahc(1^x)+354^tan(x+0*sqr(10)^x)+(x)=x", true, {-70368744355784.3, 0}, false, {}},
      // (-1)^1e18 turns by pi*1e18: nothing is known of its phase.
      {"x=x*x^1e18-x-9", true, {-1, 0}, false, {}},
      // A root on the cut that the side above leads up to: 7*x^x is e^-1.
      {"x*-log(7*x^x)=x", false, {}, true, {-0.38159707895298406, 1.5271518925949243}},
  };
  auto st = std::make_unique<WorkingState>();
  auto program = std::make_unique<EquationProgram>();
  for (const Row& r : rows) {
    ASSERT_TRUE(CompileEquation(*st, r.equation, *program)) << r.equation;
    if (r.hasRefused) {
      EXPECT_FALSE(IsRoot(*program, EvaluateEquation(*program, r.refused), r.refused)) << r.equation;
      EXPECT_EQ(JudgeValue(*program, r.refused).verdict, CheckVerdict::kFails) << r.equation;
    }
    if (r.hasRoot) {
      const SolutionCheck check = JudgeValue(*program, r.root);
      EXPECT_EQ(check.verdict, CheckVerdict::kHolds) << r.equation;
      EXPECT_TRUE(IsRoot(*program, EvaluateEquation(*program, check.root), check.root)) << r.equation;
    }
  }
}

// Where the miss is exactly 0 but IsRoot refuses the point, Newton's step is
// 0: the check ends there with the value refused, and the search from there
// and from the starts that creep towards that limit finds nothing.
TEST(JudgeValue, RefusesAnExactZeroMissThatIsNoRoot) {
  auto st = std::make_unique<WorkingState>();
  auto program = std::make_unique<EquationProgram>();
  ASSERT_TRUE(CompileEquation(*st, "asn(x)=2", *program));
  const Complex limit{0.9092974268256816, 3.7589231500147621e-18};
  const EquationValue v = EvaluateEquation(*program, limit);
  ASSERT_EQ(v.undefined, Undefined::kNone);
  EXPECT_EQ(v.difference.re, 0.0);
  EXPECT_EQ(v.difference.im, 0.0);
  EXPECT_FALSE(IsRoot(*program, v, limit));
  EXPECT_EQ(JudgeValue(*program, limit).verdict, CheckVerdict::kFails);
  const Complex starts[] = {limit, {0, 0}, {2, 0}, {-1, -1}};
  Complex root{7, 7};
  EXPECT_FALSE(SearchSolution(*program, starts, 4, root));
  EXPECT_EQ(root.re, 7.0);
}

// On the cut the values are the upper side's: an argument within its rounding
// below it is taken onto it, one that is real in exact arithmetic is not moved.
TEST(EvaluateEquationOnCut, TakesArgumentsWithinRoundingOfTheCutOntoIt) {
  auto st = std::make_unique<WorkingState>();
  auto program = std::make_unique<EquationProgram>();
  ASSERT_TRUE(CompileEquation(*st, "5=-sqr(662^x)", *program));
  const Complex x{0.4955726285780489, -0.9673484868430716};
  const EquationValue below = EvaluateEquation(*program, x);
  const EquationValue on = EvaluateEquationOnCut(*program, x);
  EXPECT_LT(std::hypot(below.difference.re, below.difference.im), 1e-12);
  EXPECT_TRUE(on.snapped);
  EXPECT_NEAR(on.difference.re, 10.0, 1e-9);
  // sqr(x+1) at 3: the argument 4 lies on the cut, as it does in truth.
  ASSERT_TRUE(CompileEquation(*st, "sqr(x+1)=2", *program));
  const EquationValue real = EvaluateEquationOnCut(*program, {3, 0});
  EXPECT_FALSE(real.snapped);
  EXPECT_EQ(real.difference.re, 0.0);
  EXPECT_TRUE(IsRoot(*program, real, {3, 0}));
}

}  // namespace
}  // namespace engine
