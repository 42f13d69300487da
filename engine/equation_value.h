// SPDX-License-Identifier: MIT
// The value of an equation's two sides at a value of x, at full double precision,
// with its slope and a bound of its rounding noise.
#pragma once

#include "engine/complex.h"
#include "engine/state.h"

namespace engine {

// Why an equation has no value at some x.
enum class Undefined : unsigned char {
  kNone,
  kDivisionByZero,
  kLogOfZero,  // log, lgt, or a power's logarithm
  kAtnPole,
  kAhtPole,
  kZeroPower,  // 0 to a power whose real part is not positive
  kOverflow,   // a value beyond the range of a double
};

// One instruction of the compiled equation, run on a stack.
struct EquationOp {
  unsigned char code;  // one of the op codes of equation_value.cpp, or a function code
  double number;       // the number pushed by a number op
};

// An equation text compiled once so that it can be evaluated at many values of
// x: the left side's instructions, then a split mark, then the right side's.
// Room for two instructions per character: every character adds at most one,
// and a run of signs adds one per sign.
inline constexpr int kEquationOpRoom = 2 * kMaxPieces + 4;

struct EquationProgram {
  bool valid = false;     // a well-formed equation text
  bool symbolic = false;  // it holds a letter other than x (a named constant)
  bool hasX = false;      // x occurs outside a function name
  int count = 0;
  int depth = 0;  // the deepest stack the instructions need
  EquationOp op[kEquationOpRoom];
};

// Compiles `equation` (blanks removed). Uses st for the syntax check, which it
// overwrites; appends nothing anywhere. False, with `valid` unset, for a text
// the syntax check refuses. With `checked`, the text has passed the syntax
// check already (a solve of it returned no error from 2 to 23), which is not
// run again.
bool CompileEquation(WorkingState& st, const char* equation, EquationProgram& program, bool checked = false);

// Both sides at one value of x.
struct EquationValue {
  Undefined undefined = Undefined::kNone;
  Complex left{}, right{};
  Complex difference{};  // left minus right
  Complex slope{};       // the derivative of left minus right with respect to x
  // A bound of what rounding can have added to the difference, from a running
  // error analysis of every operation; infinite where an operand is lost in
  // its own noise next to a singularity (a divisor, a logarithm's argument),
  // so that no bound can be given.
  double noise = 0.0;
  // The part of `noise` that comes from x being a double: the slope times half
  // the distance to the next double (infinite slopes count none).
  double xNoise = 0.0;
  // Some value fell below the normal doubles on the way: an exact 0 may then
  // stand for a number too small for a double (1e-18^378).
  bool underflow = false;
  // (EvaluateEquationOnCut) some argument was taken onto a cut.
  bool snapped = false;
};

// Evaluates a valid, non-symbolic program at x. Each function takes the
// engine's branch: the logarithm's argument lies in [0, 2*pi), the square
// root has a non-negative imaginary part, a^b is exp(b*log(a)), and the
// inverse functions are built from these as the engine builds them. Unlike
// the steps, nothing is flushed to zero: 0^-1 and 0/0 are undefined here.
EquationValue EvaluateEquation(const EquationProgram& program, Complex x);

// The same, with every argument of a logarithm or a square root (those that
// the inverse functions and the powers are built from included) that lies
// within its rounding error of their cut, the positive real axis, taken as on
// it, where the values are the upper side's; an argument that is real in exact
// arithmetic is left as it is. The arithmetic cannot tell such an argument
// from one on the cut: a root must hold either way.
EquationValue EvaluateEquationOnCut(const EquationProgram& program, Complex x);

// The derivative of left minus right with respect to the value of the
// function applied by instruction `op` (taking that value as free), with the
// function's argument and value there. False when `op` applies no function or
// the equation is undefined at x.
struct FunctionNode {
  unsigned char function;
  Complex argument, value;
  Complex sensitivity;  // d(left - right) / d(value)
};
bool EvaluateFunctionNode(const EquationProgram& program, Complex x, int op, FunctionNode& node);

// The instruction applying the one function through which x enters the
// equation, when left minus right is that function's value or its negative
// plus terms without x (asn(x)=2, sqr(x)+1=0, 3=-log(x^2+1)-1); -1 for any
// other equation. `restReal` tells whether those terms are real in exact
// arithmetic: numbers joined by + - * / alone.
int OuterFunctionOfX(const EquationProgram& program, bool& restReal);

// The power n when left minus right is, by the shape of the equation, c/x^n or
// x^-n, negated or not, plus terms that are each the number 0 (1/x=0,
// 0=-2/x^3+0, x^-2-0=0): c a number other than 0, n a whole number from 1 to
// 1024 (c/x is n = 1), x negated or not, and nothing else around them (no
// function, no sum inside, no further factor). 0 for any other equation.
int ReciprocalPowerOfX(const EquationProgram& program);

// The value of one of the sixteen functions (by code) at z, on the engine's
// branches; Undefined::kNone when it has one.
Undefined FunctionValue(unsigned char function, Complex z, Complex& value);

}  // namespace engine
