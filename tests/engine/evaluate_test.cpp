// SPDX-License-Identifier: MIT
// The numeric evaluation step: neutral elements, sign folding, number folding,
// the sixteen functions and the arithmetic errors.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/complex.h"
#include "engine/evaluate.h"
#include "engine/passes.h"
#include "engine/values.h"
#include "tests/engine/test_helpers.h"

namespace engine {
namespace {

const double kPi = 4.0 * std::atan(1.0);

std::string Fn(Piece code) { return std::string(1, static_cast<char>(code)); }

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", v);
  return text;
}

// A piece string with each slot as its value (a negative or complex value in
// brackets, so that x+(-2) shows).
std::string Show(const Piece* s, const ValueTables& t) {
  return engine_test::ShowPieces(reinterpret_cast<const char*>(s), [&t](Piece p) {
    const double re = t.re[p - kFirstSlot];
    const double im = t.im[p - kFirstSlot];
    if (im == 0.0) return re < 0.0 ? "(" + Number(re) + ")" : Number(re);
    if (re == 0.0) return "(" + Number(im) + "i)";
    return "(" + Number(re) + (im < 0.0 ? "" : "+") + Number(im) + "i)";
  });
}

class Evaluate : public ::testing::Test {
 protected:
  std::unique_ptr<WorkingState> st = std::make_unique<WorkingState>();

  Piece* S() { return st->Pieces(); }
  Piece* L() { return st->Levels(); }
  std::string Text() { return Show(S(), st->main); }

  // Each '?' of the template becomes the next value, placed with StoreValue.
  void Build(const std::string& templ, const std::vector<Complex>& values) {
    std::memset(st->pieceBuf, 0, sizeof st->pieceBuf);
    std::memset(&st->main, 0, sizeof st->main);
    WriteConstantSlots(st->main);
    ASSERT_LE(templ.size(), static_cast<std::size_t>(kPieceRoom));
    std::memcpy(S(), templ.data(), templ.size());
    std::size_t next = 0;
    for (int i = 0; S()[i] != 0; ++i) {
      if (S()[i] != '?') continue;
      ASSERT_LT(next, values.size()) << templ;
      ASSERT_TRUE(StoreValue(S(), i, st->main, values[next].re, values[next].im));
      ++next;
    }
    ASSERT_EQ(next, values.size()) << templ;
    Relevel();
  }
  void Relevel() { ASSERT_TRUE(ComputeLevels(S(), L())) << Text(); }
  int Step() { return EvaluateStep(*st, S(), L(), st->main); }

  // Tidies and evaluates until evaluation changes nothing, as a solve does;
  // the result is the last evaluation's code.
  int Settle() {
    for (int rounds = 0; rounds < 200; ++rounds) {
      while (TidyStep(*st, S(), L())) Relevel();
      const int code = Step();
      if (code != kEvalChanged) return code;
      Relevel();
    }
    ADD_FAILURE() << "evaluation did not settle: " << Text();
    return -1;
  }

  // The value of the single number that the right side settled into.
  Complex RightSide() {
    const int eq = FindChar(S(), '=');
    EXPECT_GE(eq, 0);
    const Piece p = S()[eq + 1];
    EXPECT_TRUE(IsNumberSlot(p) && S()[eq + 2] == 0) << Text();
    if (!IsNumberSlot(p)) return {NAN, NAN};
    return {st->main.re[p - kFirstSlot], st->main.im[p - kFirstSlot]};
  }
};

// Close within the engine's relative tolerance, exactly when the reference is 0.
void ExpectNear(const Complex& got, const Complex& want, const std::string& what) {
  auto close = [](double a, double b) {
    if (b == 0.0) return a == 0.0;
    return std::fabs(a - b) <= 2e-7 * std::fabs(b) + 1e-12;
  };
  EXPECT_TRUE(close(got.re, want.re) && close(got.im, want.im))
      << what << ": got " << got.re << " + " << got.im << "i, want " << want.re << " + " << want.im
      << "i";
}

TEST_F(Evaluate, StepByStep) {
  struct Case {
    std::string templ;
    std::vector<Complex> values;
    std::vector<std::string> steps;  // the string after each changing call
    int last;                        // the code of the call after them
  };
  const std::string sqr = Fn(fn::kSqr), lg = Fn(fn::kLog), lgt = Fn(fn::kLgt),
                    ex = Fn(fn::kExp), sn = Fn(fn::kSin);
  const Case cases[] = {
      // Zero: neutral in a sum, absorbing in a product, and powers.
      {"x-\x80=?", {{3, 0}}, {"x+0=3", "x=3"}, kEvalNoChange},
      {"x=\x80+a", {}, {"x=+a"}, kEvalNoChange},
      {"x=a+\x80-b", {}, {"x=a-b"}, kEvalNoChange},
      {"x=\x80*a*b+c", {}, {"x=0+c", "x=+c"}, kEvalNoChange},
      {"x=a*b*\x80+c", {}, {"x=0+c", "x=+c"}, kEvalNoChange},
      {"x=?^\x80", {{3, 0}}, {"x=1"}, kEvalNoChange},
      {"x=a^b^\x80", {}, {"x=1"}, kEvalNoChange},
      {"x=a^\x80^b", {}, {"x=1^b", "x=1"}, kEvalNoChange},
      {"x=\x80^x", {}, {"x=0"}, kEvalNoChange},
      {"x=\x80^-\x82", {}, {"x=0"}, kEvalNoChange},
      {"x=\x80/?", {{3, 0}}, {"x=0"}, kEvalNoChange},
      {"x=\x80/\x80", {}, {"x=0"}, kEvalNoChange},
      {"x=a*-\x80", {}, {"x=a*+0"}, kEvalNoChange},
      // One.
      {"x=\x81*a", {}, {"x=a"}, kEvalNoChange},
      {"x=a*\x81", {}, {"x=a"}, kEvalNoChange},
      {"x=a/\x81*b", {}, {"x=a*b"}, kEvalNoChange},
      {"x=\x81^a", {}, {"x=1"}, kEvalNoChange},
      {"x=a^\x81", {}, {"x=a"}, kEvalNoChange},
      {"x=\x81/a", {}, {}, kEvalNoChange},
      // Signs.
      {"x+?*y=b", {{-3, 0}}, {"x-3*y=b"}, kEvalNoChange},
      {"x+y*?=b", {{-3, 0}}, {"x-y*3=b"}, kEvalNoChange},
      {"x-?=b", {{0, -2}}, {"x+(2i)=b"}, kEvalNoChange},
      {"x=-?", {{4, 0}}, {"x=(-4)"}, kEvalNoChange},
      {"x=a*-?", {{4, 0}}, {"x=a*(-4)"}, kEvalNoChange},
      {"x=-?*a", {{4, 0}}, {}, kEvalNoChange},
      {"x=a-?", {{4, 0}}, {}, kEvalNoChange},
      // Sums, products and powers of two numbers.
      {"x=?-?", {{3, 0}, {5, 0}}, {"x=(-2)"}, kEvalNoChange},
      {"x+?-?=b", {{3, 0}, {5, 0}}, {"x+(-2)=b", "x-2=b"}, kEvalNoChange},
      {"x=-?-?", {{3, 0}, {5, 0}}, {"x=+(-8)", "x=-8", "x=(-8)"}, kEvalNoChange},
      {"x=-?+?", {{3, 0}, {5, 0}}, {"x=+2"}, kEvalNoChange},
      {"x=?+a+?", {{3, 0}, {5, 0}}, {"x=8+a"}, kEvalNoChange},
      {"x=?+a*?", {{3, 0}, {5, 0}}, {}, kEvalNoChange},
      {"x=?+?*a", {{3, 0}, {5, 0}}, {}, kEvalNoChange},
      {"x=(?+a)*(b+?)", {{3, 0}, {5, 0}}, {}, kEvalNoChange},
      {"x=(?+?)*?", {{3, 0}, {5, 0}, {7, 0}}, {"x=(8)*7"}, kEvalNoChange},
      {"x=?*?", {{3, 0}, {5, 0}}, {"x=15"}, kEvalNoChange},
      {"x=?/?", {{3, 0}, {4, 0}}, {"x=0.75"}, kEvalNoChange},
      {"x=a/?*?", {{3, 0}, {6, 0}}, {"x=a*2"}, kEvalNoChange},
      {"x=a/?/?", {{3, 0}, {5, 0}}, {"x=a*0.06666667"}, kEvalNoChange},
      {"x=?*a*?", {{3, 0}, {5, 0}}, {"x=15*a"}, kEvalNoChange},
      {"x=\x82^\x83", {}, {"x=1024"}, kEvalNoChange},
      {"x=\x82^x^?", {{3, 0}}, {"x=8^x"}, kEvalNoChange},
      {"x=a^\x82^?", {{3, 0}}, {"x=a^6"}, kEvalNoChange},
      {"x=?^?", {{-8, 0}, {1.0 / 3.0, 0}}, {"x=(1+1.732051i)"}, kEvalNoChange},
      // Functions of a number.
      {"x=" + sqr + "(?)", {{-4, 0}}, {"x=(2i)"}, kEvalNoChange},
      {"x=" + lg + "(\x89)", {}, {"x=(3.141593i)"}, kEvalNoChange},
      {"x=" + lgt + "(?)", {{-10, 0}}, {"x=(1+1.364376i)"}, kEvalNoChange},
      {"x=" + ex + "(?)", {{-50, 0}}, {"x=0"}, kEvalNoChange},
      {"x=" + sn + "(\x80)", {}, {"x=0"}, kEvalNoChange},
      {"x=" + sn + "(y)", {}, {}, kEvalNoChange},
      // Errors, reported before anything is edited.
      {"x=?/\x80", {{3, 0}}, {}, kEvalDivisionByZero},
      {"x=a/\x80", {}, {}, kEvalDivisionByZero},
      {"x=\x83^\x83^\x83", {}, {"x=1e+10^10"}, kEvalOverflow},
      {"x=?*?", {{1e10, 0}, {1e9, 0}}, {}, kEvalOverflow},
      {"x=" + ex + "(?)", {{50, 0}}, {}, kEvalOverflow},
      {"x=" + lg + "(\x80)", {}, {}, kEvalLogOfZero},
      {"x=" + lgt + "(\x80)", {}, {}, kEvalLgtOfZero},
      {"x=" + Fn(fn::kAtn) + "(?)", {{0, 1}}, {}, kEvalAtnPole},
      {"x=" + Fn(fn::kAtn) + "(?)", {{0, -1}}, {}, kEvalAtnPole},
      {"x=" + Fn(fn::kAht) + "(\x89)", {}, {}, kEvalAhtPole},
      {"x=" + Fn(fn::kAht) + "(\x81)", {}, {}, kEvalAhtPole},
      // A pole of the tangent (acs(0) is exactly pi/2) is beyond every bound.
      {"x=" + Fn(fn::kTan) + "(" + Fn(fn::kAcs) + "(\x80))", {}, {"x=tan(1.570796)"},
       kEvalOverflow},
  };
  for (const Case& c : cases) {
    Build(c.templ, c.values);
    const std::string start = Text();
    for (const std::string& want : c.steps) {
      ASSERT_EQ(Step(), kEvalChanged) << start << " at " << Text();
      EXPECT_EQ(Text(), want) << "from " << start;
      Relevel();
    }
    const std::string before = Text();
    EXPECT_EQ(Step(), c.last) << start << " at " << before;
    EXPECT_EQ(Text(), before) << "the last call edited " << start;
  }
}

TEST_F(Evaluate, FunctionValuesFollowTheirBranches) {
  struct Case { Piece f; Complex z; Complex want; };
  const Case cases[] = {
      // Branches of the logarithm in [0, 2*pi): not the library's principal values.
      {fn::kAsn, {-0.4, 0}, {2 * kPi - 0.41151684606748806, 0}},
      {fn::kAsn, {-1, 0}, {1.5 * kPi, 0}},
      {fn::kAtn, {-0.4, 0}, {kPi - 0.38050637711236490, 0}},
      {fn::kAhc, {0.3, 0}, {0, 5.0170816}},
      {fn::kAhc, {2, 0}, {-std::acosh(2.0), 0}},
      {fn::kAcs, {2, 0}, {0, -std::acosh(2.0)}},
      // And where they agree with the usual values.
      {fn::kAcs, {-0.4, 0}, {std::acos(-0.4), 0}},
      {fn::kAtn, {2, 0}, {std::atan(2.0), 0}},
      {fn::kAhs, {-2, 0}, {std::asinh(-2.0), 0}},
      {fn::kAht, {-0.5, 0}, {std::atanh(-0.5), 0}},
      {fn::kAsn, {0.5, 0}, {std::asin(0.5), 0}},
      {fn::kLgt, {-10, 0}, {1, kPi / std::log(10.0)}},
      {fn::kLog, {0, -1}, {0, 1.5 * kPi}},
      {fn::kSqr, {3, -4}, {-2, 1}},
      {fn::kExp, {0, kPi}, {-1, 0}},
      {fn::kExp, {-50, 0}, {0, 0}},
      // Large arguments whose logarithm's argument would cancel to 0.
      {fn::kAhs, {-3000, 0}, {std::asinh(-3000.0), 0}},
      {fn::kAhc, {3000, 0}, {-std::acosh(3000.0), 0}},
  };
  for (const Case& c : cases) {
    Build("x=" + Fn(c.f) + "(?)", {c.z});
    ASSERT_EQ(Step(), kEvalChanged) << Text();
    ExpectNear(RightSide(), c.want, Text());
  }
}

// The functions without branches agree with the library's complex functions.
TEST_F(Evaluate, FunctionValuesAtAComplexPoint) {
  using C = std::complex<double>;
  struct Case { Piece f; C (*ref)(C); };
  const Case cases[] = {
      {fn::kSin, [](C z) { return std::sin(z); }},   {fn::kCos, [](C z) { return std::cos(z); }},
      {fn::kTan, [](C z) { return std::tan(z); }},   {fn::kExp, [](C z) { return std::exp(z); }},
      {fn::kHsn, [](C z) { return std::sinh(z); }},  {fn::kHcs, [](C z) { return std::cosh(z); }},
      {fn::kHtn, [](C z) { return std::tanh(z); }},  {fn::kLog, [](C z) { return std::log(z); }},
      {fn::kLgt, [](C z) { return std::log10(z); }}, {fn::kSqr, [](C z) { return std::sqrt(z); }},
  };
  for (const C z : {C(0.3, 0.4), C(-1.2, 0.7), C(2.0, 0.0)}) {
    for (const Case& c : cases) {
      Build("x=" + Fn(c.f) + "(?)", {{z.real(), z.imag()}});
      ASSERT_EQ(Step(), kEvalChanged) << Text();
      const C want = c.ref(z);
      ExpectNear(RightSide(), {want.real(), want.imag()}, Text());
    }
  }
}

// Whatever branch an inverse function takes, the function undoes it:
// sin(asn(z)) is z, and 10^lgt(z) and sqr(z)^2 are z.
TEST_F(Evaluate, EachFunctionUndoesItsInverse) {
  struct Case { std::string open, close; };
  std::vector<Case> cases;
  const Piece pairs[][2] = {{fn::kCos, fn::kAcs}, {fn::kHcs, fn::kAhc}, {fn::kHsn, fn::kAhs},
                            {fn::kHtn, fn::kAht}, {fn::kSin, fn::kAsn}, {fn::kTan, fn::kAtn},
                            {fn::kExp, fn::kLog}};
  for (const auto& p : pairs) cases.push_back({Fn(p[0]) + "(" + Fn(p[1]) + "(", "))"});
  cases.push_back({"\x83^" + Fn(fn::kLgt) + "(", ")"});
  cases.push_back({Fn(fn::kSqr) + "(", ")^\x82"});
  for (const Complex z : {Complex{0.3, 0.2}, Complex{-0.4, 0}, Complex{-3000, 0}, Complex{3000, 0}}) {
    for (const Case& c : cases) {
      Build("x=" + c.open + "?" + c.close, {z});
      ASSERT_EQ(Settle(), kEvalNoChange) << c.open << " at " << z.re << "+" << z.im << "i";
      ExpectNear(RightSide(), z, Text());
    }
  }
}

// A new value needs a free variable slot; with all 117 live, folding reports
// the overflow code and leaves the string as it was.
TEST_F(Evaluate, NoFreeSlotIsAnOverflow) {
  for (int live : {116, 117}) {
    std::string templ = "x=?*?";
    std::vector<Complex> values = {{1000, 0}, {1001, 0}};
    while (static_cast<int>(values.size()) < live) {
      templ += "+a*?";
      values.push_back({1000.0 + static_cast<double>(values.size()), 0});
    }
    Build(templ, values);
    const std::string before = Text();
    const int code = Step();
    if (live == 117) {
      EXPECT_EQ(code, kEvalOverflow);
      EXPECT_EQ(Text(), before);
    } else {
      EXPECT_EQ(code, kEvalChanged);
      EXPECT_EQ(Text().substr(0, 10), "x=1001000+");
    }
  }
}

}  // namespace
}  // namespace engine
