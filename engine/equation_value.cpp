// SPDX-License-Identifier: MIT
// The value of an equation's two sides at a value of x, at full double precision.
//
// The equation is read once into stack instructions (CompileEquation) and then
// evaluated at as many values of x as the check and the numerical search need.
// Every value carries its derivative with respect to x (forward mode) and a
// bound of the rounding error it has gathered (a running error analysis): each
// operation adds the error its operands bring, weighted by how strongly the
// result depends on them, and a few units in the last place of its own result.
#include "engine/equation_value.h"

#include <cmath>
#include <complex>
#include <cstring>
#include <limits>

#include "engine/number_syntax.h"
#include "engine/pieces.h"
#include "engine/syntax.h"

namespace engine {
namespace {

using C = std::complex<double>;

// Instruction codes; function codes (all above 32) stand for themselves.
enum OpCode : unsigned char {
  kOpNumber = 1,
  kOpX,
  kOpAdd,
  kOpSub,
  kOpMul,
  kOpDiv,
  kOpNeg,
  kOpPow,
  kOpSplit,  // the left side is complete
};

// At most one operand per two characters, each but the last followed by an operator.
constexpr int kStackRoom = kMaxPieces / 2 + 2;

constexpr double kUnit = std::numeric_limits<double>::epsilon() / 2;  // 2^-53
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kSmallest = std::numeric_limits<double>::min();  // the smallest normal double
constexpr double kTwoPi = 6.283185307179586476925286766559;
constexpr double kLn10 = 2.302585092994045684017991454684;

// A few units in the last place: what one complex operation or one call of a
// complex library function adds to its result, generously.
constexpr double kArithmeticUlps = 4.0;
constexpr double kFunctionUlps = 16.0;

// Reads the text by the engine's priorities: sums, then products, then power
// chains (a^b^c is (a^b)^c), then functions and operands. A run of signs binds
// as the level array binds it: at the start of a sum it negates the product
// that follows, after * or / the power chain that follows, after ^ only the
// operand or function that follows.
class Compiler {
 public:
  Compiler(const char* text, EquationProgram& program) : t_(text), p_(program) {}

  bool Run() {
    p_.count = 0;
    p_.depth = 0;
    Sum();
    if (t_[i_] != '=') return false;
    ++i_;
    Emit(kOpSplit);
    Sum();
    return ok_ && t_[i_] == 0 && height_ == 2;
  }

 private:
  const char* t_;
  EquationProgram& p_;
  int i_ = 0;
  int height_ = 0;
  bool ok_ = true;

  void Emit(unsigned char code, double number = 0.0) {
    if (p_.count >= kEquationOpRoom) {
      ok_ = false;
      return;
    }
    p_.op[p_.count++] = {code, number};
    if (code == kOpNumber || code == kOpX) ++height_;
    else if (code == kOpAdd || code == kOpSub || code == kOpMul || code == kOpDiv || code == kOpPow) --height_;
    if (height_ > p_.depth) p_.depth = height_;
    if (height_ > kStackRoom) ok_ = false;
  }

  bool Signs() {
    bool negative = false;
    while (t_[i_] == '+' || t_[i_] == '-') negative ^= t_[i_++] == '-';
    return negative;
  }

  void Sum() {
    const bool negative = Signs();
    Product();
    if (negative) Emit(kOpNeg);
    while (ok_ && (t_[i_] == '+' || t_[i_] == '-')) {
      const bool minus = t_[i_++] == '-';
      const bool negate = Signs();
      Product();
      if (negate) Emit(kOpNeg);
      Emit(minus ? kOpSub : kOpAdd);
    }
  }

  void Product() {
    Power();
    while (ok_ && (t_[i_] == '*' || t_[i_] == '/')) {
      const bool divide = t_[i_++] == '/';
      const bool negative = Signs();
      Power();
      if (negative) Emit(kOpNeg);
      Emit(divide ? kOpDiv : kOpMul);
    }
  }

  void Power() {
    Primary();
    while (ok_ && t_[i_] == '^') {
      ++i_;
      const bool negative = Signs();
      Primary();
      if (negative) Emit(kOpNeg);
      Emit(kOpPow);
    }
  }

  void Bracketed() {
    if (t_[i_] != '(') {
      ok_ = false;
      return;
    }
    ++i_;
    Sum();
    if (t_[i_] != ')') {
      ok_ = false;
      return;
    }
    ++i_;
  }

  void Primary() {
    if (!ok_) return;
    const char c = t_[i_];
    if (c == '(') {
      Bracketed();
    } else if ((c >= '0' && c <= '9') || c == '.') {
      double value = 0.0;
      const int last = ReadNumber(t_, i_, &value);
      if (last < i_) {
        ok_ = false;
        return;
      }
      i_ = last + 1;
      Emit(kOpNumber, value);
    } else if (IsLetter(static_cast<Piece>(c)) && IsLetter(static_cast<Piece>(t_[i_ + 1]))) {
      const Piece code = t_[i_ + 2] != 0 ? FunctionCode(t_ + i_) : 0;
      if (code == 0) {
        ok_ = false;
        return;
      }
      i_ += 3;
      Bracketed();
      Emit(code);
    } else if (c == 'x') {
      ++i_;
      p_.hasX = true;
      Emit(kOpX);
    } else if (IsLetter(static_cast<Piece>(c))) {
      ++i_;
      p_.symbolic = true;
      Emit(kOpNumber, 0.0);
    } else {
      ok_ = false;
    }
  }
};

// A value with its derivative and the bound of its rounding error.
struct Dual {
  C v;
  C d;
  double e;
  // The value is real in exact arithmetic too, not only in its rounded form:
  // its imaginary part is an exact 0, so that it lies on the real axis
  // whatever its error (see OnCut).
  bool real = false;
  // A bound of the error of the imaginary part alone, at most e: a sum or a
  // product with real numbers keeps it relative to the imaginary part
  // (1e3+7*x at x = -142.857 - 1.9e-13i has an error of 1e-13 but an
  // imaginary part of -1.3e-12 known to the last bits), while a quotient, a
  // power or a function shares e between the parts.
  double ie = 0.0;
};

// The engine's logarithm: the argument in [0, 2*pi).
C Log(C z) {
  double arg = std::atan2(z.imag(), z.real());
  if (arg < 0.0) arg += kTwoPi;
  return {std::log(std::abs(z)), arg};
}

// The engine's square root: the one with a non-negative imaginary part.
C Sqr(C z) {
  const C r = std::sqrt(z);
  return r.imag() < 0.0 ? -r : r;
}

// The logarithm of w where w * other is exactly 1 in exact arithmetic: the
// larger of the two in modulus is used, so that neither cancels. log(1/other)
// is -log(other) with the argument brought back into [0, 2*pi).
C LogOfPair(C w, C other) {
  if (std::norm(w) >= std::norm(other)) return Log(w);
  C r = -Log(other);
  if (r.imag() < 0.0) r += C{0.0, kTwoPi};
  return r;
}

bool Finite(C z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); }

// a to the power n for a whole n: repeated squaring, exact where the powers
// are representable, the same value as exp(n*log(a)) on every branch.
C WholePower(C a, long long n) {
  const bool invert = n < 0;
  unsigned long long k = invert ? 0ull - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
  C result{1.0, 0.0};
  C base = a;
  while (k != 0) {
    if (k & 1u) result *= base;
    k >>= 1;
    if (k != 0) base *= base;
  }
  return invert ? C{1.0, 0.0} / result : result;
}

bool IsWhole(C b, long long& n) {
  if (b.imag() != 0.0 || !(std::fabs(b.real()) <= 1024.0) || std::trunc(b.real()) != b.real()) return false;
  n = static_cast<long long>(b.real());
  return true;
}

}  // namespace

bool CompileEquation(WorkingState& st, const char* equation, EquationProgram& program, bool checked) {
  program.valid = false;
  program.symbolic = false;
  program.hasX = false;
  program.count = 0;
  if (equation == nullptr) return false;
  if (checked) {
    // The reading recurses once per bracket and sign: it takes no longer text
    // than the syntax check would have passed.
    if (std::strlen(equation) > static_cast<std::size_t>(kMaxPieces)) return false;
  } else {
    // The syntax check's messages go nowhere.
    st.out = OutputText{};
    st.messages = nullptr;
    if (CheckSyntax(st, equation) != 0) return false;
  }
  program.valid = Compiler(equation, program).Run();
  return program.valid;
}

namespace {

// The cuts of the engine's logarithm and square root lie on the positive real
// axis, and the values on them are those of the upper side (arg 0, the root
// with a non-negative imaginary part); just below, the logarithm is 2*pi*i
// further and the root has the other sign. An argument that lies within its
// rounding error of the axis cannot be told by the arithmetic from one on it,
// and is taken as on it: so is a limit at the cut, approached from below,
// told from a root (5=-sqr(662^x) at a point where 662^x is 25 - 1.6e-14i
// with an error of 1e-13: sqr is -5 there and the sides agree, but it never
// takes the value -5, and on the cut it is 5), while a root on the cut that
// the side above leads up to (x*-log(7*x^x)=x, where 7*x^x is e^-1) stays one.
// `eu` is the error of u; none (0) leaves u as it is. Counts in `snaps` each
// argument it moves.
C OnCut(C u, double eu, int& snaps) {
  if (!(eu > 0.0 && u.real() > 0.0 && std::fabs(u.imag()) <= eu) || u.imag() == 0.0) return u;
  ++snaps;
  return {u.real(), 0.0};
}

// The bound of the error of r = Sqr(s) from an error es of s: the slope
// 1/(2r), or at r = 0 the root of the error.
double RootError(C r, double es) { return r == 0.0 ? std::sqrt(es) : es / std::abs(r); }

// The value of `function` at z. With e >= 0, the error of z, the square root
// and the logarithm that an inverse function is built from take an argument
// within its error of their cut as on it (OnCut); each such argument's error
// comes from e and from its own rounding (atn(w) for w = 1e-61 - 6e-62i gives
// the logarithm 1 - 1.2e-61i, where rounding leaves 1e-16 of 1: atn is pi
// below the cut, and 0 on it). A logarithm or a square root of z itself
// takes z as on the cut when its imaginary part is within eImag, the error of
// that part alone.
// The square root an inverse function is built from, kept for its slope (the
// reciprocal of that root, give or take a factor of -1 or -i), which is then
// not worked out again: the same operations on the same argument.
struct BuiltRoot {
  bool valid = false;  // the root is of the argument as given, not taken onto a cut
  C value;
};

Undefined Evaluate(unsigned char function, C z, double e, double eImag, C& w, int& snaps,
                   BuiltRoot* built = nullptr) {
  constexpr double kOwn = kFunctionUlps * kUnit;
  const bool snap = e >= 0.0;
  if (snap && (function == fn::kLog || function == fn::kLgt || function == fn::kSqr)) z = OnCut(z, eImag, snaps);
  const C i{0.0, 1.0};
  // The square root of s, worked out from z, and the error of the arguments
  // of the logarithm that are formed with it.
  auto root = [&](C s, double& eu) {
    const double es = snap ? 2.0 * std::abs(z) * e + kOwn * (std::norm(z) + 1.0) : 0.0;
    const int before = snaps;
    const C r = Sqr(OnCut(s, es, snaps));
    if (built != nullptr && snaps == before) *built = {true, r};
    eu = snap ? e + RootError(r, es) + kOwn * (std::abs(z) + std::abs(r)) : 0.0;
    return r;
  };
  auto pair = [&](C u, C other, double eu) { return LogOfPair(OnCut(u, eu, snaps), OnCut(other, eu, snaps)); };
  auto ratio = [&](C a, C b) {
    const C u = a / b;
    return OnCut(u, snap ? std::abs(u) * e * (1.0 / std::abs(a) + 1.0 / std::abs(b)) + kOwn * std::abs(u) : 0.0, snaps);
  };
  double eu = 0.0;
  switch (function) {
    case fn::kAcs: {  // -i*log(z + sqrt(z*z - 1))
      const C r = root(z * z - 1.0, eu);
      w = -i * pair(z + r, z - r, eu);
      break;
    }
    case fn::kAhc: {  // log(z - sqrt(z*z - 1))
      const C r = root(z * z - 1.0, eu);
      w = pair(z - r, z + r, eu);
      break;
    }
    case fn::kAhs: {  // log(z + sqrt(z*z + 1))
      const C r = root(z * z + 1.0, eu);
      w = pair(z + r, r - z, eu);
      break;
    }
    case fn::kAsn: {  // -i*log(sqrt(1 - z*z) + i*z)
      const C r = root(1.0 - z * z, eu);
      w = -i * pair(r + i * z, r - i * z, eu);
      break;
    }
    case fn::kAtn: {  // -i/2*log((1 + i*z) / (1 - i*z))
      const C a = 1.0 + i * z;
      const C b = 1.0 - i * z;
      if (a == 0.0 || b == 0.0) return Undefined::kAtnPole;
      w = C{0.0, -0.5} * Log(ratio(a, b));
      break;
    }
    case fn::kAht: {  // log((1 + z) / (1 - z)) / 2
      const C a = 1.0 + z;
      const C b = 1.0 - z;
      if (a == 0.0 || b == 0.0) return Undefined::kAhtPole;
      w = 0.5 * Log(ratio(a, b));
      break;
    }
    case fn::kCos: w = std::cos(z); break;
    case fn::kSin: w = std::sin(z); break;
    case fn::kTan: w = std::tan(z); break;
    case fn::kExp: w = std::exp(z); break;
    case fn::kHcs: w = std::cosh(z); break;
    case fn::kHsn: w = std::sinh(z); break;
    case fn::kHtn: w = std::tanh(z); break;
    case fn::kLog:
      if (z == 0.0) return Undefined::kLogOfZero;
      w = Log(z);
      break;
    case fn::kLgt:
      if (z == 0.0) return Undefined::kLogOfZero;
      w = Log(z) / kLn10;
      break;
    case fn::kSqr: w = Sqr(z); break;
    default: return Undefined::kOverflow;
  }
  if (!Finite(w)) return Undefined::kOverflow;
  return Undefined::kNone;
}

}  // namespace

Undefined FunctionValue(unsigned char function, Complex zin, Complex& out) {
  C w;
  int snaps = 0;
  const Undefined why = Evaluate(function, C{zin.re, zin.im}, -1.0, 0.0, w, snaps);
  if (why != Undefined::kNone) return why;
  out = {w.real(), w.imag()};
  return Undefined::kNone;
}

namespace {

// The derivative of a function at z, given its value w there.
C FunctionSlope(unsigned char function, C z, C w, const BuiltRoot& built) {
  const C i{0.0, 1.0};
  switch (function) {
    case fn::kAcs: return -i / (built.valid ? built.value : Sqr(z * z - 1.0));
    case fn::kAhc: return -1.0 / (built.valid ? built.value : Sqr(z * z - 1.0));
    case fn::kAhs: return 1.0 / (built.valid ? built.value : Sqr(z * z + 1.0));
    case fn::kAsn: return 1.0 / (built.valid ? built.value : Sqr(1.0 - z * z));
    case fn::kAtn: return 1.0 / (1.0 + z * z);
    case fn::kAht: return 1.0 / (1.0 - z * z);
    case fn::kCos: return -std::sin(z);
    case fn::kSin: return std::cos(z);
    case fn::kTan: return 1.0 + w * w;
    case fn::kExp: return w;
    case fn::kHcs: return std::sinh(z);
    case fn::kHsn: return std::cosh(z);
    case fn::kHtn: return 1.0 - w * w;
    case fn::kLog: return 1.0 / z;
    case fn::kLgt: return 1.0 / (z * kLn10);
    case fn::kSqr: return 0.5 / w;
    default: return 0.0;
  }
}

// Whether z lies within `reach` of a point where the function is singular (a
// pole, a logarithm's 0, a square root's branch point); never for an entire
// function, unless the reach is infinite. An argument whose error bound
// reaches half of that distance may lie on either side of the singularity:
// its value has no bound. A point farther off in one part than the reach is
// farther off in all (the modulus is at least the larger part, and so is its
// rounding), so the modulus is worked out only for the points that may be near.
bool NearSingular(unsigned char function, C z, double reach) {
  auto within = [reach](C d) {
    if (reach < std::fmax(std::fabs(d.real()), std::fabs(d.imag()))) return false;
    return reach >= std::abs(d);
  };
  switch (function) {
    case fn::kLog:
    case fn::kLgt:
    case fn::kSqr: return within(z);
    case fn::kAcs:
    case fn::kAhc:
    case fn::kAsn:
    case fn::kAht: return within(z - 1.0) || within(z + 1.0);
    case fn::kAhs:
    case fn::kAtn: return within(z - C{0.0, 1.0}) || within(z + C{0.0, 1.0});
    case fn::kTan: return reach >= std::abs(std::cos(z));
    case fn::kHtn: return reach >= std::abs(std::cosh(z));
    default: return reach >= kInfinity;
  }
}

// The size that the error bounds use: |re| + |im|, at least the modulus and at
// most 1.5 times it, and far cheaper than the modulus itself.
double Size(C z) { return std::fabs(z.real()) + std::fabs(z.imag()); }

// The inverse functions, each built here from the logarithm and the square root.
bool IsBuiltFromLog(unsigned char function) {
  return function == fn::kAcs || function == fn::kAhc || function == fn::kAhs || function == fn::kAsn ||
         function == fn::kAtn || function == fn::kAht;
}

// The functions that repeat along the real or the imaginary axis.
bool IsPeriodic(unsigned char function) {
  return function == fn::kSin || function == fn::kCos || function == fn::kTan || function == fn::kExp ||
         function == fn::kHcs || function == fn::kHsn || function == fn::kHtn;
}

// The functions whose singular points are those of a square root.
bool HasRootBranchPoint(unsigned char function) {
  return function == fn::kSqr || function == fn::kAcs || function == fn::kAsn || function == fn::kAhc ||
         function == fn::kAhs;
}

// The functions that are never 0, so that a 0 from them is an underflow.
bool IsExponential(unsigned char function) {
  return function == fn::kExp || function == fn::kHcs;
}

// Whether a function takes a real argument z to a real value in exact
// arithmetic (sqr(-4) is 2i, acs(2) is 1.317i, atn(3) is real).
bool RealOnReals(unsigned char function, double z) {
  switch (function) {
    case fn::kLog:
    case fn::kLgt: return z > 0.0;
    case fn::kSqr: return z >= 0.0;
    case fn::kAcs:
    case fn::kAsn: return z >= -1.0 && z <= 1.0;
    case fn::kAhc: return z >= 1.0;
    case fn::kAht: return z > -1.0 && z < 1.0;
    default: return true;  // sin, cos, tan, exp, hcs, hsn, htn, atn, ahs
  }
}

// Propagates an operand's error bound through a factor of sensitivity `slope`;
// an exact operand brings none, whatever the slope.
double Carried(double error, C slope) { return error == 0.0 ? 0.0 : error * Size(slope); }

// A stack entry: a Dual without std::complex's constructors, so that the
// stack is not cleared at every evaluation.
struct Slot {
  double part[4];  // value re, im, derivative re, im
  double e;
  bool real;
  double ie;
};

Dual Load(const Slot& s) { return {C{s.part[0], s.part[1]}, C{s.part[2], s.part[3]}, s.e, s.real, s.ie}; }

void Put(Slot& s, const Dual& d) {
  s.part[0] = d.v.real();
  s.part[1] = d.v.imag();
  s.part[2] = d.d.real();
  s.part[3] = d.d.imag();
  s.e = d.e;
  s.real = d.real;
  s.ie = d.ie;
}

struct Sides {
  Undefined undefined = Undefined::kNone;
  bool underflow = false;
  bool snapped = false;  // an argument was taken onto a cut
  Dual left{}, right{};
};

// Runs the program at x. With `seed` at an instruction applying a function,
// derivatives are taken with respect to that function's value instead of x,
// and the function's argument and value are kept in `node`.
Sides Run(const EquationProgram& p, C x, int seed, FunctionNode* node, bool onCut = false) {
  Sides result;
  int snaps = 0;
  Slot stack[kStackRoom];  // left uninitialised: only what is pushed is read
  int top = 0;
  const C xSlope = seed < 0 ? C{1.0, 0.0} : C{0.0, 0.0};
  auto fail = [&result](Undefined why) {
    result.undefined = why;
    return result;
  };
  for (int k = 0; k < p.count; ++k) {
    const EquationOp& op = p.op[k];
    switch (op.code) {
      case kOpNumber:
        Put(stack[top++], {C{op.number, 0.0}, C{0.0, 0.0}, 0.0, true, 0.0});
        continue;
      case kOpX:
        Put(stack[top++], {x, xSlope, 0.0, x.imag() == 0.0, 0.0});
        continue;
      case kOpNeg:
        for (double& part : stack[top - 1].part) part = -part;
        continue;
      case kOpSplit:
        result.left = Load(stack[--top]);
        continue;
      default:
        break;
    }
    if (op.code >= kOpAdd && op.code <= kOpPow && op.code != kOpNeg) {
      const Dual b = Load(stack[--top]);
      const Dual a = Load(stack[top - 1]);
      Dual r{};
      bool real = a.real && b.real;
      switch (op.code) {
        case kOpAdd:
          r = {a.v + b.v, a.d + b.d, a.e + b.e};
          break;
        case kOpSub:
          r = {a.v - b.v, a.d - b.d, a.e + b.e};
          break;
        case kOpMul:
          r = {a.v * b.v, a.d * b.v + a.v * b.d, Carried(a.e, b.v) + Carried(b.e, a.v) + a.e * b.e};
          break;
        case kOpDiv: {
          if (b.v == 0.0) return fail(Undefined::kDivisionByZero);
          const C q = a.v / b.v;
          r = {q, (a.d - q * b.d) / b.v, 0.0};
          r.e = b.e * 2.0 >= Size(b.v) ? kInfinity : (a.e + Size(q) * b.e) / (Size(b.v) - b.e);
          break;
        }
        case kOpPow: {
          long long n = 0;
          const bool whole = IsWhole(b.v, n) && b.d == 0.0 && b.e == 0.0;
          real = real && (whole || a.v.real() >= 0.0);
          if (a.v == 0.0) {
            // 0 to a power: 0 for a positive real part, else undefined (the
            // steps fold 0^-1 to 0, which hides a division by zero).
            if (!(b.v.real() > 0.0)) return fail(Undefined::kZeroPower);
            const bool linear = whole && n == 1;
            r = {C{0.0, 0.0}, linear ? a.d : C{0.0, 0.0}, 0.0};
            // Near 0, |a^b| stays below |error|^Re(b) for a base off by `error`.
            r.e = a.e == 0.0 ? 0.0 : std::pow(a.e, b.v.real());
            if (!linear && a.d != 0.0 && b.v.real() < 1.0) r.d = C{kInfinity, 0.0};
            break;
          }
          if (whole) {
            r.v = WholePower(a.v, n);
            r.d = n == 0 ? C{0.0, 0.0} : static_cast<double>(n) * WholePower(a.v, n - 1) * a.d;
            r.e = Carried(a.e, static_cast<double>(n) * r.v / a.v);
          } else {
            // The base's logarithm, with a base within its error of the cut
            // taken as on it (OnCut): htn(x*6)^x at 35 - 0.57i, where htn is
            // 1 - 4e-183i, is exp(2*pi*i*x), nearly x, below the cut, and 1 on it.
            const C la = Log(a.real || !onCut ? a.v : OnCut(a.v, a.ie, snaps));
            const bool viaExp = !(a.v.imag() == 0.0 && a.v.real() > 0.0 && b.v.imag() == 0.0);
            r.v = viaExp ? std::exp(b.v * la) : C{std::pow(a.v.real(), b.v.real()), 0.0};
            r.d = r.v * (b.d * la + b.v * a.d / a.v);
            r.e = a.e * 2.0 >= Size(a.v) ? kInfinity
                                         : Carried(a.e, r.v * b.v / a.v) * 2.0 + Carried(b.e, r.v * la);
            r.e += kFunctionUlps * kUnit * Size(r.v);
            // exp(b*log(a)) is the exponential of a rounded product: an error
            // of a few units of the product's last place, which the power
            // multiplies by itself (662^x at x = 0.5 + 200i rounds an exponent
            // of size 1300 by 1e-13, and the power of size 25 by 3e-12). An
            // exponent rounded by a radian or more leaves nothing of the
            // power's phase ((-1)^1e18 turns by pi*1e18), unless the power
            // has fallen below the normal doubles, where it is known only to
            // lie below them whatever its phase (x^x at -1e18, below).
            if (viaExp) {
              const double rounding = kFunctionUlps * kUnit * Size(b.v * la);
              r.e = rounding < 1.0 ? r.e + rounding * Size(r.v)
                    : Size(r.v) < kSmallest ? r.e + 2.0 * Size(r.v)
                                            : kInfinity;
            }
          }
          break;
        }
        default: break;
      }
      // A sum with an exact 0 is the other term, not rounded: x+0*sqr(10)^x
      // at x = -7e13 is x to the last bit, where rounding it would put an
      // error of 0.03 into a tan of it.
      const bool exactZero = (a.v == 0.0 && a.e == 0.0) || (b.v == 0.0 && b.e == 0.0);
      if (!(op.code <= kOpSub && exactZero)) r.e += kArithmeticUlps * kUnit * Size(r.v);
      // An exact 0 is real whatever its operands (0*x, x-x).
      r.real = real || (r.v == 0.0 && r.e == 0.0);
      // The imaginary part's own error (see Dual::ie).
      const double own = exactZero ? 0.0 : kArithmeticUlps * kUnit;
      if (op.code <= kOpSub) {
        r.ie = a.ie + b.ie + own * std::fabs(r.v.imag());
      } else if (op.code == kOpMul) {
        r.ie = std::fabs(b.v.imag()) * a.e + std::fabs(b.v.real()) * a.ie + std::fabs(a.v.real()) * b.ie +
               std::fabs(a.v.imag()) * b.e + a.e * b.e +
               own * (std::fabs(a.v.real() * b.v.imag()) + std::fabs(a.v.imag() * b.v.real()));
      } else {
        r.ie = r.e;
      }
      if (!(r.ie <= r.e)) r.ie = r.e;
      if (!Finite(r.v)) return fail(Undefined::kOverflow);
      // A product, quotient or power of numbers that are not 0 has no
      // relative precision left once it falls below the normal doubles: it
      // is known only to lie below the smallest of them.
      const bool zeroOperand = a.v == 0.0 || (op.code != kOpDiv && b.v == 0.0);
      if ((op.code >= kOpMul && !zeroOperand && Size(r.v) < kSmallest) ||
          (op.code <= kOpSub && r.v != 0.0 && Size(r.v) < kSmallest)) {
        r.e = std::fmax(r.e, kSmallest);
        result.underflow = true;
      }
      Put(stack[top - 1], r);
      continue;
    }
    // A function of the value on top.
    const Dual a = Load(stack[top - 1]);
    // An argument that is real in exact arithmetic lies on the real axis as
    // it is computed; any other is taken as on a cut when it lies within its
    // error of one (OnCut).
    C value;
    BuiltRoot built;
    const Undefined why = Evaluate(op.code, a.v, a.real || !onCut ? -1.0 : a.e, a.ie, value, snaps, &built);
    if (why != Undefined::kNone) return fail(why);
    const Complex w{value.real(), value.imag()};
    const C slope = FunctionSlope(op.code, a.v, value, built);
    // The inverse functions' own formulas round their argument as they go
    // (1 - z*z inside asn loses all digits next to z = 1), which acts as an
    // error of a few units of the argument's last place on top of the one it
    // brings; the library's functions are exact to a few units of their
    // result's last place at any argument.
    const double e = a.e + (IsBuiltFromLog(op.code) ? kFunctionUlps * kUnit * Size(a.v) : 0.0);
    double error = 0.0;
    if (e != 0.0) {
      if (NearSingular(op.code, a.v, e * 2.0)) {
        // Within its error of a branch point a square root still moves by
        // at most the root of that error, and so do the inverse functions
        // built on one (acs(1 + d) is about sqr(2*d)); a pole or a
        // logarithm has no bound.
        error = HasRootBranchPoint(op.code) ? std::sqrt(2.0 * e) * 2.0 : kInfinity;
      } else if (e >= 1.0 && IsPeriodic(op.code)) {
        // An argument off by a radian or more leaves nothing of the value of
        // a function that repeats along it (cos of 7^100).
        error = kInfinity;
      } else {
        error = Carried(e, slope) * 2.0;
      }
    }
    // A logarithm's argument, up to 2*pi, rounds as the value's own part does.
    const bool hasArgument = IsBuiltFromLog(op.code) || op.code == fn::kLog || op.code == fn::kLgt;
    error += kFunctionUlps * kUnit * (Size(value) + (hasArgument ? kTwoPi : 0.0));
    // exp(-1000) is 0 in doubles and e^-1000 in truth: a value that has
    // fallen below the normal doubles is known only to lie below them.
    if (Size(value) < kSmallest && (value != 0.0 || IsExponential(op.code))) {
      error = std::fmax(error, kSmallest);
      result.underflow = true;
    }
    C d = slope * a.d;
    if (a.d == 0.0) d = 0.0;
    if (k == seed && node != nullptr) {
      node->function = op.code;
      node->argument = {a.v.real(), a.v.imag()};
      node->value = w;
      d = C{1.0, 0.0};
    }
    Put(stack[top - 1], {value, d, error, a.real && RealOnReals(op.code, a.v.real()), error});
  }
  result.right = Load(stack[--top]);
  result.snapped = snaps > 0;
  return result;
}

}  // namespace

namespace {

EquationValue Evaluated(const EquationProgram& program, Complex x, bool onCut) {
  EquationValue out;
  if (!program.valid || program.symbolic) return out;
  const Sides e = Run(program, C{x.re, x.im}, -1, nullptr, onCut);
  out.snapped = e.snapped;
  out.undefined = e.undefined;
  out.underflow = e.underflow;
  if (e.undefined != Undefined::kNone) return out;
  const C difference = e.left.v - e.right.v;
  const C slope = e.left.d - e.right.d;
  out.left = {e.left.v.real(), e.left.v.imag()};
  out.right = {e.right.v.real(), e.right.v.imag()};
  out.difference = {difference.real(), difference.imag()};
  out.slope = {slope.real(), slope.imag()};
  // An infinite or undefined bound of a side means that rounding may have
  // lost every digit there; the bound stays infinite.
  out.noise = e.left.e + e.right.e;
  if (!std::isfinite(out.noise)) {
    out.noise = kInfinity;
    return out;
  }
  out.noise += kArithmeticUlps * kUnit * Size(difference);
  // x is a double: a root between two doubles misses at the nearer one by up
  // to the slope times half their distance, however exact the rest. Where the
  // slope is infinite (a square root's branch point) only an exact 0 counts.
  if (std::isfinite(out.slope.re) && std::isfinite(out.slope.im)) {
    out.xNoise = Size(slope) * (std::fabs(x.re) + std::fabs(x.im)) * kUnit;
    out.noise += out.xNoise;
  }
  return out;
}

}  // namespace

EquationValue EvaluateEquation(const EquationProgram& program, Complex x) { return Evaluated(program, x, false); }

EquationValue EvaluateEquationOnCut(const EquationProgram& program, Complex x) { return Evaluated(program, x, true); }

bool EvaluateFunctionNode(const EquationProgram& program, Complex x, int op, FunctionNode& node) {
  if (!program.valid || program.symbolic || op < 0 || op >= program.count ||
      !IsFunctionCode(program.op[op].code))
    return false;
  const Sides e = Run(program, C{x.re, x.im}, op, &node);
  if (e.undefined != Undefined::kNone) return false;
  const C sensitivity = e.left.d - e.right.d;
  node.sensitivity = {sensitivity.real(), sensitivity.imag()};
  return true;
}

int OuterFunctionOfX(const EquationProgram& program, bool& restReal) {
  restReal = false;
  if (!program.valid || program.symbolic || !program.hasX) return -1;
  // What each stack entry is: whether x occurs in it; where it does, the
  // instruction of the function it is, negated or not, plus terms without x
  // (-1 when it is anything else); and whether its terms without x are real
  // in exact arithmetic.
  struct Shape {
    bool hasX;
    int function;
    bool real;
  };
  Shape stack[kStackRoom];
  Shape left{};
  int top = 0;
  // a plus or minus b: x may occur in one of them only.
  auto sum = [](Shape a, Shape b) {
    if (a.hasX && b.hasX) return Shape{true, -1, false};
    return Shape{a.hasX || b.hasX, a.hasX ? a.function : b.function, a.real && b.real};
  };
  for (int k = 0; k < program.count; ++k) {
    const unsigned char code = program.op[k].code;
    switch (code) {
      case kOpNumber: stack[top++] = {false, -1, true}; continue;
      case kOpX: stack[top++] = {true, -1, true}; continue;
      case kOpNeg: continue;
      case kOpSplit: left = stack[--top]; continue;
      default: break;
    }
    if (code >= kOpAdd && code <= kOpPow) {
      const Shape b = stack[--top];
      const Shape a = stack[top - 1];
      if (code == kOpAdd || code == kOpSub) stack[top - 1] = sum(a, b);
      else stack[top - 1] = {a.hasX || b.hasX, -1, a.real && b.real && code != kOpPow};
      continue;
    }
    // A function of x is the function sought, with no other terms yet; of a
    // number, a number that need not be real (sqr(-1)).
    Shape& a = stack[top - 1];
    a = a.hasX ? Shape{true, k, true} : Shape{false, -1, false};
  }
  const Shape whole = sum(left, stack[0]);
  if (whole.function < 0) return -1;
  restReal = whole.real;
  return whole.function;
}

int ReciprocalPowerOfX(const EquationProgram& program) {
  if (!program.valid || program.symbolic || !program.hasX) return 0;
  // What each stack entry is: a number that is exactly 0 (and so evaluates
  // to 0 with no error), a number other than 0 (kept, with its sign), x, x^n,
  // or c/x^n or x^-n plus exact zeros; anything else is kOther.
  enum Kind : unsigned char { kOther, kZero, kNumber, kX, kPower, kReciprocal };
  struct Shape {
    Kind kind;
    double number;  // for kNumber
    int power;      // for kPower and kReciprocal
  };
  Shape stack[kStackRoom];
  Shape left{};
  int top = 0;
  // The whole power n of x^n, from 1 to 1024 in size, or 0 for any other exponent.
  auto whole = [](const Shape& b) {
    if (b.kind != kNumber || !(std::fabs(b.number) <= 1024.0) || std::trunc(b.number) != b.number) return 0;
    return static_cast<int>(b.number);
  };
  // a plus or minus b: the term with exact zeros only.
  auto sum = [](const Shape& a, const Shape& b) {
    if (a.kind == kZero && (b.kind == kZero || b.kind == kReciprocal)) return b;
    if (b.kind == kZero && a.kind == kReciprocal) return a;
    return Shape{kOther, 0.0, 0};
  };
  for (int k = 0; k < program.count; ++k) {
    const EquationOp& op = program.op[k];
    switch (op.code) {
      case kOpNumber:
        if (op.number == 0.0) stack[top++] = {kZero, 0.0, 0};
        else if (std::isfinite(op.number)) stack[top++] = {kNumber, op.number, 0};
        else stack[top++] = {kOther, 0.0, 0};
        continue;
      case kOpX: stack[top++] = {kX, 0.0, 0}; continue;
      case kOpNeg:
        // A negation changes no size and no error bound.
        stack[top - 1].number = -stack[top - 1].number;
        continue;
      case kOpSplit: left = stack[--top]; continue;
      default: break;
    }
    if (op.code >= kOpAdd && op.code <= kOpPow) {
      const Shape b = stack[--top];
      const Shape a = stack[top - 1];
      Shape r{kOther, 0.0, 0};
      if (op.code == kOpAdd || op.code == kOpSub) {
        r = sum(a, b);
      } else if (op.code == kOpDiv && a.kind == kNumber && (b.kind == kX || b.kind == kPower)) {
        r = {kReciprocal, 0.0, b.kind == kX ? 1 : b.power};
      } else if (op.code == kOpPow && a.kind == kX && whole(b) != 0) {
        const int n = whole(b);
        r = n > 0 ? Shape{kPower, 0.0, n} : Shape{kReciprocal, 0.0, -n};
      }
      stack[top - 1] = r;
      continue;
    }
    stack[top - 1] = {kOther, 0.0, 0};  // a function
  }
  const Shape all = sum(left, stack[0]);
  return all.kind == kReciprocal ? all.power : 0;
}

}  // namespace engine
