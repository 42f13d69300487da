// SPDX-License-Identifier: MIT
// Why each line of a solution was printed: one small record per line, kept when the engine is asked to.
#pragma once

#include "engine/pieces.h"

namespace engine {

// What made a printed line. The tidy and order passes run after every step
// (and once before the first cycle); they never print a line of their own, so
// their changes are flags on the record of the line that shows them.
enum class StepKind : unsigned char {
  kNone,        // the first line (the equation as read), or nothing recorded
  kSwap,        // the sides were exchanged
  kInversion,   // `piece` was moved to the other side
  kEvaluation,  // `evaluation` was carried out on numbers (`piece`: its operator or function)
  kRule,        // rule `number` of `table`, with `piece` as the unknown letter
  kDivisor,     // the divisor step multiplied every term by a divisor holding x
  kFunction,    // the function step freed a function; `piece` is what was moved
  kOperand,     // the operand step moved an operand; `piece` is what was moved
  kNumeric,     // the numeric step accepted a value in iteration `number` (1..128)
  kError,       // the message of error `number` ended the solve
};

enum class TableId : unsigned char { kSimplification, kExpansion, kCompletion };

// The numeric evaluations, one per kind of change the evaluation step makes.
enum class Evaluation : unsigned char {
  kNone,
  kZero,       // a 0 dropped from a sum, or absorbing a product or power
  kOne,        // a factor, base or exponent 1 dropped
  kSign,       // a minus taken into a number, or a negative number's sign given to its sum
  kSum,        // two numbers of one sum added (`piece` + or -)
  kProduct,    // two numbers of one product multiplied (`piece` * or /)
  kPower,      // a number raised to a number
  kExponents,  // two number exponents of one power chain multiplied
  kFunction,   // a function of a number (`piece` its code)
};

struct StepReason {
  StepKind kind = StepKind::kNone;
  TableId table = TableId::kSimplification;
  Evaluation evaluation = Evaluation::kNone;
  Piece piece = 0;
  unsigned char number = 0;
  bool tidied = false;   // the line also shows signs changed by the tidy pass
  bool ordered = false;  // the line also shows changes of the order pass

  bool operator==(const StepReason&) const = default;
};

}  // namespace engine
