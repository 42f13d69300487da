// SPDX-License-Identifier: MIT
// The engine's output does not depend on the process locale: a decimal-comma
// LC_NUMERIC gives the same bytes as the C locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/verify.h"

namespace engine {
namespace {

constexpr const char* kCommaLocale = "de_DE.UTF-8";

// Switches LC_NUMERIC for the life of the object and restores the one before.
class NumericLocale {
 public:
  explicit NumericLocale(const char* name) {
    if (const char* now = std::setlocale(LC_NUMERIC, nullptr)) m_Previous = now;
    m_Active = std::setlocale(LC_NUMERIC, name) != nullptr;
  }
  ~NumericLocale() { std::setlocale(LC_NUMERIC, m_Previous.c_str()); }
  bool Active() const { return m_Active; }

 private:
  std::string m_Previous = "C";
  bool m_Active = false;
};

struct Solved {
  int code;
  std::string output;
};

Solved SolveOnce(const char* equation) {
  auto eng = std::make_unique<CEquationEngine>();
  auto output = std::make_unique<char[]>(kOutputRoom);
  output[0] = 0;
  const int code = eng->Solve(equation, output.get(), kOutputRoom);
  return {code, output.get()};
}

// Numbers in every printed form: fractions, positional and exponent forms,
// complex values, the numeric step, and an error message with a position.
const char* const kEquations[] = {
    "x=1/4",           "sin(x)=0.5",  "x^2+1=0",     "x=2.5e-7",   "x=1234567",
    "x=0.0000012345",  "x^2-5*x+6=0", "x=sin(x)+1",  "3.5*x=-1e5", "x=(-2)^0.5*1.5",
    "x=sqr(-3-4*x)",   "x=1e19",
};

TEST(Locale, DecimalCommaNumericLocaleGivesTheSameBytesAsC) {
  Solved inC[std::size(kEquations)];
  {
    NumericLocale c("C");
    ASSERT_TRUE(c.Active());
    for (std::size_t i = 0; i < std::size(kEquations); ++i) inC[i] = SolveOnce(kEquations[i]);
  }
  EXPECT_NE(inC[0].output.find("x=0.25\r\n"), std::string::npos) << inC[0].output;

  NumericLocale comma(kCommaLocale);
  if (!comma.Active()) GTEST_SKIP() << "the locale " << kCommaLocale << " is not installed on this machine";
  // The locale must really write a comma, or this test could not fail.
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  ASSERT_STREQ(probe, "0,5") << kCommaLocale << " does not use a decimal comma here";

  for (std::size_t i = 0; i < std::size(kEquations); ++i) {
    const Solved run = SolveOnce(kEquations[i]);
    EXPECT_EQ(run.code, inC[i].code) << kEquations[i];
    EXPECT_EQ(run.output, inC[i].output) << kEquations[i];
  }

  // Reading a printed value back follows the engine's notation too.
  Complex x{};
  ASSERT_TRUE(FinalValue("x=2*x\r\nx=0.25\r\n", x));
  EXPECT_EQ(x.re, 0.25);
  EXPECT_EQ(x.im, 0.0);
}

}  // namespace
}  // namespace engine
