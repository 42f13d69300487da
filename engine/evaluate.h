// SPDX-License-Identifier: MIT
// The numeric evaluation step: folds numbers, signs and functions of numbers.
#pragma once

#include "engine/complex.h"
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

// Makes at most one numeric change in s (levels l, values t). While
// st.tape.recording is set, the change and the sign tests that decided it go
// onto the tape.
int EvaluateStep(WorkingState& st, Piece* s, const Piece* l, ValueTables& t);
// The same for a string whose length the caller has.
int EvaluateStep(WorkingState& st, Piece* s, const Piece* l, ValueTables& t, int length);

// Stores z at piece k as EvaluateStep stores the value of a fold, onto the
// tape as `event` while it is recording; false when z does not fit the store.
bool StoreFold(WorkingState& st, Piece* s, int k, ValueTables& t, const Complex& z, TapeEvent event);

// Takes a guess through the folds on the tape, on the value table t that
// holds the copy's values as they stood when the tape was written (the guess
// aside): true with the copy's value f when every sign test comes out as then,
// every operation succeeds and every value goes to the slot it went to then.
bool ReplayEvaluation(const EvaluationTape& tape, const Complex& guess, ValueTables& t, Complex& f);

}  // namespace engine
