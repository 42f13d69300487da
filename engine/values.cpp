// SPDX-License-Identifier: MIT
// The value store: places a complex value in a number slot of a piece string.
#include "engine/values.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace engine {
namespace {

// The number slots a piece string holds, one bit per slot 0x80..0xFF.
struct SlotSet {
  std::uint64_t bits[2] = {0, 0};

  explicit SlotSet(const Piece* s) {
    // Without a branch per piece: a piece below 0x80 adds no bit.
    for (; *s; ++s) bits[(*s >> 6) & 1] |= static_cast<std::uint64_t>(*s >> 7) << (*s & 63);
  }
  bool Has(int p) const { return (bits[(p - kFirstSlot) >> 6] >> ((p - kFirstSlot) & 63) & 1) != 0; }
  void Add(int p) { bits[(p - kFirstSlot) >> 6] |= std::uint64_t{1} << ((p - kFirstSlot) & 63); }
  void Remove(int p) { bits[(p - kFirstSlot) >> 6] &= ~(std::uint64_t{1} << ((p - kFirstSlot) & 63)); }
  // The highest slot held, 0 when there is none.
  int Highest() const {
    if (bits[1] != 0) return kFirstSlot + 127 - std::countl_zero(bits[1]);
    if (bits[0] != 0) return kFirstSlot + 63 - std::countl_zero(bits[0]);
    return 0;
  }
};

void Replace(Piece* s, int from, int to) {
  for (; *s; ++s)
    if (*s == from) *s = static_cast<Piece>(to);
}

// Closes the holes among the variable slots that s uses by moving the highest
// slot into each gap, and returns the first free slot (0x100 when none is).
// A slot is live only while s contains it, so the values it leaves behind are
// free to be overwritten.
int Compact(Piece* s, ValueTables& t) {
  SlotSet held(s);
  int e = kFirstVariableSlot;
  for (; e <= 0xFF; ++e) {
    if (held.Has(e)) continue;
    // Every piece that is not a slot lies below the first variable slot, so
    // the highest slot is the highest piece.
    const int h = held.Highest();
    if (h <= e) break;
    t.re[e - kFirstSlot] = t.re[h - kFirstSlot];
    t.im[e - kFirstSlot] = t.im[h - kFirstSlot];
    Replace(s, h, e);
    held.Remove(h);
    held.Add(e);
  }
  return e;
}

// Whether NearlyEqual(a, b) can hold, decided without dividing: it demands
// b = 0 for a = 0, and otherwise a quotient within 1e-7 of 1, which needs b
// of a's sign and within a thousandth of its magnitude (the products below
// round by far less than that margin).
inline bool MayBeNearlyEqual(double a, double b) {
  if (a == 0.0) return b == 0.0;
  const double fa = std::fabs(a);
  const double fb = std::fabs(b);
  return std::signbit(a) == std::signbit(b) && fb > 0.999 * fa && fb < 1.001 * fa;
}

// Also false for a part that is not a number at all, which no magnitude bound
// could describe.
bool Storable(double v) { return std::fabs(v) <= kValueLimit; }

}  // namespace

int CompactSlots(Piece* s, ValueTables& t) { return Compact(s, t); }

bool StoreValue(Piece* s, int pos, ValueTables& t, double re, double im) {
  return StoreValueBelow(s, pos, t, re, im, Compact(s, t));
}

bool StoreValueBelow(Piece* s, int pos, ValueTables& t, double re, double im, int firstFree) {
  // A part negligible against the whole value, or below 10^-18, is 0. For a
  // real value the tests come down to the floor of the real part.
  if (im == 0.0) {
    im = 0.0;
    if (std::fabs(re) < kValueFloor) re = 0.0;
  } else {
    if (NearlyEqual(re, re + im) || std::fabs(im) < kValueFloor) im = 0.0;
    if (NearlyEqual(im, re + im) || std::fabs(re) < kValueFloor) re = 0.0;
  }
  if (!Storable(re) || !Storable(im)) return false;

  // Slots below the first free one are the constants and the live variables;
  // reusing an equal one keeps 2 as slot 0x82 and 0 as the zero slot.
  if (im == 0.0) {
    // A real value: NearlyEqual(si, 0) holds for si = 0 alone, and
    // NearlyEqual(sr, re) only where sr lies within about 1e-7 of re,
    // relative to re (sr = re = 0 included). So a slot whose value is farther
    // from re than a thousandth of |re| is passed over before any division;
    // both values are 0 or between 1e-18 and 1e18 in magnitude, so the
    // rounding of the difference stays far inside that margin.
    const double near = 0.001 * std::fabs(re);
    for (int slot = kFirstSlot; slot < firstFree; ++slot) {
      const double sr = t.re[slot - kFirstSlot];
      if (std::fabs(sr - re) <= near && t.im[slot - kFirstSlot] == 0.0 && NearlyEqual(sr, re)) {
        s[pos] = static_cast<Piece>(slot);
        return true;
      }
    }
  } else {
    for (int slot = kFirstSlot; slot < firstFree; ++slot) {
      const double sr = t.re[slot - kFirstSlot];
      const double si = t.im[slot - kFirstSlot];
      if (MayBeNearlyEqual(sr, re) && MayBeNearlyEqual(si, im) && NearlyEqual(sr, re) && NearlyEqual(si, im)) {
        s[pos] = static_cast<Piece>(slot);
        return true;
      }
    }
  }
  if (firstFree > 0xFF) return false;  // all 117 variable slots are live
  t.re[firstFree - kFirstSlot] = re;
  t.im[firstFree - kFirstSlot] = im;
  s[pos] = static_cast<Piece>(firstFree);
  return true;
}

namespace {

// The values of the constant slots kOne to kMinusTwo, which follow one
// another, in slot order; set once, then copied as one block.
struct ConstantBlock {
  static constexpr int kCount = slot::kMinusTwo - slot::kOne + 1;
  double re[kCount] = {};

  ConstantBlock() {
    const struct {
      Piece slot;
      double value;
    } constants[] = {
        {slot::kOne, 1.0},
        {slot::kTwo, 2.0},
        {slot::kTen, 10.0},
        {slot::kFour, 4.0},
        {slot::kHalf, 0.5},
        {slot::kE, std::exp(1.0)},
        {slot::kESquared, std::exp(2.0)},
        {slot::kSqrtE, std::exp(0.5)},
        {slot::kMinusOne, -1.0},
        {slot::kMinusTwo, -2.0},
    };
    static_assert(std::size(constants) == kCount);
    for (const auto& c : constants) re[c.slot - slot::kOne] = c.value;
  }
};

}  // namespace

void WriteConstantSlots(ValueTables& t) {
  static const ConstantBlock kBlock;
  std::memcpy(&t.re[slot::kOne - kFirstSlot], kBlock.re, sizeof kBlock.re);
  std::memset(&t.im[slot::kOne - kFirstSlot], 0, sizeof kBlock.re);  // all bits 0: +0.0
}

}  // namespace engine
