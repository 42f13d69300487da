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

Undefined FunctionValue(unsigned char function, Complex zin, Complex& out) {
  const C z{zin.re, zin.im};
  const C i{0.0, 1.0};
  C w;
  switch (function) {
    case fn::kAcs: {  // -i*log(z + sqrt(z*z - 1))
      const C r = Sqr(z * z - 1.0);
      w = -i * LogOfPair(z + r, z - r);
      break;
    }
    case fn::kAhc: {  // log(z - sqrt(z*z - 1))
      const C r = Sqr(z * z - 1.0);
      w = LogOfPair(z - r, z + r);
      break;
    }
    case fn::kAhs: {  // log(z + sqrt(z*z + 1))
      const C r = Sqr(z * z + 1.0);
      w = LogOfPair(z + r, r - z);
      break;
    }
    case fn::kAsn: {  // -i*log(sqrt(1 - z*z) + i*z)
      const C r = Sqr(1.0 - z * z);
      w = -i * LogOfPair(r + i * z, r - i * z);
      break;
    }
    case fn::kAtn: {  // -i/2*log((1 + i*z) / (1 - i*z))
      const C a = 1.0 + i * z;
      const C b = 1.0 - i * z;
      if (a == 0.0 || b == 0.0) return Undefined::kAtnPole;
      w = C{0.0, -0.5} * Log(a / b);
      break;
    }
    case fn::kAht: {  // log((1 + z) / (1 - z)) / 2
      const C a = 1.0 + z;
      const C b = 1.0 - z;
      if (a == 0.0 || b == 0.0) return Undefined::kAhtPole;
      w = 0.5 * Log(a / b);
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
  out = {w.real(), w.imag()};
  return Undefined::kNone;
}

namespace {

// The derivative of a function at z, given its value w there.
C FunctionSlope(unsigned char function, C z, C w) {
  const C i{0.0, 1.0};
  switch (function) {
    case fn::kAcs: return -i / Sqr(z * z - 1.0);
    case fn::kAhc: return -1.0 / Sqr(z * z - 1.0);
    case fn::kAhs: return 1.0 / Sqr(z * z + 1.0);
    case fn::kAsn: return 1.0 / Sqr(1.0 - z * z);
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

// How far z is from the nearest point where the function is singular (a pole,
// a logarithm's 0, a square root's branch point), or infinity for an entire
// function. An argument whose error bound reaches half of that distance may lie
// on either side of the singularity: its value has no bound.
double SingularDistance(unsigned char function, C z) {
  switch (function) {
    case fn::kLog:
    case fn::kLgt:
    case fn::kSqr: return std::abs(z);
    case fn::kAcs:
    case fn::kAhc:
    case fn::kAsn:
    case fn::kAht: return std::fmin(std::abs(z - 1.0), std::abs(z + 1.0));
    case fn::kAhs:
    case fn::kAtn: return std::fmin(std::abs(z - C{0.0, 1.0}), std::abs(z + C{0.0, 1.0}));
    case fn::kTan: return std::abs(std::cos(z));
    case fn::kHtn: return std::abs(std::cosh(z));
    default: return kInfinity;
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

// Propagates an operand's error bound through a factor of sensitivity `slope`;
// an exact operand brings none, whatever the slope.
double Carried(double error, C slope) { return error == 0.0 ? 0.0 : error * Size(slope); }

// A stack entry: a Dual without std::complex's constructors, so that the
// stack is not cleared at every evaluation.
struct Slot {
  double part[4];  // value re, im, derivative re, im
  double e;
};

Dual Load(const Slot& s) { return {C{s.part[0], s.part[1]}, C{s.part[2], s.part[3]}, s.e}; }

void Put(Slot& s, const Dual& d) {
  s.part[0] = d.v.real();
  s.part[1] = d.v.imag();
  s.part[2] = d.d.real();
  s.part[3] = d.d.imag();
  s.e = d.e;
}

struct Sides {
  Undefined undefined = Undefined::kNone;
  bool underflow = false;
  Dual left{}, right{};
};

// Runs the program at x. With `seed` at an instruction applying a function,
// derivatives are taken with respect to that function's value instead of x,
// and the function's argument and value are kept in `node`.
Sides Run(const EquationProgram& p, C x, int seed, FunctionNode* node) {
  Sides result;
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
        Put(stack[top++], {C{op.number, 0.0}, C{0.0, 0.0}, 0.0});
        continue;
      case kOpX:
        Put(stack[top++], {x, xSlope, 0.0});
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
            const C la = Log(a.v);
            r.v = a.v.imag() == 0.0 && a.v.real() > 0.0 && b.v.imag() == 0.0
                      ? C{std::pow(a.v.real(), b.v.real()), 0.0}
                      : std::exp(b.v * la);
            r.d = r.v * (b.d * la + b.v * a.d / a.v);
            r.e = a.e * 2.0 >= Size(a.v) ? kInfinity
                                         : Carried(a.e, r.v * b.v / a.v) * 2.0 + Carried(b.e, r.v * la);
            r.e += kFunctionUlps * kUnit * Size(r.v);
          }
          break;
        }
        default: break;
      }
      r.e += kArithmeticUlps * kUnit * Size(r.v);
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
    Complex w{};
    const Undefined why = FunctionValue(op.code, {a.v.real(), a.v.imag()}, w);
    if (why != Undefined::kNone) return fail(why);
    const C value{w.re, w.im};
    const C slope = FunctionSlope(op.code, a.v, value);
    // The inverse functions' own formulas round their argument as they go
    // (1 - z*z inside asn loses all digits next to z = 1), which acts as an
    // error of a few units of the argument's last place on top of the one it
    // brings; the library's functions are exact to a few units of their
    // result's last place at any argument.
    const double e = a.e + (IsBuiltFromLog(op.code) ? kFunctionUlps * kUnit * Size(a.v) : 0.0);
    double error = 0.0;
    if (e != 0.0) {
      const double distance = SingularDistance(op.code, a.v);
      if (e * 2.0 >= distance) {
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
    Put(stack[top - 1], {value, d, error});
  }
  result.right = Load(stack[--top]);
  return result;
}

}  // namespace

EquationValue EvaluateEquation(const EquationProgram& program, Complex x) {
  EquationValue out;
  if (!program.valid || program.symbolic) return out;
  const Sides e = Run(program, C{x.re, x.im}, -1, nullptr);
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

}  // namespace engine
