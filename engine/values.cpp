// SPDX-License-Identifier: MIT
// The value store: places a complex value in a number slot of a piece string.
#include "engine/values.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// The number slots a piece string holds, one bit per slot 0x80..0xFF.
struct SlotSet {
  std::uint64_t bits[2] = {0, 0};

  explicit SlotSet(const Piece* s) {
    std::uint64_t low = 0, high = 0;
    const std::size_t n = std::strlen(reinterpret_cast<const char*>(s));
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
      // Eight pieces at a time: the slots are the pieces with the top bit set, so a word
      // without one is passed over, and each slot of a word is found by its top bit. The
      // word is read within the string, and its first piece is its lowest byte.
      constexpr std::uint64_t kTops = 0x8080808080808080u;
      for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s + i, 8);
        for (std::uint64_t tops = w & kTops; tops != 0; tops &= tops - 1) {
          const unsigned slot = static_cast<unsigned>(w >> (std::countr_zero(tops) - 7)) & 0x7F;
          const std::uint64_t bit = std::uint64_t{1} << (slot & 63);
          const std::uint64_t upper = std::uint64_t{0} - (slot >> 6);  // all ones for slots 64 to 127
          high |= bit & upper;
          low |= bit & ~upper;
        }
      }
    }
    // The rest one by one, without a branch per piece: a piece below 0x80 adds no bit.
    for (; i < n; ++i) {
      const Piece p = s[i];
      const std::uint64_t bit = static_cast<std::uint64_t>(p >> 7) << (p & 63);
      const std::uint64_t upper = std::uint64_t{0} - ((p >> 6) & 1u);
      high |= bit & upper;
      low |= bit & ~upper;
    }
    bits[0] = low;
    bits[1] = high;
  }
  bool Has(int p) const { return (bits[(p - kFirstSlot) >> 6] >> ((p - kFirstSlot) & 63) & 1) != 0; }
  void Add(int p) { bits[(p - kFirstSlot) >> 6] |= std::uint64_t{1} << ((p - kFirstSlot) & 63); }
  void Remove(int p) { bits[(p - kFirstSlot) >> 6] &= ~(std::uint64_t{1} << ((p - kFirstSlot) & 63)); }
  // The lowest slot from `from` on that is not held; 0x100 when every one is.
  int FirstFree(int from) const {
    if (from > 0xFF) return 0x100;
    int r = from - kFirstSlot;
    if (r < 64) {
      const std::uint64_t w = ~bits[0] & (~std::uint64_t{0} << r);
      if (w != 0) return kFirstSlot + std::countr_zero(w);
      r = 64;
    }
    const std::uint64_t w = ~bits[1] & (~std::uint64_t{0} << (r - 64));
    return w != 0 ? kFirstSlot + 64 + std::countr_zero(w) : 0x100;
  }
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
int Compact(Piece* s, ValueTables& t, SlotMoves* moves) {
  SlotSet held(s);
  // From hole to hole: the slots held in between are passed over by their bits, as the
  // walk from slot to slot passed them.
  int e = held.FirstFree(kFirstVariableSlot);
  for (; e <= 0xFF; e = held.FirstFree(e + 1)) {
    // Every piece that is not a slot lies below the first variable slot, so
    // the highest slot is the highest piece.
    const int h = held.Highest();
    if (h <= e) break;
    t.re[e - kFirstSlot] = t.re[h - kFirstSlot];
    t.im[e - kFirstSlot] = t.im[h - kFirstSlot];
    if (moves != nullptr) moves->Note(h, e);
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

// The slots a real value is compared with at once.
constexpr int kNearScan = 16;
static_assert(kNearScan <= kSlotCount);

// Bit j set where slot j's value is real and its real part lies within `near` of re.
unsigned NearRealSlots(const ValueTables& t, double re, double near) {
  unsigned bits = 0;
#if defined(__SSE2__)
  const __m128d value = _mm_set1_pd(re);
  const __m128d bound = _mm_set1_pd(near);
  const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
  for (int j = 0; j < kNearScan; j += 2) {
    const __m128d distance = _mm_and_pd(_mm_sub_pd(_mm_loadu_pd(t.re + j), value), magnitude);
    const __m128d real = _mm_cmpeq_pd(_mm_loadu_pd(t.im + j), _mm_setzero_pd());
    bits |= static_cast<unsigned>(_mm_movemask_pd(_mm_and_pd(_mm_cmple_pd(distance, bound), real))) << j;
  }
#else
  for (int j = 0; j < kNearScan; ++j)
    bits |= static_cast<unsigned>((std::fabs(t.re[j] - re) <= near) & (t.im[j] == 0.0)) << j;
#endif
  return bits;
}

// Also false for a part that is not a number at all, which no magnitude bound
// could describe.
bool Storable(double v) { return std::fabs(v) <= kValueLimit; }

}  // namespace

int CompactSlots(Piece* s, ValueTables& t, SlotMoves* moves) { return Compact(s, t, moves); }

bool StoreValue(Piece* s, int pos, ValueTables& t, double re, double im) {
  return StoreValueBelow(s, pos, t, re, im, Compact(s, t, nullptr));
}

int StoreSlot(ValueTables& t, double re, double im, int firstFree) {
  // A part negligible against the whole value, or below 10^-18, is 0. For a
  // real value the tests come down to the floor of the real part.
  if (im == 0.0) {
    im = 0.0;
    if (std::fabs(re) < kValueFloor) re = 0.0;
  } else {
    if (NearlyEqual(re, re + im) || std::fabs(im) < kValueFloor) im = 0.0;
    if (NearlyEqual(im, re + im) || std::fabs(re) < kValueFloor) re = 0.0;
  }
  if (!Storable(re) || !Storable(im)) return -1;

  // Slots below the first free one are the constants and the live variables;
  // reusing an equal one keeps 2 as slot 0x82 and 0 as the zero slot.
  if (im == 0.0) {
    // A real value: NearlyEqual(si, 0) holds for si = 0 alone, and
    // NearlyEqual(sr, re) only where sr lies within about 1e-7 of re,
    // relative to re (sr = re = 0 included). So a slot whose value is farther
    // from re than a thousandth of |re| is passed over before any division;
    // both values are 0 or between 1e-18 and 1e18 in magnitude, so the
    // rounding of the difference stays far inside that margin.
    //
    // The first kNearScan slots are compared all at once, whatever their number, and the
    // slots that pass are then tried in order: a solve keeps between 11 and 16 slots
    // nearly always, and a walk that stopped at the first free one would take a branch
    // its count decides. Slots from the first free one on are left out by their bits.
    const double near = 0.001 * std::fabs(re);
    const int live = firstFree - kFirstSlot;
    const unsigned keep = live >= kNearScan ? (1u << kNearScan) - 1 : (1u << live) - 1;
    for (unsigned candidates = NearRealSlots(t, re, near) & keep; candidates != 0; candidates &= candidates - 1) {
      const int j = std::countr_zero(candidates);
      if (NearlyEqual(t.re[j], re)) return kFirstSlot + j;
    }
    for (int slot = kFirstSlot + kNearScan; slot < firstFree; ++slot) {
      const double sr = t.re[slot - kFirstSlot];
      if (std::fabs(sr - re) <= near && t.im[slot - kFirstSlot] == 0.0 && NearlyEqual(sr, re)) return slot;
    }
  } else {
    for (int slot = kFirstSlot; slot < firstFree; ++slot) {
      const double sr = t.re[slot - kFirstSlot];
      const double si = t.im[slot - kFirstSlot];
      if (MayBeNearlyEqual(sr, re) && MayBeNearlyEqual(si, im) && NearlyEqual(sr, re) && NearlyEqual(si, im))
        return slot;
    }
  }
  if (firstFree > 0xFF) return -1;  // all 117 variable slots are live
  t.re[firstFree - kFirstSlot] = re;
  t.im[firstFree - kFirstSlot] = im;
  return firstFree;
}

bool StoreValueBelow(Piece* s, int pos, ValueTables& t, double re, double im, int firstFree) {
  const int slot = StoreSlot(t, re, im, firstFree);
  if (slot < 0) return false;
  s[pos] = static_cast<Piece>(slot);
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
