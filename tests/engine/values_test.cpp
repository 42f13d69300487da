// SPDX-License-Identifier: MIT
// Complex arithmetic with zero flushing, and the value store's slots.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/complex.h"
#include "engine/values.h"

namespace engine {
namespace {

const double kPi = 4.0 * std::atan(1.0);

// Exact comparisons on purpose: the flushing exists to produce exact zeros.
TEST(Complex, OperationsFlushToExactZero) {
  struct Case {
    const char* name;
    Complex z;
    void (*op)(Complex&);
    Complex want;
  };
  const Case cases[] = {
      {"add 1 + -1.00000005", {1, 0}, [](Complex& z) { ComplexAdd(z, -1.00000005, 0); }, {0, 0}},
      {"add (1+2i) + (3-2i)", {1, 2}, [](Complex& z) { ComplexAdd(z, 3, -2); }, {4, 0}},
      {"mul (1+i)(1-i)", {1, 1}, [](Complex& z) { ComplexMul(z, 1, -1); }, {2, 0}},
      {"mul (2+3i)(4+5i)", {2, 3}, [](Complex& z) { ComplexMul(z, 4, 5); }, {-7, 22}},
      {"mul i*i", {0, 1}, [](Complex& z) { ComplexMul(z, 0, 1); }, {-1, 0}},
      {"sqrt -4", {-4, 0}, [](Complex& z) { ComplexSqrt(z); }, {0, 2}},
      {"sqrt 3+4i", {3, 4}, [](Complex& z) { ComplexSqrt(z); }, {2, 1}},
      {"sqrt 3-4i", {3, -4}, [](Complex& z) { ComplexSqrt(z); }, {-2, 1}},
      {"sqrt 9", {9, 0}, [](Complex& z) { ComplexSqrt(z); }, {3, 0}},
      {"sqrt 0", {0, 0}, [](Complex& z) { ComplexSqrt(z); }, {0, 0}},
      {"log -1", {-1, 0}, [](Complex& z) { ComplexLog(z); }, {0, kPi}},
      {"log -i", {0, -1}, [](Complex& z) { ComplexLog(z); }, {0, std::atan(1.0) * 6}},
      {"log i", {0, 1}, [](Complex& z) { ComplexLog(z); }, {0, std::atan(1.0) * 2}},
      {"log 1-i", {1, -1}, [](Complex& z) { ComplexLog(z); },
       {std::log(2.0) * 0.5, std::atan(-1.0) + std::atan(1.0) * 8}},
      {"exp -50", {-50, 3}, [](Complex& z) { ComplexExp(z); }, {0, 0}},
      {"exp pi*i", {0, kPi}, [](Complex& z) { ComplexExp(z); }, {-1, 0}},
      {"exp 1", {1, 0}, [](Complex& z) { ComplexExp(z); }, {std::exp(1.0), 0}},
      // Beyond 10^7 the cosine and sine are flushed against their own scale, not
      // the argument's, which would erase every value there; small ones keep theirs.
      {"exp 1e18*i", {0, 1e18}, [](Complex& z) { ComplexExp(z); }, {std::cos(1e18), std::sin(1e18)}},
      {"exp -3.38844e7*i", {0, -3.38844e7}, [](Complex& z) { ComplexExp(z); },
       {std::cos(-3.38844e7), std::sin(-3.38844e7)}},
      {"exp 1e-8*i", {0, 1e-8}, [](Complex& z) { ComplexExp(z); }, {std::cos(1e-8), std::sin(1e-8)}},
      {"recip 2i", {0, 2}, [](Complex& z) { ComplexRecip(z); }, {0, -0.5}},
      {"recip 1+i", {1, 1}, [](Complex& z) { ComplexRecip(z); }, {0.5, -0.5}},
  };
  for (const Case& c : cases) {
    Complex z = c.z;
    c.op(z);
    EXPECT_EQ(z.re, c.want.re) << c.name;
    EXPECT_EQ(z.im, c.want.im) << c.name;
  }
}

TEST(Complex, RefusalsLeaveTheArgumentUnchanged) {
  Complex z{0, 0};
  EXPECT_FALSE(ComplexRecip(z));
  EXPECT_FALSE(ComplexLog(z));
  EXPECT_EQ(z.re, 0.0);
  EXPECT_EQ(z.im, 0.0);
  // e^42 is beyond 10^18; e^41 is not.
  z = {42, 1};
  EXPECT_FALSE(ComplexExp(z));
  EXPECT_EQ(z.re, 42.0);
  EXPECT_EQ(z.im, 1.0);
  z = {41, 0};
  EXPECT_TRUE(ComplexExp(z));
  EXPECT_EQ(z.re, std::exp(41.0));
}

// A piece string with its leading zero byte, and the value tables behind it.
struct Store {
  Piece buf[1 + kPieceRoom + 1] = {};
  ValueTables t{};
  Piece* s = buf + 1;

  Store() { WriteConstantSlots(t); }
  void Set(const std::string& pieces) {
    std::memset(buf, 0, sizeof buf);
    std::memcpy(s, pieces.data(), pieces.size());
  }
  void SetSlot(int slot, double re, double im) {
    t.re[slot - 0x80] = re;
    t.im[slot - 0x80] = im;
  }
};

TEST(StoreValue, ConstantsFlushingAndLimits) {
  struct Case {
    double re, im;
    bool ok;
    int slot;  // the piece written, or the untouched '?' on failure
  };
  const Case cases[] = {
      {2.0, 0, true, 0x82},        {0, 0, true, 0x80},         {-1.0, 0, true, 0x89},
      {-2.0, 0, true, 0x8A},       {2.00000001, 0, true, 0x82}, {1e-19, 0, true, 0x80},
      {std::exp(1.0), 0, true, 0x86}, {0.5, 0, true, 0x85},  {10, 1e-19, true, 0x83},
      {4, 1e-8, true, 0x84},       {1e18, 0, true, 0x8B},       {-1e18, 0, true, 0x8B},
      {3, 0, true, 0x8B},          {2e18, 0, false, '?'},       {1, -2e18, false, '?'},
      {-2e18, 0, false, '?'},      {INFINITY, 0, false, '?'},   {NAN, 0, false, '?'},
      {0, NAN, false, '?'},        {-0.0, 0, true, 0x80},       {-0.0, -0.0, true, 0x80},
      {-1e-19, -0.0, true, 0x80},  {-1e-19, 1e-19, true, 0x80}, {INFINITY, 1, false, '?'},
      {2.0005, 0, true, 0x8B},     {-2.0000001, 0, true, 0x8A}, {-1.9999999, 0, true, 0x8A},
  };
  for (const Case& c : cases) {
    Store st;
    st.Set("x=?");
    EXPECT_EQ(StoreValue(st.s, 2, st.t, c.re, c.im), c.ok) << c.re << " " << c.im;
    EXPECT_EQ(st.s[2], c.slot) << c.re << " " << c.im;
  }
}

TEST(StoreValue, FlushedPartsAndStoredValue) {
  Store st;
  st.Set("x=?");
  // The real part is negligible against the imaginary one: a pure imaginary 1.
  ASSERT_TRUE(StoreValue(st.s, 2, st.t, 1e-8, 1));
  EXPECT_EQ(st.s[2], 0x8B);
  EXPECT_EQ(st.t.re[0x0B], 0.0);
  EXPECT_EQ(st.t.im[0x0B], 1.0);
}

// Parts that are flushed are stored as positive zeros, whatever their sign.
TEST(StoreValue, FlushedPartsArePositiveZeros) {
  for (const double im : {0.0, -0.0, 1e-19, -1e-19}) {
    Store st;
    st.Set("x=?");
    ASSERT_TRUE(StoreValue(st.s, 2, st.t, -3.0, im)) << im;
    ASSERT_EQ(st.s[2], 0x8B) << im;
    EXPECT_EQ(st.t.re[0x0B], -3.0) << im;
    EXPECT_EQ(st.t.im[0x0B], 0.0) << im;
    EXPECT_FALSE(std::signbit(st.t.im[0x0B])) << im;
  }
}

TEST(StoreValue, ReusesLiveSlotsAndCompactsHoles) {
  Store st;
  // 3 is live in slot 0x8B, so a second 3 reuses it.
  st.Set("\x8B*x=?");
  st.SetSlot(0x8B, 3, 0);
  ASSERT_TRUE(StoreValue(st.s, 4, st.t, 3.0000001 - 1e-8, 0));
  EXPECT_EQ(st.s[4], 0x8B);

  // 0x8B was removed from the string: 0x8D moves down into the gap and the
  // new value takes the first free slot behind the live ones.
  st.Set("\x8C*x=\x8D+?");
  st.SetSlot(0x8B, 7, 0);
  st.SetSlot(0x8C, 5, 0);
  st.SetSlot(0x8D, 6, 1);
  ASSERT_TRUE(StoreValue(st.s, 6, st.t, 9, 0));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(st.s)), "\x8C*x=\x8B+\x8D");
  EXPECT_EQ(st.t.re[0x0B], 6.0);
  EXPECT_EQ(st.t.im[0x0B], 1.0);
  EXPECT_EQ(st.t.re[0x0C], 5.0);
  EXPECT_EQ(st.t.re[0x0D], 9.0);

  // A stale value beyond the live slots is never reused as an equal value.
  st.Set("x=\x8B+?");
  st.SetSlot(0x8B, 5, 0);
  st.SetSlot(0x8C, 8, 0);
  st.SetSlot(0x8D, 11, 0);
  ASSERT_TRUE(StoreValue(st.s, 4, st.t, 11, 0));
  EXPECT_EQ(st.s[4], 0x8C);
  EXPECT_EQ(st.t.re[0x0C], 11.0);
}

// The live slots are compared in two ways, the first sixteen at once and the rest one by
// one: around that border, the last live slot is found and a stale one behind it is not.
TEST(StoreValue, LiveSlotsAroundTheFirstSixteen) {
  for (int live = 14; live <= 18; ++live) {
    Store st;
    std::string pieces = "x=";
    for (int slot = 0x8B; slot < 0x80 + live; ++slot) {
      pieces += static_cast<char>(slot);
      pieces += '+';
      st.SetSlot(slot, 100 + slot, 0);
    }
    pieces += '?';
    st.SetSlot(0x80 + live + 1, 7, 0);  // stale: no piece holds it
    st.Set(pieces);
    const int pos = static_cast<int>(pieces.size()) - 1;
    const int last = 0x80 + live - 1;
    ASSERT_TRUE(StoreValue(st.s, pos, st.t, (100 + last) * (1 + 1e-9), 0)) << live;
    EXPECT_EQ(st.s[pos], last) << live;
    ASSERT_TRUE(StoreValue(st.s, pos, st.t, 7, 0)) << live;
    EXPECT_EQ(st.s[pos], 0x80 + live) << live;  // the first free slot, written anew
  }
}

TEST(StoreValue, RenumbersEvenWhenRefusing) {
  Store st;
  st.Set("x=\x90+?");
  st.SetSlot(0x90, 42, 0);
  EXPECT_FALSE(StoreValue(st.s, 4, st.t, 5e18, 0));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(st.s)), "x=\x8B+?");
  EXPECT_EQ(st.t.re[0x0B], 42.0);
}

TEST(StoreValue, AllVariableSlotsLive) {
  Store st;
  std::string pieces = "x=";
  for (int slot = 0x8B; slot <= 0xFF; ++slot) {
    pieces += static_cast<char>(slot);
    pieces += '+';
    st.SetSlot(slot, 100 + slot, 0);
  }
  pieces += '?';
  st.Set(pieces);
  const int pos = static_cast<int>(pieces.size()) - 1;
  // A 118th distinct value has no slot; a value already live still has one.
  EXPECT_FALSE(StoreValue(st.s, pos, st.t, 1, 1));
  EXPECT_EQ(st.s[pos], '?');
  ASSERT_TRUE(StoreValue(st.s, pos, st.t, 100 + 0xC0, 0));
  EXPECT_EQ(st.s[pos], 0xC0);
  EXPECT_TRUE(StoreValue(st.s, pos, st.t, -2, 0));
  EXPECT_EQ(st.s[pos], 0x8A);
}

}  // namespace
}  // namespace engine
