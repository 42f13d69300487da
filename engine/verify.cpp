// SPDX-License-Identifier: MIT
// Checks a value of x against an equation, and searches it numerically for a root.
#include "engine/verify.h"

#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <system_error>

#include "engine/number_text.h"

namespace engine {
namespace {

// Reads one number as the printer writes it: an optional minus, digits with
// an optional point, an optional exponent e with an optional minus. Returns
// the position behind it, or nullptr when none stands at t.
const char* ReadPrintedNumber(const char* t, double& value) {
  char digits[64];
  int n = 0;
  auto take = [&](char c) {
    if (n + 1 >= static_cast<int>(sizeof digits)) return false;
    digits[n++] = c;
    return true;
  };
  const char* p = t;
  if (*p == '-' && !take(*p++)) return nullptr;
  int mantissa = 0;
  while ((*p >= '0' && *p <= '9') || *p == '.') {
    if (*p != '.') ++mantissa;
    if (!take(*p++)) return nullptr;
  }
  if (mantissa == 0) return nullptr;
  if (*p == 'e') {
    if (!take(*p++)) return nullptr;
    if (*p == '-' && !take(*p++)) return nullptr;
    int exponent = 0;
    while (*p >= '0' && *p <= '9') {
      ++exponent;
      if (!take(*p++)) return nullptr;
    }
    if (exponent == 0) return nullptr;
  }
  digits[n] = 0;
  // ReadDouble reads a point as the point under every locale, unlike strtod.
  if (ReadDouble(digits, digits + n, value).ec != std::errc()) return nullptr;
  return p;
}

bool IsLineEnd(const char* p) { return *p == 0 || (p[0] == '\r' && p[1] == '\n'); }

const char* AfterImaginaryUnit(const char* p) {
  static constexpr char kUnit[] = "*sqr(-1)";
  for (const char* u = kUnit; *u; ++u, ++p)
    if (*p != *u) return nullptr;
  return p;
}

// The line at p (up to its CR LF or the end) is x= and one number as the
// printer writes it.
bool ReadValueLine(const char* p, Complex& x) {
  if (p[0] != 'x' || p[1] != '=') return false;
  p += 2;
  double first = 0.0;
  p = ReadPrintedNumber(p, first);
  if (p == nullptr) return false;
  if (IsLineEnd(p)) {
    x = {first, 0.0};
    return true;
  }
  if (const char* q = AfterImaginaryUnit(p); q != nullptr && IsLineEnd(q)) {
    x = {0.0, first};
    return true;
  }
  if (*p == '+') ++p;
  else if (*p != '-') return false;
  double second = 0.0;
  p = ReadPrintedNumber(p, second);
  if (p == nullptr) return false;
  p = AfterImaginaryUnit(p);
  if (p == nullptr || !IsLineEnd(p)) return false;
  x = {first, second};
  return true;
}

double Modulus(Complex z) { return std::hypot(z.re, z.im); }

Complex Minus(Complex a, Complex b) { return {a.re - b.re, a.im - b.im}; }

// a / b for b != 0.
Complex Quotient(Complex a, Complex b) {
  const double d = b.re * b.re + b.im * b.im;
  return {(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
}

bool Finite(Complex z) { return std::isfinite(z.re) && std::isfinite(z.im); }

}  // namespace

bool FinalValue(const char* output, Complex& x) {
  if (output == nullptr) return false;
  std::size_t n = std::strlen(output);
  if (n >= 2 && output[n - 2] == '\r' && output[n - 1] == '\n') n -= 2;
  std::size_t start = n;
  while (start > 0 && output[start - 1] != '\n') --start;
  return ReadValueLine(output + start, x);
}

int ValuesOfX(const char* output, Complex* values, int room) {
  int count = 0;
  if (output == nullptr) return 0;
  for (const char* p = output; *p != 0 && count < room;) {
    if (ReadValueLine(p, values[count])) ++count;
    const char* end = std::strchr(p, '\n');
    if (end == nullptr) break;
    p = end + 1;
  }
  return count;
}

Residual EvaluateResidual(WorkingState& st, const char* equation, Complex x) {
  Residual result;
  static_assert(sizeof(EquationProgram) < 16384, "the program is kept on the stack here");
  EquationProgram program;
  if (!CompileEquation(st, equation, program)) return result;
  if (program.symbolic) {
    result.status = ResidualStatus::kSymbolic;
    return result;
  }
  const EquationValue v = EvaluateEquation(program, x);
  result.undefined = v.undefined;
  if (v.undefined != Undefined::kNone) {
    result.status = ResidualStatus::kUndefined;
    return result;
  }
  result.status = ResidualStatus::kEvaluated;
  result.value = v.difference;
  result.left = v.left;
  result.right = v.right;
  result.noise = v.noise;
  return result;
}

// The steps compute with about seven significant digits: every sum and
// product is flushed to 0 within 1e-7 of cancelling, and the numeric step
// stops once x reproduces itself to that precision. So the value they end on
// is a root's value only to about that precision, and left minus right there
// is the root's slope times that error, far above the rounding noise of a
// double evaluation. A value is therefore judged in two parts:
//  - Is it a root to the last bits? The sides are evaluated at full double
//    precision with a running bound of their rounding error (EquationValue's
//    noise); left minus right within kNoiseFactor times that bound is as close
//    to 0 as the arithmetic can tell.
//  - If not, is there such a root within the engine's precision of it?
//    Newton's method on left minus right from x, kept inside a disc of radius
//    kEnginePrecision * |x| around x, finds one if there is one (it converges
//    from that close for simple and for multiple roots, if slowly for these).
// This needs no size of "the numbers met", so a term that is 0, a large
// constant or a steep side changes nothing: x^0.5+0+1e3^2=10 at x = 9.9998e11
// misses by 2e6 with a slope of 5e-7, a Newton step of 4e18, far outside the
// disc; x=cos(sin(x))+0*1e17 misses by 3.68 whatever the 1e17; a root of
// x*log(8-x)+... = ... at 7.99999183, where the slope is 1e6, is 2.4e-8 away,
// inside the disc of radius 8e-6. A value off by a branch jump (2*pi*k)
// misses by about 6 over any slope near 1. The disc is relative, so x = 0 is
// judged by the first part alone: x^2+1e8*x-1=0 at 0 misses by 1, its root
// lies at 1e-8, and 0 is refused.
constexpr double kNoiseFactor = 4.0;
constexpr double kEnginePrecision = 1e-6;
constexpr int kCheckSteps = 64;

namespace {

// How often left minus right winds around 0 along the circle of `radius`
// around x, from 32 points on it; -1 when that cannot be told (a point where
// the miss is within `bound`, or where it turns by a quarter or more between
// neighbours, or where the equation has no value).
int Winding(const EquationProgram& program, Complex x, double radius, double bound) {
  constexpr int kPoints = 32;
  constexpr double kTurn = 6.283185307179586476925286766559;
  double total = 0.0;
  double previous = 0.0;
  for (int k = 0; k <= kPoints; ++k) {
    const double t = kTurn * (k % kPoints) / kPoints;
    const EquationValue w = EvaluateEquation(program, {x.re + radius * std::cos(t), x.im + radius * std::sin(t)});
    if (w.undefined != Undefined::kNone || std::fabs(w.difference.re) + std::fabs(w.difference.im) <= bound)
      return -1;
    const double angle = std::atan2(w.difference.im, w.difference.re);
    if (k == 0) {
      previous = angle;
      continue;
    }
    double turn = angle - previous;
    if (turn > kTurn / 2) turn -= kTurn;
    if (turn < -kTurn / 2) turn += kTurn;
    if (std::fabs(turn) >= kTurn / 4) return -1;
    total += turn;
    previous = angle;
  }
  return static_cast<int>(std::lround(total / kTurn));
}

// Whether the slope one double on from x, in the direction of Newton's step,
// is within a factor of two of the slope at x.
bool SlopeHolds(const EquationProgram& program, const EquationValue& v, Complex x) {
  const Complex step = Quotient(v.difference, v.slope);
  const double length = Modulus(step);
  const double ulp = 2.0 * std::numeric_limits<double>::epsilon() * std::fmax(Modulus(x), 1e-300);
  if (!(length > 0.0) || !std::isfinite(length)) return true;
  const Complex next{x.re - step.re / length * ulp, x.im - step.im / length * ulp};
  const EquationValue w = EvaluateEquation(program, next);
  if (w.undefined != Undefined::kNone) return false;
  const double here = Modulus(v.slope);
  const double there = Modulus(w.slope);
  return there <= 2.0 * here && there >= 0.5 * here;
}

// Whether the Newton step from x is at most a double long, or lands on a
// double where the miss is at most half of `miss`.
bool Located(const EquationProgram& program, const EquationValue& v, Complex x, double miss) {
  const Complex step = Quotient(v.difference, v.slope);
  if (!Finite(step)) return false;
  // A step of up to a double: the root lies between x and a neighbour,
  // and the miss is what x's own rounding leaves (0.25+x^381-8/x=x at
  // 1.0056973102253559 misses by 3.8e-13 with a slope of 3307: the root is
  // half a double away, and the neighbour misses by as much the other way).
  const double size = std::fabs(x.re) + std::fabs(x.im);
  if (std::fabs(step.re) + std::fabs(step.im) <= std::numeric_limits<double>::epsilon() * size) return true;
  const Complex next = Minus(x, step);
  if (next.re == x.re && next.im == x.im) return true;
  const EquationValue w = EvaluateEquation(program, next);
  return w.undefined == Undefined::kNone && std::fabs(w.difference.re) + std::fabs(w.difference.im) <= 0.5 * miss;
}

}  // namespace

bool IsRoot(const EquationProgram& program, const EquationValue& v, Complex x) {
  // An infinite bound means that rounding may have lost every digit: not even
  // an exact 0 proves a root then (exp(-1000) is 0 in doubles).
  if (v.undefined != Undefined::kNone || !std::isfinite(v.noise)) return false;
  // Bounds are of |re| + |im|, as every bound of the evaluation is.
  const double miss = std::fabs(v.difference.re) + std::fabs(v.difference.im);
  const double bound = kNoiseFactor * v.noise;
  if (miss > bound) return false;
  // A root between two doubles leaves a miss of the slope times half their
  // distance (tan(x)=1e10 misses by 2e4), but so does a pole between them
  // (6/hsn(cos(x)) next to -pi/2 misses by 1e17). The slope tells them
  // apart: one double further on, towards where the slope says the miss
  // would vanish, it is about the same beside a root and a fraction of
  // itself beside a pole, whose slope falls with the square of the distance.
  if (miss > kNoiseFactor * (v.noise - v.xNoise) && !SlopeHolds(program, v, x)) return false;
  // A miss beyond the bound itself is within the noise only by the margin of
  // kNoiseFactor, which the bound's looseness grants a root a few doubles
  // away; but a steep side whose rounding is all noise leaves such misses
  // everywhere. x=cos(603^x)^4 at 5.15 misses by 4.95 with a bound of 1.48
  // (a slope of 1e15 turns cos by a radian a double), and left minus right
  // is x - cos(...)^4, never below 4.15 there; 354^tan(x)+1 at -1.8e14 misses
  // by 1.5, never below 1. A root that near is located by the Newton step:
  // it is at most a double long (the root lies within the last bit), or
  // at the double it points to the miss falls to half or less.
  if (miss > v.noise && !Located(program, v, x, miss)) return false;
  // An argument of a logarithm or a square root within its rounding of their
  // cut may lie on it, where the values are the upper side's: the sides must
  // agree there too. So a limit at the cut approached from below, where they
  // come as near as they like without meeting (5=-sqr(662^x): sqr takes no
  // value -5, but is -5 + 1.6e-15i at 25 - 1.6e-14i), is no root, while a
  // root on the cut that the side above leads up to holds either way.
  const EquationValue c = EvaluateEquationOnCut(program, x);
  if (c.snapped && (c.undefined != Undefined::kNone || !std::isfinite(c.noise) ||
                    std::fabs(c.difference.re) + std::fabs(c.difference.im) > kNoiseFactor * c.noise))
    return false;
  // Within the noise; but so must no point be that lies beyond the engine's
  // precision of x. Where the sides run side by side over a long stretch
  // (hcs(ahs(x)) and x differ by 1/(2x) for large x) the noise covers the
  // miss all along it, even where the rounded sides happen to agree exactly,
  // and no root lies there. The slope tells it at once for a simple root;
  // else four points at that distance around x are looked at, which also
  // serves a root at a square root's branch point, whose slope is infinite.
  // At x = 0 no distance is relative to x: only an exact 0 holds there, and
  // not one that a value too small for a double made (x=1e-18^378).
  const double size = std::fabs(x.re) + std::fabs(x.im);
  if (size == 0.0) return miss == 0.0 && !v.underflow;
  const double slope = std::fabs(v.slope.re) + std::fabs(v.slope.im);
  if (std::isfinite(slope) && bound <= 0.5 * kEnginePrecision * slope * size) return true;
  const double r = kEnginePrecision * size;
  if (!(r > 0.0)) return false;  // x so small that no distance is relative to it
  const Complex around[4] = {{x.re + r, x.im}, {x.re - r, x.im}, {x.re, x.im + r}, {x.re, x.im - r}};
  bool determined = true;
  for (const Complex& z : around) {
    const EquationValue w = EvaluateEquation(program, z);
    if (w.undefined == Undefined::kNone && std::fabs(w.difference.re) + std::fabs(w.difference.im) <= bound) {
      determined = false;
      break;
    }
  }
  if (determined) return true;
  // A multiple root leaves the miss below the noise further out: f is about
  // c*(z - x)^m there. The roots inside a circle around x are counted by how
  // often left minus right winds around 0 along it; the circle grows until the
  // miss rises above the noise all along it. Sides that only run side by
  // side (hcs(ahs(x)) and x differ by 1/(2x) for large x) wind around 0
  // nowhere, even where the rounded sides happen to agree exactly.
  double radius = 2.0 * r;
  for (int k = 0; k < 7; ++k, radius *= 4.0) {
    const int winding = Winding(program, x, radius, bound);
    if (winding > 0) return true;
    if (winding == 0) break;
  }
  // Sides that are one function (sin(asn(x)) = x near 0) agree everywhere
  // within their noise, as do sides that differ by less than it everywhere
  // (x-1e-18 = x): the two cannot be told apart, and neither is taken.
  return false;
}

namespace {

// Newton's method from `start` on left minus right, each step halved while it
// does not lessen the miss. With `radius` finite, a step that leaves the disc
// of that radius around start ends the search. True, with the root, once a
// point is IsRoot.
bool Newton(const EquationProgram& program, Complex start, double radius, int steps, Complex& root) {
  Complex y = start;
  EquationValue v = EvaluateEquation(program, y);
  for (int k = 0; k <= steps; ++k) {
    if (v.undefined != Undefined::kNone) return false;
    if (IsRoot(program, v, y)) {
      root = y;
      return true;
    }
    if (k == steps || (v.slope.re == 0.0 && v.slope.im == 0.0) || !Finite(v.slope)) return false;
    Complex step = Quotient(v.difference, v.slope);
    if (!Finite(step)) return false;
    const double miss = Modulus(v.difference);
    bool moved = false;
    // No distance exceeds an infinite radius (the search's), so none is worked out for it.
    const bool bounded = radius < std::numeric_limits<double>::infinity();
    for (int halving = 0; halving < 12 && !moved; ++halving) {
      const Complex next = Minus(y, step);
      if (bounded && Modulus(Minus(next, start)) > radius) return false;
      // No step left to take (a miss of exactly 0 that is no root gives a
      // step of 0): the value there is v, which misses by no less than itself
      // and is no root, and every halving of the step lands on y again, as
      // y minus a smaller step rounds to y too. Nothing is left to try.
      if (next.re == y.re && next.im == y.im) return false;
      const EquationValue w = EvaluateEquation(program, next);
      if (w.undefined == Undefined::kNone && (Modulus(w.difference) < miss || IsRoot(program, w, next))) {
        y = next;
        v = w;
        moved = true;
        break;
      }
      step = {step.re * 0.5, step.im * 0.5};
    }
    if (!moved) return false;
  }
  return false;
}

// The inverse that the steps apply to a function whose values are restricted
// (the function of the atn is tan); 0 for a function whose values are not.
unsigned char InverseOf(unsigned char function) {
  switch (function) {
    case fn::kAcs: return fn::kCos;
    case fn::kAhc: return fn::kHcs;
    case fn::kAhs: return fn::kHsn;
    case fn::kAht: return fn::kHtn;
    case fn::kAsn: return fn::kSin;
    case fn::kAtn: return fn::kTan;
    case fn::kLog: return fn::kExp;
    case fn::kLgt: return fn::kLgt;  // 10^t, below
    case fn::kSqr: return fn::kSqr;  // t^2, below
    default: return 0;
  }
}

bool Inverse(unsigned char function, Complex t, Complex& a) {
  const unsigned char inverse = InverseOf(function);
  if (inverse == 0) return false;
  if (function == fn::kSqr) {
    a = {t.re * t.re - t.im * t.im, 2.0 * t.re * t.im};
    return true;
  }
  if (function == fn::kLgt) {
    constexpr double kLn10 = 2.302585092994045684017991454684;
    return FunctionValue(fn::kExp, {t.re * kLn10, t.im * kLn10}, a) == Undefined::kNone;
  }
  return FunctionValue(inverse, t, a) == Undefined::kNone;
}

bool Near(Complex a, Complex b, double relative) {
  return Modulus(Minus(a, b)) <= relative * std::fmax(Modulus(a), Modulus(b));
}

// For a refused value: a function of the equation on which the steps inverted
// onto a value it never takes. At each function with restricted values, the
// value that would make the sides agree is found from the sensitivity of left
// minus right to the function's value; when the inverse of the function maps
// that value onto the function's argument (the steps inverted there) but the
// function does not map it back, that value is outside the function's values.
void FindExcludedValue(const EquationProgram& program, Complex x, SolutionCheck& check) {
  for (int k = 0; k < program.count; ++k) {
    if (InverseOf(program.op[k].code) == 0) continue;
    FunctionNode node{};
    if (!EvaluateFunctionNode(program, x, k, node)) continue;
    if (node.sensitivity.re == 0.0 && node.sensitivity.im == 0.0) continue;
    const Complex wanted = Minus(node.value, Quotient(check.residual, node.sensitivity));
    Complex a{};
    if (!Finite(wanted) || !Inverse(node.function, wanted, a) || !Near(a, node.argument, 1e-6)) continue;
    // The function at that argument: a value other than the one wanted shows
    // that it never takes it; none at all (a pole) shows only that the
    // wanted value lies beyond what a double can get near.
    Complex back{};
    if (FunctionValue(node.function, a, back) != Undefined::kNone || Near(back, wanted, 1e-6)) continue;
    check.function = node.function;
    check.wanted = wanted;
    return;
  }
}

// Whether p is, beyond doubt, no value of the function: its inverse takes p
// to an argument at which the function has another value. For a value the
// function takes, that cannot be, since the inverse undoes the function
// (sin(asn(z)) is z for every z) and the function then undoes the inverse.
// The argument must be a normal double, as a subnormal one keeps too few
// digits for the value there to tell anything (exp(-740)).
bool NeverTaken(unsigned char function, Complex p) {
  Complex a{}, back{};
  if (!Finite(p) || !Inverse(function, p, a) || !Finite(a)) return false;
  const double size = Modulus(a);
  if (size != 0.0 && !(size >= 1e-300 && size <= 1e300)) return false;
  return FunctionValue(function, a, back) == Undefined::kNone && !Near(back, p, 1e-6);
}

}  // namespace

// The value the terms ask of the function is worked out at the first point
// where the equation has one. It must stand beyond its own rounding: so must
// the points a small distance around it, whose radius the rounding of the
// terms stays far below. A square root takes no negative real value (only the
// lower side of its cut comes near them), which the points around such a
// value cannot show.
bool NoValueCanHold(const EquationProgram& program, const Complex* at, int count) {
  bool restReal = false;
  const int op = OuterFunctionOfX(program, restReal);
  if (op < 0 || InverseOf(program.op[op].code) == 0) return false;
  FunctionNode node{};
  EquationValue v{};
  int k = 0;
  for (; k < count; ++k) {
    if (!EvaluateFunctionNode(program, at[k], op, node)) continue;
    v = EvaluateEquation(program, at[k]);
    if (v.undefined == Undefined::kNone && std::isfinite(v.noise)) break;
  }
  if (k == count) return false;
  // Only + - and a sign lie between the function and left minus right.
  const double sign = node.sensitivity.re;
  if (node.sensitivity.im != 0.0 || (sign != 1.0 && sign != -1.0)) return false;
  const Complex wanted = Minus(node.value, {v.difference.re * sign, v.difference.im * sign});
  if (!Finite(wanted)) return false;
  if (node.function == fn::kSqr && restReal && wanted.im == 0.0 && wanted.re < 0.0) return true;
  const double r = 1e-4 * std::fmax(1.0, Modulus(wanted));
  if (!(kNoiseFactor * v.noise <= 1e-3 * r) || !NeverTaken(node.function, wanted)) return false;
  const Complex around[4] = {
      {wanted.re + r, wanted.im}, {wanted.re - r, wanted.im}, {wanted.re, wanted.im + r}, {wanted.re, wanted.im - r}};
  for (const Complex& p : around)
    if (!NeverTaken(node.function, p)) return false;
  return true;
}

// Left minus right is q = c/x^n or x^-n (n at most 1024), negated or not, plus
// terms that evaluate to exactly 0 with no error bound: a sum with such a 0
// is the other term, bound and all, unrounded. Only a quotient of a number by
// x or a whole power of x, or that power's reciprocal, is worked out: no
// cancellation, and the bound stays a few units of q's last place. No x
// passes IsRoot:
//  - x = 0 has no value (a division by 0, 0 to a negative power), nor has an
//    x where x^n overflows under c/x^n (under x^-n, q is 0 there, below the
//    normal doubles). Where x has an infinite part, q has no value, or q and
//    its slope are 0 and the slope times x's size, part of the noise, is no
//    number.
//  - Where q is a normal double, the noise is at most (12 + 2n) units of its
//    last place (its own rounding, x's rounding through a slope of n*q/x),
//    and the miss, q itself, lies far beyond four times that. (A power of x
//    below the normal doubles has no bound left: q's noise is infinite.)
//  - Where q falls below the normal doubles (a large x, or a c that small),
//    its bound is at least the smallest normal double, so four times the
//    noise is four times that at least, and the slope times |x|, about n*q,
//    is far below it. Of the four points IsRoot puts around x at 1e-6 of its
//    size, the one moved towards 0 along x's larger part is nearer to 0 by at
//    most 1.5e-6 of |x| and at least 4.9e-7: x^n there is smaller (it has a
//    value if x does), and q at most (1 + 1.5e-6)^n, under 1.002 times, larger,
//    within four times the noise. The circles of the winding count (radius
//    at most 8192e-6 of x's size, 0.0116 |x|) leave 0 outside: q neither
//    vanishes nor has a pole inside them, and between neighbouring points of
//    32 it turns by at most 2.3e-3 * n radians, under 2.4 and so less than
//    pi, so no turn is mistaken for one the other way round: the count is 0,
//    or -1 where a point lies within the bound or a turn reaches a quarter,
//    and never more.
// The searches take a root only where IsRoot holds (Newton's end, a bisected
// sign change, a point of a scan): they would end with none after all their
// steps, which is what skipping them gives at once.
bool NoRootCanBeAccepted(const EquationProgram& program) { return ReciprocalPowerOfX(program) > 0; }

SolutionCheck JudgeValue(const EquationProgram& program, Complex x) {
  SolutionCheck check;
  if (!program.valid || program.symbolic) return check;
  const EquationValue v = EvaluateEquation(program, x);
  if (v.undefined != Undefined::kNone) {
    check.verdict = CheckVerdict::kUndefined;
    check.undefined = v.undefined;
    return check;
  }
  check.residual = v.difference;
  Complex root{};
  if (Newton(program, x, kEnginePrecision * Modulus(x), kCheckSteps, root)) {
    check.verdict = CheckVerdict::kHolds;
    check.root = root;
    return check;
  }
  check.verdict = CheckVerdict::kFails;
  FindExcludedValue(program, x, check);
  return check;
}

SolutionCheck CheckSolution(WorkingState& st, EquationProgram& program, const char* equation, Complex x) {
  if (!CompileEquation(st, equation, program)) return SolutionCheck{};
  return JudgeValue(program, x);
}

namespace {

constexpr int kSearchSteps = 80;

// A root whose imaginary (or real) part is tiny beside the other is taken
// without it when that still is a root: Newton from a complex start often
// lands a few ulps off the real line. When it is not, the point lies within
// rounding of a branch cut, where left minus right comes near 0 only in the
// limit (sqr(x)=-2 approaches 4 from below the real axis, sqr having values
// with a non-negative imaginary part): no root, and false.
bool Tidied(const EquationProgram& program, Complex& r) {
  constexpr double kTiny = 1e-9;
  for (int part = 0; part < 2; ++part) {
    Complex t = r;
    if (part == 0 && r.im != 0.0 && std::fabs(r.im) <= kTiny * std::fabs(r.re)) t.im = 0.0;
    else if (part == 1 && r.re != 0.0 && std::fabs(r.re) <= kTiny * std::fabs(r.im)) t.re = 0.0;
    else continue;
    if (!IsRoot(program, EvaluateEquation(program, t), t)) return false;
    r = t;
  }
  return true;
}

// Whether a root next to the real axis is one only because it lies at a
// branch cut there. Left minus right of real numbers and functions is
// mirrored by the real axis where it is analytic, so the mirror image of a
// root is a root too (a polynomial's complex roots come in conjugate pairs);
// across a cut of the engine's logarithm or square root, which lie on the
// positive real axis, the mirror image misses by the jump.
bool OnBranchCut(const EquationProgram& program, Complex r) {
  constexpr double kNearAxis = 1e-6;
  if (r.im == 0.0 || std::fabs(r.im) > kNearAxis * Modulus(r)) return false;
  const Complex mirror{r.re, -r.im};
  return !IsRoot(program, EvaluateEquation(program, mirror), mirror);
}

// Whether a is a better root to report than b: a real one before a complex
// one, then the one nearer to `near`.
bool Better(Complex a, Complex b, Complex near) {
  const bool realA = a.im == 0.0;
  const bool realB = b.im == 0.0;
  if (realA != realB) return realA;
  return Modulus(Minus(a, near)) < Modulus(Minus(b, near));
}

// Bisects [a, b] on the real line, where left minus right is real and changes
// sign, down to neighbouring doubles; true with a root there when one of the
// ends is IsRoot (a pole also changes sign, and is not).
bool Bisect(const EquationProgram& program, double a, double fa, double b, Complex& root) {
  for (int k = 0; k < 200; ++k) {
    const double m = a + (b - a) * 0.5;
    if (m == a || m == b) break;
    const EquationValue v = EvaluateEquation(program, {m, 0.0});
    if (v.undefined != Undefined::kNone || v.difference.im != 0.0) return false;
    if (v.difference.re == 0.0) {
      root = {m, 0.0};
      return IsRoot(program, v, root);
    }
    if ((v.difference.re < 0.0) == (fa < 0.0)) {
      a = m;
      fa = v.difference.re;
    } else {
      b = m;
    }
  }
  for (const double end : {a, b}) {
    if (IsRoot(program, EvaluateEquation(program, {end, 0.0}), {end, 0.0})) {
      root = {end, 0.0};
      return true;
    }
  }
  return false;
}

// The real line from -1e6 to 1e6, four points a decade from 1e-6 up on either
// side of 0, with the first root found between two neighbours of opposite sign.
bool ScanRealLine(const EquationProgram& program, Complex near, Complex& best, bool& found) {
  constexpr int kPerDecade = 4;
  constexpr int kDecades = 12;
  constexpr int kPoints = 2 * kPerDecade * kDecades + 3;
  double at[kPoints];
  int n = 0;
  for (int k = kPerDecade * kDecades; k >= 0; --k) at[n++] = -std::pow(10.0, 6.0 - static_cast<double>(k) / kPerDecade);
  at[n++] = 0.0;
  for (int k = 0; k <= kPerDecade * kDecades; ++k) at[n++] = std::pow(10.0, static_cast<double>(k) / kPerDecade - 6.0);
  bool previous = false;
  double fp = 0.0;
  int brackets = 0;
  for (int k = 0; k < n && brackets < 8; ++k) {
    const EquationValue v = EvaluateEquation(program, {at[k], 0.0});
    const bool real = v.undefined == Undefined::kNone && v.difference.im == 0.0 && std::isfinite(v.difference.re);
    if (real && v.difference.re == 0.0 && IsRoot(program, v, {at[k], 0.0})) {
      const Complex r{at[k], 0.0};
      if (!found || Better(r, best, near)) best = r;
      found = true;
    }
    if (real && previous && (v.difference.re < 0.0) != (fp < 0.0) && v.difference.re != 0.0 && fp != 0.0) {
      ++brackets;
      Complex r{};
      if (Bisect(program, at[k - 1], fp, at[k], r)) {
        if (!found || Better(r, best, near)) best = r;
        found = true;
      }
    }
    previous = real;
    fp = v.difference.re;
  }
  return found;
}

}  // namespace

bool SearchSolution(const EquationProgram& program, const Complex* starts, int count, Complex& root) {
  if (!program.valid || program.symbolic || !program.hasX) return false;
  const Complex near = count > 0 ? starts[0] : Complex{0.0, 0.0};
  if (NoRootCanBeAccepted(program) || NoValueCanHold(program, starts, count)) return false;
  bool found = false;
  Complex best{};
  for (int k = 0; k < count; ++k) {
    // Newton goes the same way from the same start: once is enough.
    bool again = false;
    for (int j = 0; j < k && !again; ++j) again = std::memcmp(&starts[j], &starts[k], sizeof(Complex)) == 0;
    if (again) continue;
    Complex r{};
    if (!Newton(program, starts[k], std::numeric_limits<double>::infinity(), kSearchSteps, r)) continue;
    if (!Tidied(program, r) || OnBranchCut(program, r)) continue;
    if (!found || Better(r, best, near)) best = r;
    found = true;
  }
  if (!found || best.im != 0.0) ScanRealLine(program, near, best, found);
  if (found) root = best;
  return found;
}

// ---------------------------------------------------------------------------
// Every root: SearchSolutions

namespace {

using Z = std::complex<double>;

Z ToZ(Complex c) { return {c.re, c.im}; }
Complex FromZ(Z z) { return {z.real(), z.imag()}; }

// A list of roots of fixed room that keeps each root once.
struct RootList {
  Complex* roots;
  int room;
  int count = 0;
  const Complex* known;
  int knownCount;

  bool Has(Complex r) const {
    for (int k = 0; k < knownCount; ++k)
      if (SameRoot(known[k], r)) return true;
    for (int k = 0; k < count; ++k)
      if (SameRoot(roots[k], r)) return true;
    return false;
  }
  bool Full() const { return count >= room; }
  // Takes r once it is a root that is not on a branch cut and not listed yet.
  void Offer(const EquationProgram& program, Complex r) {
    if (Full() || !IsRoot(program, EvaluateEquation(program, r), r)) return;
    if (!Tidied(program, r) || OnBranchCut(program, r) || Has(r)) return;
    roots[count++] = r;
  }
};

// Newton from `start` to a root, then offered to the list.
void PolishAndOffer(const EquationProgram& program, Complex start, RootList& list) {
  Complex r{};
  if (Newton(program, start, std::numeric_limits<double>::infinity(), kSearchSteps, r)) list.Offer(program, r);
}

// The coefficients of left minus right when it is a polynomial of degree 1 to
// 15: read off 16 values on the unit circle (a discrete Fourier transform,
// exact for such a polynomial up to rounding) and confirmed at three points
// off the circle. Returns the degree, 0 when it is not such a polynomial.
constexpr int kFitPoints = 16;
int PolynomialOf(const EquationProgram& program, Z (&c)[kFitPoints]) {
  constexpr double kTwoPi = 6.283185307179586476925;
  Z value[kFitPoints];
  for (int m = 0; m < kFitPoints; ++m) {
    const Z z = std::polar(1.0, kTwoPi * m / kFitPoints);
    const EquationValue v = EvaluateEquation(program, FromZ(z));
    if (v.undefined != Undefined::kNone || !Finite(v.difference)) return 0;
    value[m] = ToZ(v.difference);
  }
  double largest = 0.0;
  for (int j = 0; j < kFitPoints; ++j) {
    Z sum = 0.0;
    for (int m = 0; m < kFitPoints; ++m) sum += value[m] * std::polar(1.0, -kTwoPi * j * m / kFitPoints);
    c[j] = sum / static_cast<double>(kFitPoints);
    largest = std::fmax(largest, std::abs(c[j]));
  }
  if (largest == 0.0) return 0;
  int degree = kFitPoints - 1;
  while (degree > 0 && std::abs(c[degree]) <= 1e-13 * largest) {
    c[degree] = 0.0;
    --degree;
  }
  // A polynomial of degree 15 or more, or a function that is none, would
  // fill every coefficient: the top one must be clearly zero.
  if (degree == 0 || degree == kFitPoints - 1) return 0;
  for (const Z z : {Z(0.37, 0.61), Z(2.3, -1.1), Z(-3.7, 0.2)}) {
    const EquationValue v = EvaluateEquation(program, FromZ(z));
    if (v.undefined != Undefined::kNone || !Finite(v.difference)) return 0;
    Z p = 0.0;
    double scale = 0.0;
    for (int j = degree; j >= 0; --j) {
      p = p * z + c[j];
      scale = scale * std::abs(z) + std::abs(c[j]);
    }
    if (std::abs(p - ToZ(v.difference)) > 1e-8 * scale) return 0;
  }
  return degree;
}

// The roots of the polynomial c[0] + ... + c[degree] x^degree by Aberth's
// method, all at once from points spread on a circle of the roots' size.
void PolynomialRoots(const Z (&c)[kFitPoints], int degree, Z* roots) {
  double radius = 0.0;  // the largest root is at most this (Cauchy's bound)
  for (int j = 0; j < degree; ++j) radius = std::fmax(radius, std::abs(c[j] / c[degree]));
  radius = std::fmin(1.0 + radius, 1e6);
  for (int k = 0; k < degree; ++k) roots[k] = std::polar(radius, 6.283185307179586 * (k + 0.25) / degree);
  for (int round = 0; round < 200; ++round) {
    double moved = 0.0;
    for (int k = 0; k < degree; ++k) {
      Z p = c[degree];
      Z dp = 0.0;
      for (int j = degree - 1; j >= 0; --j) {
        dp = dp * roots[k] + p;
        p = p * roots[k] + c[j];
      }
      if (p == 0.0) continue;
      const Z ratio = p / dp;
      Z others = 0.0;
      for (int j = 0; j < degree; ++j)
        if (j != k) others += 1.0 / (roots[k] - roots[j]);
      const Z step = ratio / (1.0 - ratio * others);
      if (!std::isfinite(step.real()) || !std::isfinite(step.imag())) continue;
      roots[k] -= step;
      moved = std::fmax(moved, std::abs(step) / std::fmax(1.0, std::abs(roots[k])));
    }
    if (moved < 1e-15) break;
  }
}

// A root of multiplicity m is a simple root of the (m-1)-th derivative, where
// Newton's method finds it to the rounding of the coefficients: from `near`,
// on that derivative of c[0] + ... + c[degree] x^degree.
Z RootOfDerivative(const Z (&c)[kFitPoints], int degree, int order, Z near) {
  if (order <= 0) return near;
  Z d[kFitPoints] = {};
  const int top = degree - order;
  for (int j = 0; j <= top; ++j) {
    double factor = 1.0;
    for (int k = j + 1; k <= j + order; ++k) factor *= k;
    d[j] = c[j + order] * factor;
  }
  Z y = near;
  for (int round = 0; round < 30; ++round) {
    Z p = d[top];
    Z dp = 0.0;
    for (int j = top - 1; j >= 0; --j) {
      dp = dp * y + p;
      p = p * y + d[j];
    }
    if (dp == 0.0) break;
    const Z step = p / dp;
    if (!std::isfinite(step.real()) || !std::isfinite(step.imag()) || std::abs(step) > 1e-2 * std::fmax(1.0, std::abs(near)))
      return near;
    y -= step;
    if (std::abs(step) <= 1e-16 * std::fmax(1.0, std::abs(y))) break;
  }
  return y;
}

// Newton's method on left minus right with every root of `divided` divided
// out, so that it is drawn to a root not found yet.
bool DeflatedNewton(const EquationProgram& program, Complex start, const Complex* divided, int count, Complex& end) {
  Z y = ToZ(start);
  for (int k = 0; k < kSearchSteps; ++k) {
    const EquationValue v = EvaluateEquation(program, FromZ(y));
    if (v.undefined != Undefined::kNone || !Finite(v.difference) || !Finite(v.slope)) return false;
    const Z d = ToZ(v.difference);
    if (d == 0.0) break;
    Z inverse = ToZ(v.slope) / d;  // (d/dx) log of the deflated function
    for (int j = 0; j < count; ++j) inverse -= 1.0 / (y - ToZ(divided[j]));
    if (inverse == 0.0) return false;
    const Z step = 1.0 / inverse;
    if (!std::isfinite(step.real()) || !std::isfinite(step.imag())) return false;
    y -= step;
    if (std::abs(step) <= 1e-15 * std::fmax(1.0, std::abs(y))) break;
  }
  end = FromZ(y);
  return true;
}

// The real line: sign changes of a real left minus right, bisected, and the
// points where its size is smaller than at both neighbours (a root that
// touches 0 without crossing), followed by Newton. Steps of 0.05 within 10
// of 0, then eight points a decade out to 1e6.
void ScanRealRoots(const EquationProgram& program, RootList& list) {
  constexpr int kNear = 400;
  constexpr int kPerDecade = 8;
  constexpr int kDecades = 5;
  constexpr int kFar = kPerDecade * kDecades;
  double at[2 * kFar + kNear + 1];
  int n = 0;
  for (int k = kFar; k >= 1; --k) at[n++] = -10.0 * std::pow(10.0, static_cast<double>(k) / kPerDecade);
  for (int k = 0; k <= kNear; ++k) at[n++] = -10.0 + 20.0 * k / kNear;
  for (int k = 1; k <= kFar; ++k) at[n++] = 10.0 * std::pow(10.0, static_cast<double>(k) / kPerDecade);
  double f[2 * kFar + kNear + 1];
  bool real[2 * kFar + kNear + 1];
  for (int k = 0; k < n; ++k) {
    const EquationValue v = EvaluateEquation(program, {at[k], 0.0});
    real[k] = v.undefined == Undefined::kNone && v.difference.im == 0.0 && std::isfinite(v.difference.re);
    f[k] = real[k] ? v.difference.re : 0.0;
    if (real[k] && f[k] == 0.0) list.Offer(program, {at[k], 0.0});
  }
  for (int k = 1; k < n && !list.Full(); ++k) {
    if (!real[k] || !real[k - 1]) continue;
    if (f[k] != 0.0 && f[k - 1] != 0.0 && (f[k] < 0.0) != (f[k - 1] < 0.0)) {
      Complex r{};
      if (Bisect(program, at[k - 1], f[k - 1], at[k], r)) list.Offer(program, r);
    } else if (k + 1 < n && real[k + 1] && std::fabs(f[k]) < std::fabs(f[k - 1]) &&
               std::fabs(f[k]) < std::fabs(f[k + 1]) && (f[k] < 0.0) == (f[k + 1] < 0.0)) {
      PolishAndOffer(program, {at[k], 0.0}, list);
    }
  }
}

}  // namespace

bool SameRoot(Complex a, Complex b) {
  return Modulus(Minus(a, b)) <= kEnginePrecision * std::fmax(1.0, Modulus(a));
}

int SearchSolutions(const EquationProgram& program, const Complex* known, int knownCount, Complex* roots, int room) {
  if (!program.valid || program.symbolic || !program.hasX || room <= 0) return 0;
  // The search cannot find what provably is not there, nor anything where no
  // point is accepted, whatever roots are known.
  if (NoRootCanBeAccepted(program)) return 0;
  static constexpr Complex kProbes[] = {{0.0, 0.0}, {1.0, 0.0}, {-1.0, 0.0}, {0.5, 0.5}, {2.0, 0.0}};
  if (knownCount == 0 && NoValueCanHold(program, kProbes, static_cast<int>(sizeof kProbes / sizeof kProbes[0])))
    return 0;
  RootList list{roots, room, 0, known, knownCount};
  Z c[kFitPoints];
  const int degree = PolynomialOf(program, c);
  if (degree > 0) {
    Z found[kFitPoints];
    PolynomialRoots(c, degree, found);
    // A root of multiplicity m comes out as m values around it, each off by
    // about the m-th root of the rounding (1e-4 for four), all within the
    // noise of the polynomial there; their mean is the root to the rounding.
    // Values this close that are not one root are taken one by one.
    bool grouped[kFitPoints] = {};
    for (int k = 0; k < degree; ++k) {
      if (grouped[k]) continue;
      int members[kFitPoints];
      int m = 0;
      Z sum = 0.0;
      for (int j = k; j < degree; ++j) {
        if (grouped[j] || std::abs(found[j] - found[k]) > 1e-2 * std::fmax(1.0, std::abs(found[k]))) continue;
        grouped[j] = true;
        members[m++] = j;
        sum += found[j];
      }
      const Complex mean = FromZ(RootOfDerivative(c, degree, m - 1, sum / static_cast<double>(m)));
      const int before = list.count;
      if (m > 1) list.Offer(program, mean);
      if (list.count > before) continue;
      for (int j = 0; j < m; ++j) PolishAndOffer(program, FromZ(found[members[j]]), list);
    }
    return list.count;
  }
  ScanRealRoots(program, list);
  static constexpr Complex kStarts[] = {{0.5, 0.5}, {-0.5, 0.5}, {1.5, 1.5}, {-1.5, 1.5}, {0.0, 3.0},
                                        {3.0, -1.0}, {-3.0, -1.0}, {0.2, -0.7}, {6.0, 4.0}, {-6.0, 4.0}};
  Complex divided[kMaxSearchedRoots + 16];
  for (const Complex start : kStarts) {
    if (list.Full()) break;
    int count = 0;
    for (int k = 0; k < knownCount && count < 16; ++k) divided[count++] = known[k];
    for (int k = 0; k < list.count && count < kMaxSearchedRoots + 16; ++k) divided[count++] = list.roots[k];
    Complex end{};
    if (DeflatedNewton(program, start, divided, count, end)) PolishAndOffer(program, end, list);
  }
  return list.count;
}

}  // namespace engine
