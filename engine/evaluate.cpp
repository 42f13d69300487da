// SPDX-License-Identifier: MIT
// The numeric evaluation step: folds numbers, signs and functions of numbers.
//
// One call scans the piece string from the left and makes the first change it
// finds. Every test reads the level array computed before the call; after an
// edit the call returns at once, so the stale levels are never read again.
// Errors are returned before the piece string is edited; only the renumbering
// of slots inside StoreValue, which keeps every value, may already have
// happened.
#include "engine/evaluate.h"

#include <bit>
#include <cmath>

#include "engine/complex.h"
#include "engine/piece_blocks.h"
#include "engine/values.h"

namespace engine {
namespace {

Complex ValueOf(const ValueTables& t, Piece slot) {
  return {t.re[slot - kFirstSlot], t.im[slot - kFirstSlot]};
}

void Negate(Complex& z) {
  z.re = -z.re;
  z.im = -z.im;
}

void Halve(Complex& z) {
  z.re *= 0.5;
  z.im *= 0.5;
}

// The pieces after k that bind at least as tightly as the operator behind k:
// the rest of a product or the exponent chain of a power.
void DeleteFollowing(Piece* s, const Piece* l, int k) {
  int end = k + 1;
  while (s[end] != 0 && l[end] >= l[k + 1]) ++end;
  DeleteChars(s + k + 1, end - k - 1);
}

// The first index left of k-1 whose level is below that of k-1: the piece in
// front of the product or power chain that k ends.
int ChainStart(const Piece* l, int k) {
  int j = k - 2;
  while (l[j] >= l[k - 1]) --j;
  return j;
}

// Searches the chain that the operator behind k belongs to for a number that
// stands alone in it: after an operator of that chain and followed by one (or
// by the chain's end). -1 when there is none.
int PartnerNumber(const Piece* s, const Piece* l, int k) {
  const Piece c = l[k + 1];
  for (int m = k + 1; s[m] != 0 && l[m] >= c; ++m)
    if (l[m - 1] == c && IsNumberSlot(s[m]) && l[m + 1] <= c) return m;
  return -1;
}

// acs, ahc, ahs and asn take the logarithm of a sum of two terms whose
// product with the difference of the same terms is exactly 1: (z + r)(z - r)
// for acs and ahc with r = sqrt(z*z - 1), (r + z)(r - z) for ahs with
// r = sqrt(z*z + 1), (r + iz)(r - iz) for asn with r = sqrt(1 - z*z). For an
// argument of large magnitude the sum cancels to an exact 0 under the
// tolerance of ComplexAdd and its logarithm would fail, which would make the
// function 0; the same value is then taken as 1 over the difference, which
// does not cancel.
bool Cancelled(const Complex& w) { return w.re == 0.0 && w.im == 0.0; }

// w = 1 / (a + sign * b)
void Reciprocal(Complex& w, const Complex& a, double sign, const Complex& b) {
  w = a;
  ComplexAdd(w, sign * b.re, sign * b.im);
  ComplexRecip(w);
}

// The sixteen functions, each built step by step from the complex operations.
// The steps are the behaviour: ComplexLog's argument lies in [0, 2*pi), so the
// inverse functions do not all give principal values (asn(-0.4) is
// 2*pi - 0.4115168), and the flushing inside each operation decides which
// results come out as exact zeros.
// tan and htn map real arguments to real values and imaginary arguments to
// imaginary values. Near a pole, 1 + exp(2iz) loses its small real part to the
// cancellation flush of ComplexAdd, which leaves a spurious part of size about 1
// on the other axis (tan(1.5707) would come out as 10381.3 - 1i); the part that
// must be zero is set to zero.
void KeepAxes(const Complex& z0, Complex& w) {
  if (z0.im == 0.0) w.im = 0.0;
  if (z0.re == 0.0) w.re = 0.0;
}

int EvaluateFunction(Piece f, const Complex z0, Complex& w) {
  Complex v{};
  w = z0;
  switch (f) {
    case fn::kAcs:  // -i*log(z + sqrt(z*z - 1))
      ComplexMul(w, z0.re, z0.im);
      ComplexAdd(w, -1.0, 0.0);
      ComplexSqrt(w);
      v = w;
      ComplexAdd(w, z0.re, z0.im);
      if (Cancelled(w)) Reciprocal(w, z0, -1.0, v);
      ComplexLog(w);
      ComplexMul(w, 0.0, -1.0);
      return kEvalChanged;
    case fn::kAhc:  // log(z - sqrt(z*z - 1))
      ComplexMul(w, z0.re, z0.im);
      ComplexAdd(w, -1.0, 0.0);
      ComplexSqrt(w);
      v = w;
      Negate(w);
      ComplexAdd(w, z0.re, z0.im);
      if (Cancelled(w)) Reciprocal(w, z0, 1.0, v);
      ComplexLog(w);
      return kEvalChanged;
    case fn::kAhs:  // log(z + sqrt(z*z + 1))
      ComplexMul(w, z0.re, z0.im);
      ComplexAdd(w, 1.0, 0.0);
      ComplexSqrt(w);
      v = w;
      ComplexAdd(w, z0.re, z0.im);
      if (Cancelled(w)) Reciprocal(w, v, -1.0, z0);
      ComplexLog(w);
      return kEvalChanged;
    case fn::kAht:  // log((1 + z) / (1 - z)) / 2
      Negate(w);
      ComplexAdd(w, 1.0, 0.0);
      v = z0;
      ComplexAdd(v, 1.0, 0.0);
      if (!ComplexRecip(w)) w = {0.0, 0.0};
      ComplexMul(w, v.re, v.im);
      if (!ComplexLog(w)) return kEvalAhtPole;
      Halve(w);
      return kEvalChanged;
    case fn::kAsn:  // -i*log(sqrt(1 - z*z) + i*z)
      ComplexMul(w, z0.re, z0.im);
      Negate(w);
      ComplexAdd(w, 1.0, 0.0);
      ComplexSqrt(w);
      v = z0;
      ComplexMul(v, 0.0, 1.0);
      {
        const Complex root = w;
        ComplexAdd(w, v.re, v.im);
        if (Cancelled(w)) Reciprocal(w, root, -1.0, v);
      }
      ComplexLog(w);
      ComplexMul(w, 0.0, -1.0);
      return kEvalChanged;
    case fn::kAtn:  // -i/2*log((1 + i*z) / (1 - i*z))
      v = z0;
      ComplexMul(v, 0.0, 1.0);
      w = v;
      Negate(w);
      ComplexAdd(w, 1.0, 0.0);
      ComplexAdd(v, 1.0, 0.0);
      if (!ComplexRecip(w)) w = {0.0, 0.0};
      ComplexMul(w, v.re, v.im);
      if (!ComplexLog(w)) return kEvalAtnPole;
      ComplexMul(w, 0.0, -0.5);
      return kEvalChanged;
    case fn::kCos:  // (exp(i*z) + exp(-i*z)) / 2
      ComplexMul(w, 0.0, 1.0);
      v = w;
      Negate(v);
      if (!ComplexExp(w) || !ComplexExp(v)) return kEvalOverflow;
      ComplexAdd(w, v.re, v.im);
      Halve(w);
      return kEvalChanged;
    case fn::kExp:
      return ComplexExp(w) ? kEvalChanged : kEvalOverflow;
    case fn::kHcs:  // (exp(z) + exp(-z)) / 2
    case fn::kHsn:  // (exp(z) - exp(-z)) / 2
      v = z0;
      Negate(v);
      if (!ComplexExp(w) || !ComplexExp(v)) return kEvalOverflow;
      if (f == fn::kHsn) Negate(v);
      ComplexAdd(w, v.re, v.im);
      Halve(w);
      return kEvalChanged;
    case fn::kHtn:  // (exp(2z) - 1) / (exp(2z) + 1)
      w.re *= 2.0;
      w.im *= 2.0;
      if (!ComplexExp(w)) return kEvalOverflow;
      v = w;
      ComplexAdd(v, -1.0, 0.0);
      ComplexAdd(w, 1.0, 0.0);
      if (!ComplexRecip(w)) return kEvalOverflow;  // a pole: exp(2z) is exactly -1
      ComplexMul(w, v.re, v.im);
      KeepAxes(z0, w);
      return kEvalChanged;
    case fn::kLgt: {
      if (!ComplexLog(w)) return kEvalLgtOfZero;
      const double ln10 = std::log(10.0);
      w.re /= ln10;
      w.im /= ln10;
      return kEvalChanged;
    }
    case fn::kLog:
      return ComplexLog(w) ? kEvalChanged : kEvalLogOfZero;
    case fn::kSin:  // -i/2*(exp(i*z) - exp(-i*z))
      ComplexMul(w, 0.0, 1.0);
      v = w;
      Negate(v);
      if (!ComplexExp(w) || !ComplexExp(v)) return kEvalOverflow;
      ComplexAdd(w, -v.re, -v.im);
      ComplexMul(w, 0.0, -0.5);
      return kEvalChanged;
    case fn::kSqr:
      ComplexSqrt(w);
      return kEvalChanged;
    case fn::kTan:  // -i*(exp(2iz) - 1) / (exp(2iz) + 1)
      ComplexMul(w, 0.0, 2.0);
      if (!ComplexExp(w)) return kEvalOverflow;
      v = w;
      ComplexAdd(v, -1.0, 0.0);
      ComplexAdd(w, 1.0, 0.0);
      if (!ComplexRecip(w)) return kEvalOverflow;  // a pole: exp(2iz) is exactly -1
      ComplexMul(w, v.re, v.im);
      ComplexMul(w, 0.0, -1.0);
      KeepAxes(z0, w);
      return kEvalChanged;
    default:
      return kEvalNoChange;  // not a function code
  }
}

// Neutral and absorbing zero: returns kEvalNoChange when none of its cases applies.
// Each change notes the operator that placed the 0 or the 1 (for the record
// of the line, when one is kept).
int FoldZero(WorkingState& st, Piece* s, const Piece* l, int k, int g, int f) {
  if (s[k - 1] == '-') {
    NoteStep(st, '-', Evaluation::kZero);
    s[k - 1] = '+';
    return kEvalChanged;
  }
  if (g == kind::kNone && f == kind::kSum) {  // a sum that opens with 0 opens with the sign
    NoteStep(st, s[k + 1], Evaluation::kZero);
    DeleteChars(s + k, 1);
    return kEvalChanged;
  }
  if (g == kind::kSum && f <= kind::kSum) {
    NoteStep(st, s[k - 1], Evaluation::kZero);
    DeleteChars(s + k - 1, 2);
    return kEvalChanged;
  }
  if (g < kind::kProduct && f == kind::kProduct) {  // 0 times the rest of the product
    NoteStep(st, s[k + 1], Evaluation::kZero);
    DeleteFollowing(s, l, k);
    return kEvalChanged;
  }
  if (g == kind::kProduct && f <= kind::kProduct) {
    if (s[k - 1] == '/') return kEvalDivisionByZero;
    NoteStep(st, s[k - 1], Evaluation::kZero);
    const int j = ChainStart(l, k);
    DeleteChars(s + j + 1, k - j - 1);
    return kEvalChanged;
  }
  if (g < kind::kPower && f == kind::kPower) {  // 0 to any power
    NoteStep(st, '^', Evaluation::kZero);
    DeleteFollowing(s, l, k);
    return kEvalChanged;
  }
  if (g == kind::kPower && f <= kind::kPower) {  // any base to the power 0
    NoteStep(st, '^', Evaluation::kZero);
    s[k] = slot::kOne;
    const int j = ChainStart(l, k);
    DeleteChars(s + j + 1, k - j - 1);
    return kEvalChanged;
  }
  return kEvalNoChange;
}

int FoldOne(WorkingState& st, Piece* s, const Piece* l, int k, int g, int f) {
  if (g < kind::kProduct && s[k + 1] == '*') {
    NoteStep(st, '*', Evaluation::kOne);
    DeleteChars(s + k, 2);
    return kEvalChanged;
  }
  if (g == kind::kProduct && f <= kind::kProduct) {
    NoteStep(st, s[k - 1], Evaluation::kOne);
    DeleteChars(s + k - 1, 2);
    return kEvalChanged;
  }
  if (g < kind::kPower && f == kind::kPower) {  // 1 to any power
    NoteStep(st, '^', Evaluation::kOne);
    DeleteFollowing(s, l, k);
    return kEvalChanged;
  }
  if (g == kind::kPower && f <= kind::kPower) {
    NoteStep(st, '^', Evaluation::kOne);
    DeleteChars(s + k - 1, 2);
    return kEvalChanged;
  }
  return kEvalNoChange;
}

}  // namespace

// Stores z at piece k, or reports the overflow: a part beyond 10^18, or no
// free variable slot left. While the numeric step writes its tape, the fold
// that made z goes onto it with the slots the value store moved and the slot
// z went to.
bool StoreFold(WorkingState& st, Piece* s, int k, ValueTables& t, const Complex& z, TapeEvent event) {
  EvaluationTape& tape = st.tape;
  if (!tape.recording) return StoreValue(s, k, t, z.re, z.im);
  SlotMoves moves{tape.move + tape.moves, kTapeMoves - tape.moves, 0, false};
  const int firstFree = CompactSlots(s, t, &moves);
  if (!StoreValueBelow(s, k, t, z.re, z.im, firstFree)) return false;
  if (moves.full || tape.events >= kTapeEvents) {
    tape.full = true;
    return true;
  }
  tape.moves += moves.count;
  event.slot = s[k];
  event.firstFree = static_cast<short>(firstFree);
  event.movesEnd = static_cast<short>(tape.moves);
  event.guardsEnd = static_cast<short>(tape.guards);
  tape.event[tape.events++] = event;
  return true;
}

namespace {

void NoteGuard(WorkingState& st, Piece slot, bool negative) {
  EvaluationTape& tape = st.tape;
  if (tape.guards >= kTapeGuards) tape.full = true;
  else tape.guard[tape.guards++] = {slot, negative};
}

bool NegativeNumber(const Complex& z) { return z.re <= 0.0 && z.im <= 0.0 && !(z.re == 0.0 && z.im == 0.0); }

// The arithmetic of the folds, shared by the folds of the piece string and by
// the numeric step's replay of its tape, so that both give the same bits.
int SumOf(Complex z, Complex b, unsigned char flags, Complex& a) {
  a = z;
  if (flags & kTapeNegateFirst) Negate(a);
  ComplexAdd(a, b.re, b.im);
  if (flags & kTapeNegateAfter) Negate(a);
  return kEvalChanged;
}

int ProductOf(Complex z, Complex b, unsigned char flags, Complex& a) {
  a = z;
  if ((flags & kTapeInvertFirst) && !ComplexRecip(a)) return kEvalDivisionByZero;
  ComplexMul(a, b.re, b.im);
  if ((flags & kTapeInvertAfter) && !ComplexRecip(a)) return kEvalDivisionByZero;
  return kEvalChanged;
}

int PowerOf(Complex z, Complex b, unsigned char flags, Complex& a) {
  a = z;
  if (flags & kTapeThroughLog) {
    // A zero base has been folded before; a slot holding an exact zero
    // under another number cannot be raised through its logarithm.
    if (!ComplexLog(a)) return kEvalLogOfZero;
    ComplexMul(a, b.re, b.im);
    if (!ComplexExp(a)) return kEvalOverflow;
  } else {
    ComplexMul(a, b.re, b.im);
  }
  return kEvalChanged;
}

int FoldNumber(WorkingState& st, Piece* s, const Piece* l, int k, int g, int f, ValueTables& t) {
  const Complex z = ValueOf(t, s[k]);

  // A negative number in a sum gives its sign to the sum: a+(-3)*x is a-3*x.
  // The sign decides only where the pieces allow the move: there the tape
  // notes it.
  const bool negative = NegativeNumber(z);
  if ((negative || st.tape.recording) && g <= kind::kProduct && f <= kind::kProduct) {
    const int j = g == kind::kProduct ? ChainStart(l, k) : k - 1;
    if (Kind(l[j]) == kind::kSum) {
      if (st.tape.recording) NoteGuard(st, s[k], negative);
      if (negative) {
        if (!StoreFold(st, s, k, t, {-z.re, -z.im}, {TapeOp::kNegate, 0, 0, s[k], 0, 0, 0, 0, 0}))
          return kEvalOverflow;
        NoteStep(st, s[j], Evaluation::kSign);
        s[j] = s[j] == '+' ? '-' : '+';
        return kEvalChanged;
      }
    }
  }

  // A minus that applies to this number alone goes into the number. s[k-1]
  // is '-' only for k >= 1, so l[k-2] is at worst the guard byte.
  if (s[k - 1] == '-' && l[k - 1] > l[k - 2] && l[k - 1] > l[k + 1]) {
    if (!StoreFold(st, s, k, t, {-z.re, -z.im}, {TapeOp::kNegate, 0, 0, s[k], 0, 0, 0, 0, 0})) return kEvalOverflow;
    NoteStep(st, '-', Evaluation::kSign);
    DeleteChars(s + k - 1, 1);
    return kEvalChanged;
  }

  if (g <= kind::kSum && f == kind::kSum) {
    const int m = PartnerNumber(s, l, k);
    if (m >= 0) {
      const unsigned char flags = static_cast<unsigned char>(
          ((s[k - 1] == '-') != (s[m - 1] == '-') ? kTapeNegateFirst : 0) | (s[m - 1] == '-' ? kTapeNegateAfter : 0));
      Complex a{};
      SumOf(z, ValueOf(t, s[m]), flags, a);
      if (!StoreFold(st, s, k, t, a, {TapeOp::kSum, flags, 0, s[k], s[m], 0, 0, 0, 0})) return kEvalOverflow;
      NoteStep(st, s[m - 1], Evaluation::kSum);
      DeleteChars(s + m - 1, 2);
      if (s[k - 1] == '-') s[k - 1] = '+';
      return kEvalChanged;
    }
  }

  if (g <= kind::kProduct && f == kind::kProduct) {
    const int m = PartnerNumber(s, l, k);
    if (m >= 0) {
      const unsigned char flags = static_cast<unsigned char>(
          ((s[k - 1] == '/') != (s[m - 1] == '/') ? kTapeInvertFirst : 0) | (s[m - 1] == '/' ? kTapeInvertAfter : 0));
      Complex a{};
      const int code = ProductOf(z, ValueOf(t, s[m]), flags, a);
      if (code != kEvalChanged) return code;
      if (!StoreFold(st, s, k, t, a, {TapeOp::kProduct, flags, 0, s[k], s[m], 0, 0, 0, 0})) return kEvalOverflow;
      NoteStep(st, s[m - 1], Evaluation::kProduct);
      DeleteChars(s + m - 1, 2);
      if (s[k - 1] == '/') s[k - 1] = '*';
      return kEvalChanged;
    }
  }

  // a^b^c is (a^b)^c: a number base takes a number exponent anywhere in its
  // chain, and two number exponents of one chain multiply.
  if (f == kind::kPower && g <= kind::kPower) {
    const int m = PartnerNumber(s, l, k);
    if (m >= 0) {
      const unsigned char flags = g < kind::kPower ? kTapeThroughLog : 0;
      Complex a{};
      const int code = PowerOf(z, ValueOf(t, s[m]), flags, a);
      if (code != kEvalChanged) return code;
      if (!StoreFold(st, s, k, t, a, {TapeOp::kPower, flags, 0, s[k], s[m], 0, 0, 0, 0})) return kEvalOverflow;
      NoteStep(st, '^', g < kind::kPower ? Evaluation::kPower : Evaluation::kExponents);
      DeleteChars(s + m - 1, 2);
      return kEvalChanged;
    }
  }

  if (k >= 2 && Kind(l[k - 2]) == kind::kFunction && s[k - 1] == '(' && s[k + 1] == ')') {
    Complex w{};
    const int code = EvaluateFunction(s[k - 2], z, w);
    if (code == kEvalNoChange) return kEvalNoChange;
    if (code != kEvalChanged) return code;
    if (!StoreFold(st, s, k, t, w, {TapeOp::kFunction, 0, s[k - 2], s[k], 0, 0, 0, 0, 0})) return kEvalOverflow;
    NoteStep(st, s[k - 2], Evaluation::kFunction);
    DeleteChars(s + k + 1, 1);
    DeleteChars(s + k - 2, 2);
    return kEvalChanged;
  }
  return kEvalNoChange;
}

}  // namespace

// The numbers are visited in string order, found a block at a time; a fold changes the
// string only where it reports the change that ends the step.
int EvaluateStep(WorkingState& st, Piece* s, const Piece* l, ValueTables& t) {
  return EvaluateStep(st, s, l, t, PieceLength(s));
}

int EvaluateStep(WorkingState& st, Piece* s, const Piece* l, ValueTables& t, int n) {
  for (int base = 0; base < n; base += kBlockPieces) {
    for (unsigned bits = WhereNumbers(LoadBlock(s, base, n)); bits != 0; bits &= bits - 1) {
      const int k = base + std::countr_zero(bits);
      const int g = Kind(l[k - 1]);
      const int f = Kind(l[k + 1]);
      int code = kEvalNoChange;
      if (s[k] == slot::kZero) code = FoldZero(st, s, l, k, g, f);
      else if (s[k] == slot::kOne) code = FoldOne(st, s, l, k, g, f);
      if (code == kEvalNoChange) code = FoldNumber(st, s, l, k, g, f, t);
      if (code != kEvalNoChange) return code;
    }
  }
  return kEvalNoChange;
}

bool ReplayEvaluation(const EvaluationTape& tape, const Complex& guess, ValueTables& t, Complex& f) {
  int guard = 0;
  int move = 0;
  // The sign tests made before the fold that comes next, on the values the
  // slots hold at that point.
  auto guardsHold = [&](int end) {
    for (; guard < end; ++guard)
      if (NegativeNumber(ValueOf(t, tape.guard[guard].slot)) != tape.guard[guard].negative) return false;
    return true;
  };
  for (int e = 0; e < tape.events; ++e) {
    const TapeEvent& ev = tape.event[e];
    if (!guardsHold(ev.guardsEnd)) return false;
    Complex v{};
    int code = kEvalChanged;
    switch (ev.op) {
      case TapeOp::kGuess: v = guess; break;
      case TapeOp::kNegate: {
        const Complex z = ValueOf(t, ev.number);
        v = {-z.re, -z.im};
        break;
      }
      case TapeOp::kSum: code = SumOf(ValueOf(t, ev.number), ValueOf(t, ev.partner), ev.flags, v); break;
      case TapeOp::kProduct: code = ProductOf(ValueOf(t, ev.number), ValueOf(t, ev.partner), ev.flags, v); break;
      case TapeOp::kPower: code = PowerOf(ValueOf(t, ev.number), ValueOf(t, ev.partner), ev.flags, v); break;
      case TapeOp::kFunction: code = EvaluateFunction(ev.function, ValueOf(t, ev.number), v); break;
    }
    if (code != kEvalChanged) return false;
    // The value store first closes the holes, then places the value.
    for (; move < ev.movesEnd; ++move) {
      const SlotMove& m = tape.move[move];
      t.re[m.to - kFirstSlot] = t.re[m.from - kFirstSlot];
      t.im[m.to - kFirstSlot] = t.im[m.from - kFirstSlot];
    }
    if (StoreSlot(t, v.re, v.im, ev.firstFree) != ev.slot) return false;
  }
  if (!guardsHold(tape.guards)) return false;
  f = ValueOf(t, tape.result);
  return true;
}

}  // namespace engine
