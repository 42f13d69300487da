// SPDX-License-Identifier: MIT
// Checks a value of x against an equation, and searches it numerically for a root.
#pragma once

#include "engine/complex.h"
#include "engine/equation_value.h"
#include "engine/state.h"

namespace engine {

enum class ResidualStatus {
  kEvaluated,   // both sides reduced to one number each; `value` is left minus right
  kNotChecked,  // the text is no equation the engine accepts
  kSymbolic,    // a side keeps a letter or a term the evaluation cannot fold
  kUndefined,   // the equation has no value at this x (see `undefined`)
};

struct Residual {
  ResidualStatus status = ResidualStatus::kNotChecked;
  Complex value{};  // left minus right
  Complex left{};   // the two sides, each folded to one number
  Complex right{};
  Undefined undefined = Undefined::kNone;
  double noise = 0;  // the bound of the rounding error in `value`
};

// Reads the value of x from the last line of an engine output when that line
// is x= followed by one number as the printer writes it (2, -0.5, 1.5e-7,
// 3*sqr(-1), 1-2*sqr(-1), ...). False for any other last line.
bool FinalValue(const char* output, Complex& x);

// Reads every line of an engine output that is x= and one number, as
// FinalValue reads the last: at most `room` values, in their order. Returns
// how many were read.
int ValuesOfX(const char* output, Complex* values, int room);

// Puts x, at full precision, into every x of `equation` (blanks already
// removed) and evaluates both sides (EvaluateEquation). Uses st for the syntax
// check, which it overwrites; appends nothing anywhere and allocates nothing.
Residual EvaluateResidual(WorkingState& st, const char* equation, Complex x);

// Whether the value a solve ended on satisfies the equation it was found for.
enum class CheckVerdict {
  kNothingToCheck,  // no final value, or letters other than x in the equation
  kHolds,
  kFails,
  kUndefined,  // the equation has no value at x (a division by 0, a pole, ...)
};

struct SolutionCheck {
  CheckVerdict verdict = CheckVerdict::kNothingToCheck;
  Complex residual{};  // left minus right at x, when the equation has a value there
  Undefined undefined = Undefined::kNone;  // why, for kUndefined
  // For kHolds: the root, to the last bit the arithmetic allows, that lies
  // within the engine's precision of x (x itself when it already is one).
  Complex root{};
  // For kFails, when one is to blame: a function whose values do not include
  // the value the equation asks of it (atn never takes the value -1 on the
  // engine's branch), and that value.
  unsigned char function = 0;
  Complex wanted{};
};

// Whether the evaluation v of `program` at x shows x to be a root: left minus
// right is within a few times its own rounding noise there, also with every
// argument of a logarithm or a square root that lies within its rounding of
// their cut taken on it (EvaluateEquationOnCut), a miss beyond the noise is
// located by a Newton step, and the miss is no longer within the noise at the
// engine's precision away from x (the root is where x is).
bool IsRoot(const EquationProgram& program, const EquationValue& v, Complex x);

// Whether no x at all can satisfy the equation: left minus right is, by the
// shape of the equation, the value of one function, negated or not, plus terms
// without x, and the value those terms ask of the function is one it never
// takes (acs(x)=-1, atn(x)=-0.4, sqr(x)+1=0). The terms are evaluated at the
// first of the `count` points `at` where the equation has a value. False
// whenever that cannot be shown beyond rounding (asn(x)=2, whose value 2 the
// function comes as near as it likes to).
bool NoValueCanHold(const EquationProgram& program, const Complex* at, int count);

// Whether no x at all can be accepted as a root by IsRoot, by the shape of
// the equation alone: left minus right is c/x^n or x^-n plus exact zeros
// (ReciprocalPowerOfX), such as 1/x=0, which no finite x satisfies. The
// reasons that no evaluation of such an equation passes IsRoot, at any x,
// are given at the definition; the searches below, which accept nothing else,
// need not be run for it.
bool NoRootCanBeAccepted(const EquationProgram& program);

// The verdict on x for a compiled equation, as explained at its definition.
SolutionCheck JudgeValue(const EquationProgram& program, Complex x);

// Compiles `equation` (blanks removed) into `program` (st is used for the
// syntax check) and judges x.
SolutionCheck CheckSolution(WorkingState& st, EquationProgram& program, const char* equation, Complex x);

// Searches the equation numerically for a root, starting from each of the
// `count` values of `starts` in turn and, on the real line, from the sign
// changes of left minus right. A root is accepted only by IsRoot. Of the
// roots found, a real one is preferred, then the one nearest to starts[0].
// False when none is found.
bool SearchSolution(const EquationProgram& program, const Complex* starts, int count, Complex& root);

// Whether two roots are one: within the engine's precision of each other,
// relative to their size from 1 up.
bool SameRoot(Complex a, Complex b);

// How many roots SearchSolutions is asked for at most.
inline constexpr int kMaxSearchedRoots = 32;

// Searches for every root it can find, each accepted only by IsRoot (and not
// one that is a root only because it lies on a branch cut): a polynomial's
// (left minus right of degree 1 to 14) all at once from its coefficients;
// otherwise the real line's by sign changes and by minima of the size of left
// minus right, then the complex plane's by Newton from points spread around 0,
// with every root found so far divided out so that each start finds another.
// The `known` roots are divided out from the start and never reported again.
// Writes at most `room` roots (no more than kMaxSearchedRoots is useful) and
// returns how many.
int SearchSolutions(const EquationProgram& program, const Complex* known, int knownCount, Complex* roots, int room);

}  // namespace engine
