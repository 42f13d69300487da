// SPDX-License-Identifier: MIT
// The numeric evaluation step: folds numbers, signs and functions of numbers.
#pragma once

#include "engine/errors.h"
#include "engine/state.h"

namespace engine {

// Result codes of EvaluateStep; each error code stands for the error below.
enum EvaluateResult : int {
  kEvalNoChange = 0,
  kEvalChanged = 1,
  kEvalOverflow = 2,
  kEvalDivisionByZero = 3,
  kEvalLogOfZero = 4,
  kEvalLgtOfZero = 5,
  kEvalAtnPole = 6,
  kEvalAhtPole = 7,
};

// The error an evaluation result reports; Error::kNone for a result that is
// no error (no change, or one change).
constexpr Error EvaluationError(int result) {
  switch (result) {
    case kEvalOverflow: return Error::kOverflow;
    case kEvalDivisionByZero: return Error::kDivisionByZero;
    case kEvalLogOfZero: return Error::kLogOfZero;
    case kEvalLgtOfZero: return Error::kLgtOfZero;
    case kEvalAtnPole: return Error::kAtnPole;
    case kEvalAhtPole: return Error::kAhtPole;
    default: return Error::kNone;
  }
}

// Makes at most one numeric change in s (levels l, values t).
int EvaluateStep(WorkingState& st, Piece* s, const Piece* l, ValueTables& t);

}  // namespace engine
