// SPDX-License-Identifier: MIT
// The engine at its limits: output buffers of every size, equations that outgrow
// the piece string, poles of tan and htn, and the inverse functions at arguments
// so large that the sum inside their logarithm cancels.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/evaluate.h"
#include "engine/values.h"

namespace engine {
namespace {

struct Outcome {
  int code;
  std::string output;
};

Outcome SolveWith(CEquationEngine& eng, const std::string& equation, std::size_t capacity,
              const std::string& before = "") {
  std::vector<char> buffer(capacity + 64, '#');
  std::memcpy(buffer.data(), before.c_str(), before.size() + 1);
  const int code = eng.Solve(equation.c_str(), buffer.data(), capacity);
  // Not one byte behind the capacity is touched.
  for (std::size_t i = capacity; i < buffer.size(); ++i)
    if (buffer[i] != '#') ADD_FAILURE() << equation << ": byte " << i << " written, capacity " << capacity;
  return {code, std::string(buffer.data(), strnlen(buffer.data(), capacity))};
}

std::string LastLine(const std::string& output) {
  const std::size_t end = output.size() >= 2 ? output.size() - 2 : 0;
  const std::size_t start = output.rfind("\r\n", end > 0 ? end - 1 : 0);
  return output.substr(start == std::string::npos ? 0 : start + 2);
}

std::string Message(int number) {
  CEquationEngine eng;
  return std::string(eng.Message(number) + 2);  // the default without its leading "%s"
}

// A buffer of any size holds the start of what a large one holds, and the
// solve gives the same result: the engine's work does not depend on where its
// output is cut.
TEST(Limits, AnOutputBufferOfAnySizeHoldsTheStartOfTheFullOutput) {
  const std::string equations[] = {
      "3*(2*x+1)=4*(x-2)",  // a long trace
      "x=cos(x)",           // the numeric step
      "x=1/0",              // lines, then an error message
      "x=*2",               // a message alone
      "(x+a)*(x+b)*(x+c)*(x+d)*(x+e)*(x+f)*(x+g)=1",  // error 25 after many long lines
  };
  CEquationEngine eng;
  for (const std::string& e : equations) {
    const Outcome full = SolveWith(eng, e, kOutputRoom);
    ASSERT_LT(full.output.size(), kOutputRoom - 1) << e;
    const std::size_t n = full.output.size();
    for (std::size_t capacity : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{17}, n / 2, n, n + 1,
                                 n + 2}) {
      const Outcome cut = SolveWith(eng, e, capacity);
      EXPECT_EQ(cut.code, full.code) << e << " into " << capacity;
      EXPECT_EQ(cut.output, full.output.substr(0, capacity - 1)) << e << " into " << capacity;
    }
    // What the buffer held before stays in front, and is cut like the rest.
    const Outcome after = SolveWith(eng, e, n, "abc");
    EXPECT_EQ(after.output, ("abc" + full.output).substr(0, n - 1)) << e;
  }
}

// An equation whose rewriting grows past 255 pieces ends with error 25 as its
// last line, whatever the growth looked like on the way.
TEST(Limits, AnEquationThatOutgrowsThePieceStringEndsWithError25) {
  const std::string equations[] = {
      "(x+a)*(x+b)*(x+c)*(x+d)*(x+e)*(x+f)*(x+g)=1",
      "(x+3)*(x+5)*(x+7)*(x+11)*(x+13)*(x+17)*(x+19)*(x+23)*(x+29)*(x+31)=a",
  };
  CEquationEngine eng;
  for (const std::string& e : equations) {
    const Outcome run = SolveWith(eng, e, kOutputRoom);
    EXPECT_EQ(run.code, 25) << e;
    EXPECT_EQ(LastLine(run.output), Message(25)) << e;
    // Every line before it is an equation the engine printed in full.
    EXPECT_EQ(run.output.rfind("ERROR"), run.output.size() - Message(25).size()) << e;
  }
}

// tan at pi/2 and htn at pi/2*i have no value: 1 + exp(2iz) is exactly 0.
// Such a pole is beyond every bound, so it is the overflow error. An argument
// within the engine's relative tolerance of 1e-7 of a pole flushes to it; one
// farther away gives a large but finite value.
TEST(Limits, PolesOfTanAndHtnAreReportedAsOverflow) {
  struct Case {
    const char* equation;
    int code;
  };
  const Case cases[] = {
      {"x=tan(acs(0))", 27},                 // acs(0) is exactly pi/2
      {"x=tan(-acs(0))", 27},
      {"x=tan(3*acs(0))", 27},
      {"x=htn(acs(0)*sqr(-1))", 27},
      {"x=htn(-acs(0)*sqr(-1))", 27},
      {"x=tan(1.5707963)", 27},
      {"x=htn(1.5707963*sqr(-1))", 27},
      {"x=tan(1.5707)", 0},
      {"x=htn(1.5707*sqr(-1))", 0},
      {"x=tan(acs(0)+sqr(-1))", 0},
  };
  CEquationEngine eng;
  for (const Case& c : cases) {
    const Outcome run = SolveWith(eng, c.equation, kOutputRoom);
    EXPECT_EQ(run.code, c.code) << c.equation << "\n" << run.output;
    if (c.code != 0) {
      EXPECT_EQ(LastLine(run.output), Message(c.code)) << c.equation;
    } else {
      EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << c.equation;
      EXPECT_EQ(LastLine(run.output).rfind("x=", 0), 0u) << c.equation;
    }
  }
}

// Close to a pole (but outside the tolerance that makes it one) the value is
// large, and it stays on its axis: tan of a real number is real, htn of an
// imaginary number is imaginary. The last lines are the solutions as printed.
TEST(Limits, TanAndHtnNearAPoleStayOnTheirAxis) {
  struct Case {
    const char* equation;
    const char* last;
  };
  const Case cases[] = {
      {"x=tan(1.5707)", "x=10381.3"},
      {"x=tan(-1.5707)", "x=-10381.3"},
      {"x=tan(1.5708)", "x=-272242"},
      {"x=htn(1.5707*sqr(-1))", "x=10381.3*sqr(-1)"},
      {"x=tan(0.5)", "x=0.546302"},
  };
  CEquationEngine eng;
  for (const Case& c : cases) {
    const Outcome run = SolveWith(eng, c.equation, kOutputRoom);
    EXPECT_EQ(run.code, 0) << c.equation << "\n" << run.output;
    EXPECT_EQ(LastLine(run.output), std::string(c.last) + "\r\n") << c.equation << "\n" << run.output;
  }
}

// For arguments of large magnitude the sum inside the logarithm of acs, ahc,
// ahs and asn would cancel to an exact zero, which once made the function 0.
// Whatever the branch, each value must still be one the function's inverse
// takes back to the argument, and its size must be the logarithm of 2|z|.
TEST(Limits, InverseFunctionsKeepTheirValueAtLargeArguments) {
  using C = std::complex<double>;
  struct Fn {
    Piece code;
    C (*inverse)(C);
  };
  const Fn fns[] = {
      {fn::kAcs, [](C w) { return std::cos(w); }},
      {fn::kAhc, [](C w) { return std::cosh(w); }},
      {fn::kAhs, [](C w) { return std::sinh(w); }},
      {fn::kAsn, [](C w) { return std::sin(w); }},
  };
  std::vector<C> args;
  for (double m : {100.0, 2000.0, 2236.0, 2237.0, 3000.0, 1e4, 1e6, 1e9, 1e13, 1e17})
    for (C unit : {C(1, 0), C(-1, 0), C(0, 1), C(0, -1), C(0.6, -0.8), C(-0.8, 0.6)}) args.push_back(m * unit);

  auto st = std::make_unique<WorkingState>();
  for (const Fn& f : fns) {
    for (const C z : args) {
      Piece* s = st->Pieces();
      std::memset(st->pieceBuf, 0, sizeof st->pieceBuf);
      WriteConstantSlots(st->main);
      const Piece templ[] = {'x', '=', f.code, '(', '?', ')', 0};
      std::memcpy(s, templ, sizeof templ);
      ASSERT_TRUE(StoreValue(s, 4, st->main, z.real(), z.imag()));
      ASSERT_TRUE(ComputeLevels(s, st->Levels()));
      ASSERT_EQ(EvaluateStep(*st, s, st->Levels(), st->main), kEvalChanged);
      ASSERT_TRUE(IsNumberSlot(s[2]) && s[3] == 0);
      const C w(st->main.re[s[2] - kFirstSlot], st->main.im[s[2] - kFirstSlot]);
      const std::string where = std::string(1, static_cast<char>(f.code)) + " at (" + std::to_string(z.real()) +
                                "," + std::to_string(z.imag()) + ")";
      EXPECT_NEAR(std::abs(f.inverse(w) - z) / std::abs(z), 0.0, 1e-6) << where;
      // |w| is dominated by log(2|z|), in the real part for ahc and ahs and
      // in the imaginary part for acs and asn.
      const double size = (f.code == fn::kAhc || f.code == fn::kAhs) ? w.real() : w.imag();
      EXPECT_NEAR(std::fabs(size), std::log(2 * std::abs(z)), 1e-3) << where;
    }
  }
}

}  // namespace
}  // namespace engine
