// SPDX-License-Identifier: MIT
// Complex arithmetic on pairs of doubles, flushing near-cancellations to exact zero.
#include "engine/complex.h"

#include <cmath>

#include "engine/state.h"

namespace engine {

// Each result part is compared with NearlyEqual before it is formed: when the
// two terms that make it cancel to within the engine's tolerance the part
// becomes an exact 0, which is what later rewriting steps test for.

void ComplexAdd(Complex& z, double a, double b) {
  z.re = NearlyEqual(z.re, -a) ? 0.0 : z.re + a;
  z.im = NearlyEqual(z.im, -b) ? 0.0 : z.im + b;
}

void ComplexMul(Complex& z, double a, double b) {
  const double p = z.re * a;
  const double q = z.im * b;
  const double r = z.re * b;
  const double t = z.im * a;
  z.re = NearlyEqual(p, q) ? 0.0 : p - q;
  z.im = NearlyEqual(r, -t) ? 0.0 : r + t;
}

bool ComplexRecip(Complex& z) {
  const double d = z.re * z.re + z.im * z.im;
  if (d == 0.0) return false;
  z.re = z.re / d;
  z.im = -z.im / d;
  return true;
}

// The root with a non-negative imaginary part: sqrt(3 - 4i) is -2 + i.
void ComplexSqrt(Complex& z) {
  const double r = std::sqrt(z.re * z.re + z.im * z.im);
  const double sign = z.im < 0.0 ? -1.0 : 1.0;
  const double re = NearlyEqual(r, -z.re) ? 0.0 : sign * std::sqrt((z.re + r) * 0.5);
  const double im = NearlyEqual(r, z.re) ? 0.0 : std::sqrt((r - z.re) * 0.5);
  z.re = re;
  z.im = im;
}

// The argument lies in [0, 2*pi), so log(-i) is 1.5*pi*i.
bool ComplexLog(Complex& z) {
  double arg = 0.0;
  if (z.re == 0.0) {
    if (z.im > 0.0) arg = std::atan(1.0) * 2.0;
    else if (z.im < 0.0) arg = std::atan(1.0) * 6.0;
  } else {
    arg = std::atan(z.im / z.re);
    if (z.re < 0.0) arg += std::atan(1.0) * 4.0;
    else if (z.im < 0.0) arg += std::atan(1.0) * 8.0;
  }
  if (z.re == 0.0 && z.im == 0.0) return false;
  const double d = z.im * z.im + z.re * z.re;
  z.re = NearlyEqual(d, 1.0) ? 0.0 : std::log(d) * 0.5;
  z.im = arg;
  return true;
}

// A modulus beyond 10^18 is refused; one below 10^-18 is 0. The cosine and
// sine are flushed against the scale of the argument up to 1, the scale of
// the values themselves: exp(pi*i) is exactly -1, and a cosine of a small
// argument is flushed only below its own precision. Flushing against a large
// argument would erase every value: beyond 10^7 each cosine and sine is
// within 10^-7 of the argument's size.
bool ComplexExp(Complex& z) {
  if (z.re > 18.0 * std::log(10.0)) return false;
  if (z.re < 18.0 * std::log(0.1)) {
    z.re = 0.0;
    z.im = 0.0;
    return true;
  }
  const double scale = std::fmin(std::fabs(z.im), 1.0);
  double c = std::cos(z.im);
  if (NearlyEqual(c + scale, scale)) c = 0.0;
  const double e = std::exp(z.re);
  const double s = std::sin(z.im);
  const double im = NearlyEqual(s + scale, scale) ? 0.0 : e * s;
  z.re = e * c;
  z.im = im;
  return true;
}

}  // namespace engine
