// SPDX-License-Identifier: MIT
// The printer: number formats, forms of complex slots with their brackets, and the line limit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/printer.h"
#include "engine/values.h"

namespace engine {
namespace {

TEST(FormatReal, SixSignificantDigits) {
  struct Case {
    double v;
    const char* text;
  };
  const Case cases[] = {
      {2, "2"},
      {0.5, "0.5"},
      {-3.25, "-3.25"},
      {100, "100"},
      {1.0 / 3, "0.333333"},
      {2.0 / 3, "0.666667"},
      {3.14159265, "3.14159"},
      {123456.7, "123457"},
      {999999.5, "1000000"},
      {1e6, "1e6"},
      {1234567, "1.23457e6"},
      {-1234567, "-1.23457e6"},
      {1e18, "1e18"},
      {0.00001, "0.00001"},
      {0.0000012345, "0.0000012345"},
      {1e-6, "1e-6"},
      {-1e-6, "-1e-6"},
      {1.000001e-6, "0.000001"},
      {2.5e-7, "2.5e-7"},
      {-2.5e-7, "-2.5e-7"},
      {1e-18, "1e-18"},
      {-0.001, "-0.001"},
      {1, "1"},
      {10, "10"},
      {-999999, "-999999"},
      {5.10432e-7, "5.10432e-7"},
      {1.5e10, "1.5e10"},
      {0.1, "0.1"},
  };
  for (const Case& c : cases) {
    char text[kNumberTextRoom];
    FormatReal(c.v, text);
    EXPECT_STREQ(text, c.text) << c.v;
  }
}

// A working state whose main tables hold the constants plus the values given.
struct Printer {
  WorkingState& st;
  char out[4096];

  Printer() : st(Fresh()) {
    out[0] = 0;
    st.out = OutputText{out, sizeof out, 0, false};
  }
  static WorkingState& Fresh() {
    static WorkingState state;
    state = WorkingState{};
    WriteConstantSlots(state.main);
    return state;
  }
  void Slot(int slot, double re, double im) {
    st.main.re[slot - 0x80] = re;
    st.main.im[slot - 0x80] = im;
  }
  std::string Print(const std::string& pieces) {
    std::memcpy(st.Pieces(), pieces.c_str(), pieces.size() + 1);
    EXPECT_TRUE(ComputeLevels(st.Pieces(), st.Levels()));
    out[0] = 0;
    st.out.length = 0;
    PrintEquation(st, st.Pieces(), st.Levels(), st.main);
    return out;
  }
};

TEST(PrintEquation, FormsAndBrackets) {
  struct Case {
    double re, im;
    const char* pieces;  // \x8B stands for the value
    const char* line;
  };
  const Case cases[] = {
      {2, 3, "x=\x8B", "x=2+3*sqr(-1)"},
      {2, 3, "x=a*\x8B", "x=a*(2+3*sqr(-1))"},
      {2, 3, "x=\x8B+a", "x=2+3*sqr(-1)+a"},
      {2, 3, "x=a+\x8B", "x=a+(2+3*sqr(-1))"},
      {2, -3, "x=\x8B^a", "x=(2-3*sqr(-1))^a"},
      {2, -3, "x=\x8B", "x=2-3*sqr(-1)"},
      {0, 1, "x=\x8B", "x=1*sqr(-1)"},
      {0, 1, "x=\x8B^a", "x=(1*sqr(-1))^a"},
      {0, 1, "x=a*\x8B", "x=a*(1*sqr(-1))"},
      {0, 1, "x=a^-\x8B", "x=a^-(1*sqr(-1))"},
      {0, 1, "x=\x8B*a", "x=1*sqr(-1)*a"},
      {0, -2, "x=1+\x8B", "x=1+-2*sqr(-1)"},
      {-2, 0, "x=\x8B^a", "x=(-2)^a"},
      {-2, 0, "x=\x8B", "x=-2"},
      {-2, 0, "x=a*\x8B", "x=a*-2"},
      {-2, 0, "x=a^\x8B^b", "x=a^-2^b"},
      {-2, 0, "x=a*\x8B^b", "x=a*(-2)^b"},
      {-2.5, 0, "(\x8B)^x=a", "(-2.5)^x=a"},
      {1e-6, 0, "x=\x8B", "x=1e-6"},
      {1.000001e-6, 0, "x=\x8B", "x=0.000001"},
      {0, 0, "x=\x8B^a", "x=0^a"},
  };
  for (const Case& c : cases) {
    Printer p;
    p.Slot(0x8B, c.re, c.im);
    EXPECT_EQ(p.Print(c.pieces), std::string(c.line) + "\r\n") << c.line;
  }
}

TEST(PrintEquation, PiecesAsText) {
  Printer p;
  EXPECT_EQ(p.Print("x=\x82"), "x=2\r\n");
  EXPECT_EQ(p.Print("|(x)=\x80"), "sin(x)=0\r\n");
  EXPECT_EQ(p.Print("!(#($(&(,(:(;(<(>(@([(]({(|(}(~(x))))))))))))))))=\x86"),
            "acs(ahc(ahs(aht(asn(atn(cos(exp(hcs(hsn(htn(lgt(log(sin(sqr(tan(x))))))))))))))))="
            "2.71828\r\n");
  EXPECT_EQ(p.Print("x=\x87-\x88*\x89/\x8A"), "x=7.38906-1.64872*-1/-2\r\n");
}

TEST(PrintEquation, TwoHundredFiftyFifthLineIsRefused) {
  Printer p;
  std::memcpy(p.st.Pieces(), "x=\x82", 4);
  ASSERT_TRUE(ComputeLevels(p.st.Pieces(), p.st.Levels()));
  for (int line = 1; line <= 254; ++line) {
    p.st.out.length = 0;
    ASSERT_TRUE(PrintEquation(p.st, p.st.Pieces(), p.st.Levels(), p.st.main)) << line;
  }
  p.st.out.length = 0;
  EXPECT_FALSE(PrintEquation(p.st, p.st.Pieces(), p.st.Levels(), p.st.main));
  EXPECT_STREQ(p.out, "x=2\r\n");  // appended in full all the same
  EXPECT_FALSE(PrintEquation(p.st, p.st.Pieces(), p.st.Levels(), p.st.main));
}

TEST(PrintEquation, StopsAtTheOutputCapacity) {
  Printer p;
  p.st.out.capacity = 8;
  p.out[0] = 'a';
  p.out[1] = 0;
  p.st.out.length = 1;
  std::memset(p.out + 8, '#', 16);
  std::memcpy(p.st.Pieces(), "x=\x8B+\x8B", 6);
  p.Slot(0x8B, 1234, 0);
  ASSERT_TRUE(ComputeLevels(p.st.Pieces(), p.st.Levels()));
  PrintEquation(p.st, p.st.Pieces(), p.st.Levels(), p.st.main);
  EXPECT_STREQ(p.out, "ax=1234");
  EXPECT_TRUE(p.st.out.full);
  EXPECT_EQ(p.out[8], '#');
}

}  // namespace
}  // namespace engine
