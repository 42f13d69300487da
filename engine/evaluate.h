// SPDX-License-Identifier: MIT
// The numeric evaluation step: folds numbers, signs and functions of numbers.
#pragma once

#include "engine/state.h"

namespace engine {

// Result codes of EvaluateStep; an error code c is reported as error 25 + c.
enum EvaluateResult : int {
  kEvalNoChange = 0,
  kEvalChanged = 1,
  kEvalOverflow = 2,        // error 27
  kEvalDivisionByZero = 3,  // error 28
  kEvalLogOfZero = 4,       // error 29
  kEvalLgtOfZero = 5,       // error 30
  kEvalAtnPole = 6,         // error 31
  kEvalAhtPole = 7,         // error 32
};

// Makes at most one numeric change in s (levels l, values t).
int EvaluateStep(WorkingState& st, Piece* s, const Piece* l, ValueTables& t);

}  // namespace engine
