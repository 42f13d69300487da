// SPDX-License-Identifier: MIT
// The printer: number formats, forms of complex slots with their brackets, and the line limit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

// The number format step by step as the engine describes it, on the text of
// "%.5e": 'E' to 'e', the exponent without '+' and leading zeros, for a
// positional number six zeros on each side and the point moved by the
// exponent, leading zeros gone, trailing zeros of the fraction gone. The
// engine's one-pass formatting must give the same text for every double.
std::string FormatBySteps(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.5e", v);  // the test runs in the C locale
  std::string t = buf;
  if (std::size_t e = t.find('E'); e != std::string::npos) t[e] = 'e';
  if (std::size_t e = t.find('e'); e != std::string::npos) {
    std::size_t from = e + 1;
    if (t[from] == '-') ++from;
    std::size_t to = from;
    while ((t[to] == '+' || t[to] == '0') && to + 1 < t.size()) ++to;
    t.erase(from, to - from);
  }
  if ((v > -1e6 && v < -1e-6) || (v > 1e-6 && v < 1e6)) {
    t.insert(t[0] == '-' ? 1 : 0, "000000");
    t.insert(t.find('e'), "000000");
    const std::size_t e = t.find('e');
    const int n = std::stoi(t.substr(e + 1));
    t.erase(e);
    const std::size_t point = t.find('.');
    t.erase(point, 1);
    t.insert(static_cast<std::size_t>(static_cast<int>(point) + n), ".");
  }
  const std::size_t start = t[0] == '-' ? 1 : 0;
  while (t[start] == '0' && start + 1 < t.size() && t[start + 1] != '.') t.erase(start, 1);
  std::size_t f = t.find('e');
  if (f == std::string::npos) f = t.size();
  if (const std::size_t point = t.find('.'); point != std::string::npos && point < f) {
    std::size_t zeros = f;
    while (zeros > 0 && t[zeros - 1] == '0') --zeros;
    t.erase(zeros, f - zeros);
    if (zeros > 0 && t[zeros - 1] == '.') t.erase(zeros - 1, 1);
  }
  return t;
}

TEST(FormatReal, SameTextAsTheStepByStepFormat) {
  std::vector<double> values = {0.0, -0.0, 1e-6, -1e-6, 1e6, -1e6, 999999.5, 999999.49999, 9.999995e-7,
                                9.999994e-7, 1.0000005e-6, 1e18, 1e-18, 5e-324, 1.7976931348623157e308,
                                0.1, 0.5, 1.5, 12345.65, 0.000123455};
  // Every power of ten around the range, and values just beside them.
  for (int e = -30; e <= 30; ++e) {
    const double p = std::pow(10.0, e);
    for (const double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), 9.999995 * p, 9.999994 * p})
      values.insert(values.end(), {v, -v});
  }
  // Random bit patterns over all magnitudes, and random values of the range
  // the engine stores.
  std::uint64_t z = 12345;
  auto next = [&z] {
    z += 0x9E3779B97F4A7C15ull;
    std::uint64_t r = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    r = (r ^ (r >> 27)) * 0x94D049BB133111EBull;
    return r ^ (r >> 31);
  };
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t bits = next();
    double v = 0.0;
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v)) values.push_back(v);
    values.push_back((static_cast<double>(next() % 2000000001) - 1e9) * std::pow(10.0, static_cast<int>(next() % 37) - 18) / 1e3);
  }
  // Halfway between two six-digit texts, and a few steps of the last bit to
  // either side, in every decade of the positional range: the values whose
  // six digits are hardest to round.
  for (int i = 0; i < 20000; ++i) {
    const double halfway = (static_cast<double>(100000 + next() % 900000) + 0.5) *
                           std::pow(10.0, static_cast<int>(next() % 12) - 11);
    double below = halfway;
    double above = halfway;
    for (int step = 0; step < 3; ++step) {
      values.insert(values.end(), {below, above, -below, -above});
      below = std::nextafter(below, 0.0);
      above = std::nextafter(above, 1e300);
    }
  }
  int wrong = 0;
  for (const double v : values) {
    char text[kNumberTextRoom];
    const int length = FormatReal(v, text);
    const std::string want = FormatBySteps(v);
    EXPECT_EQ(length, static_cast<int>(std::strlen(text)));
    if (want != text && ++wrong <= 10) ADD_FAILURE() << std::hexfloat << v << ": " << text << ", not " << want;
  }
  EXPECT_EQ(wrong, 0);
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
