// SPDX-License-Identifier: MIT
// The value store: places a complex value in a number slot of a piece string.
#include "engine/values.h"

#include <cmath>

namespace engine {
namespace {

bool Occurs(const Piece* s, int p) {
  for (; *s; ++s)
    if (*s == p) return true;
  return false;
}

int Highest(const Piece* s) {
  int h = 0;
  for (; *s; ++s)
    if (*s > h) h = *s;
  return h;
}

void Replace(Piece* s, int from, int to) {
  for (; *s; ++s)
    if (*s == from) *s = static_cast<Piece>(to);
}

// Closes the holes among the variable slots that s uses by moving the highest
// slot into each gap, and returns the first free slot (0x100 when none is).
// A slot is live only while s contains it, so the values it leaves behind are
// free to be overwritten.
int Compact(Piece* s, ValueTables& t) {
  int e = kFirstVariableSlot;
  for (; e <= 0xFF; ++e) {
    if (Occurs(s, e)) continue;
    const int h = Highest(s);
    if (h <= e) break;
    t.re[e - kFirstSlot] = t.re[h - kFirstSlot];
    t.im[e - kFirstSlot] = t.im[h - kFirstSlot];
    Replace(s, h, e);
  }
  return e;
}

// Also false for a part that is not a number at all, which no magnitude bound
// could describe.
bool Storable(double v) { return std::fabs(v) <= kValueLimit; }

}  // namespace

bool StoreValue(Piece* s, int pos, ValueTables& t, double re, double im) {
  const int firstFree = Compact(s, t);

  // A part negligible against the whole value, or below 10^-18, is 0.
  if (NearlyEqual(re, re + im) || std::fabs(im) < kValueFloor) im = 0.0;
  if (NearlyEqual(im, re + im) || std::fabs(re) < kValueFloor) re = 0.0;
  if (!Storable(re) || !Storable(im)) return false;

  // Slots below the first free one are the constants and the live variables;
  // reusing an equal one keeps 2 as slot 0x82 and 0 as the zero slot.
  for (int slot = kFirstSlot; slot < firstFree; ++slot) {
    if (NearlyEqual(t.re[slot - kFirstSlot], re) && NearlyEqual(t.im[slot - kFirstSlot], im)) {
      s[pos] = static_cast<Piece>(slot);
      return true;
    }
  }
  if (firstFree > 0xFF) return false;  // all 117 variable slots are live
  t.re[firstFree - kFirstSlot] = re;
  t.im[firstFree - kFirstSlot] = im;
  s[pos] = static_cast<Piece>(firstFree);
  return true;
}

void WriteConstantSlots(ValueTables& t) {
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
  for (const auto& c : constants) {
    t.re[c.slot - kFirstSlot] = c.value;
    t.im[c.slot - kFirstSlot] = 0.0;
  }
}

}  // namespace engine
