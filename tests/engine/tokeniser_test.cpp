// SPDX-License-Identifier: MIT
// The tokeniser: function codes, number slots and the number reader it shares with the check.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/number_syntax.h"
#include "engine/syntax.h"
#include "engine/tokeniser.h"
#include "engine/values.h"

namespace engine {
namespace {

WorkingState& FreshState() {
  static WorkingState st;
  st = WorkingState{};
  WriteConstantSlots(st.main);
  return st;
}

TEST(NumberReader, ExtentAndValue) {
  struct Case {
    const char* text;
    int last;  // index of the number's last character, -1 for no number
    double value;
  };
  const Case cases[] = {
      {"12", 1, 12},         {"1.5", 2, 1.5},     {".5", 1, 0.5},       {"5.", 1, 5},
      {"2e3", 2, 2000},      {"2E3", 2, 2000},    {"1e-5", 3, 1e-5},    {"2e)", 1, 2},
      {"2e", 1, 2},          {"2e+", 2, 2},       {"2e-)", 2, 2},       {"1.2.3", 2, 1.2},
      {".", -1, 0},          {".e5", -1, 0},      {"1e400", 4, INFINITY}, {"1e-400", 5, 0},
      {"0.1", 2, 0.1},       {"2e3x", 2, 2000},   {"007", 2, 7},        {"1e+02", 4, 100},
  };
  for (const Case& c : cases) {
    double v = -1;
    EXPECT_EQ(ReadNumber(c.text, 0, &v), c.last) << c.text;
    if (c.last >= 0) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

// Every text of digits with or without a point reads as the correctly rounded
// double of its decimal value, the one std::from_chars gives, whether it is
// short enough to be read as a whole number over a power of ten or not.
TEST(NumberReader, DigitsReadAsTheirCorrectlyRoundedValue) {
  std::uint64_t z = 20261218;
  auto next = [&z] {
    z = z * 6364136223846793005ull + 1442695040888963407ull;
    return z >> 33;
  };
  int wrong = 0;
  for (int i = 0; i < 200000; ++i) {
    const int digits = 1 + static_cast<int>(next() % 20);
    std::string text;
    for (int k = 0; k < digits; ++k) text += static_cast<char>('0' + next() % 10);
    const int point = static_cast<int>(next() % static_cast<std::uint64_t>(digits + 2));  // digits + 1: no point
    if (point <= digits) text.insert(static_cast<std::size_t>(point), 1, '.');
    double want = 0;
    std::from_chars(text.data(), text.data() + text.size(), want);
    double got = -1;
    const int last = ReadNumber(text.c_str(), 0, &got);
    if (last != static_cast<int>(text.size()) - 1 || std::memcmp(&got, &want, sizeof got) != 0) {
      if (++wrong <= 5) ADD_FAILURE() << text << " read as " << got << ", want " << want;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(Tokeniser, PiecesAndSlots) {
  struct Case {
    const char* text;
    std::string pieces;
    std::vector<double> values;  // the variable slots from 0x8B on
  };
  const Case cases[] = {
      {"2*x+3=7", "\x82*x+\x8B=\x8C", {3, 7}},
      {"3*x=3", "\x8B*x=\x8B", {3}},
      {"sin(x)=0.5", "|(x)=\x85", {}},
      {"x=10^2", "x=\x83^\x82", {}},
      {"x=0", "x=\x80", {}},
      {"x=-1", "x=-\x81", {}},
      {"x=1.00000001", "x=\x81", {}},
      {"x=e", "x=e", {}},
      {"sqr(x)+exp(x)=2", "}(x)+<(x)=\x82", {}},
      {"x=(2e)", "x=(\x82)", {}},
      {"x=2e+", "x=\x82", {}},
      {"acs(ahc(ahs(aht(x))))=atn(1)", "!(#($(&(x))))=:(\x81)", {}},
      {"asn(x)+cos(x)+hcs(x)+hsn(x)+htn(x)+lgt(x)+log(x)+tan(x)=4",
       ",(x)+;(x)+>(x)+@(x)+[(x)+](x)+{(x)+~(x)=\x84", {}},
      {"x=1.5e3+.25-7+1500", "x=\x8B+\x8C-\x8D+\x8B", {1500, 0.25, 7}},
      {"x=3+5+3+7+5+2+9", "x=\x8B+\x8C+\x8B+\x8D+\x8C+\x82+\x8E", {3, 5, 7, 9}},
      {"x=1e-400*3", "x=\x80*\x8B", {3}},
  };
  for (const Case& c : cases) {
    WorkingState& st = FreshState();
    NumbersRead numbers;
    ASSERT_EQ(CheckSyntax(st, c.text, &numbers), 0) << c.text;
    ASSERT_TRUE(Tokenise(st, numbers)) << c.text;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(st.Pieces())), c.pieces) << c.text;
    for (std::size_t k = 0; k < c.values.size(); ++k) {
      EXPECT_EQ(st.main.re[0x0B + k], c.values[k]) << c.text << " slot " << k;
      EXPECT_EQ(st.main.im[0x0B + k], 0.0) << c.text << " slot " << k;
    }
  }
}

// Values left in the tables by an earlier equation are never taken for equal
// numbers of the next one: its slots start again at 0x8B.
TEST(Tokeniser, EarlierSlotsAreOverwritten) {
  WorkingState& st = FreshState();
  NumbersRead numbers;
  ASSERT_EQ(CheckSyntax(st, "x=3+5+9", &numbers), 0);
  ASSERT_TRUE(Tokenise(st, numbers));
  ASSERT_EQ(CheckSyntax(st, "x=9+3", &numbers), 0);
  ASSERT_TRUE(Tokenise(st, numbers));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(st.Pieces())), "x=\x8B+\x8C");
  EXPECT_EQ(st.main.re[0x0B], 9.0);
  EXPECT_EQ(st.main.re[0x0C], 3.0);
}

// The numbers go from the check to the tokeniser as an argument: numbers read from another
// text are refused, not taken for this one's, and 128 numbers in 255 characters all fit.
TEST(Tokeniser, TakesTheNumbersTheCheckReadOfItsText) {
  WorkingState& st = FreshState();
  NumbersRead other;
  ASSERT_EQ(CheckSyntax(st, "x=12+3", &other), 0);
  ASSERT_EQ(CheckSyntax(st, "x=3+12", nullptr), 0);
  EXPECT_FALSE(Tokenise(st, other));  // numbers at other places
  NumbersRead none;
  ASSERT_EQ(CheckSyntax(st, "x=3", &none), 0);
  none.count = 0;
  EXPECT_FALSE(Tokenise(st, none));

  // The most numbers a text the check passes can hold: x, =, and 127 numbers between
  // operators in 255 characters.
  std::string most = "x=1";
  while (most.size() < 255) most += "+1";
  ASSERT_EQ(most.size(), 255u);
  NumbersRead numbers;
  ASSERT_EQ(CheckSyntax(st, most.c_str(), &numbers), 0);
  EXPECT_EQ(numbers.count, 127);
  ASSERT_TRUE(Tokenise(st, numbers));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(st.Pieces())).substr(0, 6), "x=\x81+\x81+");
}

}  // namespace
}  // namespace engine
