// SPDX-License-Identifier: MIT
// The numeric fixed-point step: x = f(x) iterated on a copy until a guess reproduces itself.
#include <cmath>

#include "engine/complex.h"
#include "engine/evaluate.h"
#include "engine/passes.h"
#include "engine/solve.h"
#include "engine/values.h"

namespace engine {
namespace {

constexpr int kIterations = 128;
constexpr int kSecondArrangement = 63;  // half the budget goes to another x
constexpr int kFirstRestart = 125;      // two tries from 0, then from ln 2
constexpr int kSecondRestart = 61;

// Bounds one evaluation of the copy. Every evaluation change deletes pieces or
// removes a sign, so a copy of n pieces settles in far fewer passes; the bound
// only guarantees that a fault can never turn into a hang.
constexpr int kEvaluationPasses = 4 * kPatternRoom;

bool StartsIsolated(const Piece* s) { return s[0] == 'x' && s[1] == '='; }

// Inverts the outer operations of the left side until it is a single operand,
// normally x, tidying before each inversion. False when the string became too
// long or too deep, which makes the current iteration the last one.
bool Arrange(WorkingState& st) {
  Piece* s = st.Pieces();
  Piece* l = st.Levels();
  for (;;) {
    if (st.overflow || PieceLength(s) > kMaxPieces || !ComputeLevels(s, l)) return false;
    while (TidyStep(st, s, l)) {
      if (st.overflow || !ComputeLevels(s, l)) return false;
    }
    const int equals = FindChar(s, '=');
    int lowest = kNoLevel;
    for (int i = 0; i < equals; ++i)
      if (l[i] < lowest) lowest = l[i];
    // A single operand cannot be inverted; a side wholly in brackets (which
    // the tidy step never leaves) would not change, so both end the arranging.
    if (lowest >= kind::kOperand) return true;
    if (!InvertStep(st, s, l, InversionPosition(s, l, equals, lowest), st.scratch)) return true;
  }
}

// x = f(x) becomes f(x) = x, so that the next arrangement isolates another x.
void TurnAround(Piece* s) {
  const int n = PieceLength(s);
  for (int i = 0; i + 2 < n; ++i) s[i] = s[i + 2];
  s[n - 2] = '=';
  s[n - 1] = 'x';
  s[n] = 0;
}

// The values of the main string's variable slots, which its copy holds, go
// into the trial tables.
void CopyValues(WorkingState& st) {
  const Piece* s = st.Pieces();
  for (int i = 1; s[i] != 0; ++i) {
    if (s[i] >= kFirstVariableSlot) {
      st.trial.re[s[i] - kFirstSlot] = st.main.re[s[i] - kFirstSlot];
      st.trial.im[s[i] - kFirstSlot] = st.main.im[s[i] - kFirstSlot];
    }
  }
}

}  // namespace

// Evaluates f at the guess on a copy of the right side, with the trial value
// tables. True with f's value when the copy reduces to a single number slot;
// false on an evaluation error, and also when the copy does not reduce to one
// number, whose pieces then give no meaningful next guess.
//
// `arranged` says that the piece string is as an arrangement left it: tidy,
// with its level array current. The copy then starts tidy as well, with the
// levels of the right side: a level depends on nothing left of the '=' (whose
// level is 0, as is the byte before a string), every tidy test reads only
// levels and the pieces' kinds, and x and the slot that replaces it are both
// operands.
//
// Each evaluation of the pieces is written on st.tape; while the string stays
// as it is, the next guess is taken through the tape's folds instead, and
// through the pieces again where it would go another way (numeric_tape.h).
bool EvaluatePieces(WorkingState& st, const Complex& guess, Complex& f, bool arranged) {
  Piece* s = st.Pieces();
  Piece* copy = st.Pattern();
  Piece* levels = st.PatternLevels();
  int n = 0;
  for (int i = 2; s[i] != 0 && n < kPatternRoom; ++i) copy[n++] = s[i];
  copy[n] = 0;

  const int first = FindChar(copy, 'x');
  if (first >= 0) {
    if (!StoreFold(st, copy, first, st.trial, guess, {TapeOp::kGuess, 0, 0, 0, 0, 0, 0, 0, 0})) return false;
    for (int i = first + 1; i < n; ++i)
      if (copy[i] == 'x') copy[i] = copy[first];
  }

  if (arranged) {
    const Piece* l = st.Levels();
    for (int i = 0; i <= n; ++i) levels[i] = l[i + 2];
  }
  for (int pass = 0; pass < kEvaluationPasses; ++pass) {
    if (pass > 0 || !arranged) {
      if (!ComputeLevels(copy, levels)) return false;
      while (TidyStep(st, copy, levels)) {
        if (!ComputeLevels(copy, levels)) return false;
      }
    }
    const int result = EvaluateStep(st, copy, levels, st.trial);
    if (result == kEvalChanged) continue;
    if (result != kEvalNoChange) return false;
    if (!IsNumberSlot(copy[0]) || copy[1] != 0) return false;
    f.re = st.trial.re[copy[0] - kFirstSlot];
    f.im = st.trial.im[copy[0] - kFirstSlot];
    st.tape.result = copy[0];
    return true;
  }
  return false;
}

bool EvaluateCopy(WorkingState& st, const Complex& guess, Complex& f, bool arranged) {
  EvaluationTape& tape = st.tape;
  CopyValues(st);
  if (tape.valid && tape.arranged == arranged) {
    if (ReplayEvaluation(tape, guess, st.trial, f)) {
      ++tape.replays;
      if (st.recording) {
        if (tape.noted) {
          st.notePiece = tape.notePiece;
          st.noteEvaluation = tape.noteEvaluation;
        }
        if (tape.noteSigns) st.noteSigns = true;
      }
      return true;
    }
    CopyValues(st);  // the replay has left other values in some of them
  }

  // The notes of this evaluation are told apart from those before it: every
  // fold notes an evaluation other than kNone.
  const Piece notePiece = st.notePiece;
  const Evaluation noteEvaluation = st.noteEvaluation;
  const bool noteSigns = st.noteSigns;
  st.noteEvaluation = Evaluation::kNone;
  st.noteSigns = false;
  tape.recording = true;
  tape.valid = false;
  tape.full = false;
  tape.arranged = arranged;
  tape.events = tape.guards = tape.moves = tape.replays = 0;
  const bool ok = EvaluatePieces(st, guess, f, arranged);
  tape.recording = false;
  tape.valid = ok && !tape.full;
  tape.noted = st.noteEvaluation != Evaluation::kNone;
  tape.notePiece = st.notePiece;
  tape.noteEvaluation = st.noteEvaluation;
  tape.noteSigns = st.noteSigns;
  if (!tape.noted) {
    st.notePiece = notePiece;
    st.noteEvaluation = noteEvaluation;
  }
  st.noteSigns = st.noteSigns || noteSigns;
  return ok;
}

bool NumericStep(WorkingState& st) {
  Piece* s = st.Pieces();
  const double restart = std::log(2.0);
  Complex guess{0.0, 0.0};

  int counter = kIterations;
  bool arranged = false;
  while (counter > 0) {
    const int k = --counter;
    if (k == kIterations - 1 || k == kSecondArrangement) {
      if (k == kSecondArrangement) TurnAround(s);
      st.tape.valid = false;  // another string, another way through it
      arranged = Arrange(st);
      if (!arranged) counter = 0;
      // Both the turn-around and the copy read the string as x = f(x); an
      // arrangement that did not leave that form ends the step unsolved.
      if (!StartsIsolated(s)) return false;
      guess = {0.0, 0.0};
    }
    if (k == kFirstRestart || k == kSecondRestart) guess = {restart, 0.0};

    Complex f{0.0, 0.0};
    if (!EvaluateCopy(st, guess, f, arranged)) {
      // No message: a failure in the first arrangement moves on to the second,
      // one late in the second ends the step. The guess stays, so the next
      // iteration that can differ is the next restart.
      if (k > kSecondArrangement && k < kFirstRestart) counter = kSecondArrangement + 1;
      else if (k < kSecondRestart) counter = 0;
      continue;
    }

    // Each part of f is compared with the same part of the guess, both shifted
    // by the guess's other part, so that a zero part of the guess does not
    // demand an exact zero in f.
    const double reference = guess.re + guess.im;
    if (NearlyEqual(reference, f.re + guess.im) && NearlyEqual(reference, f.im + guess.re)) {
      if (NearlyEqual(guess.re, guess.re + guess.im)) guess.im = 0.0;
      if (NearlyEqual(guess.im, guess.re + guess.im)) guess.re = 0.0;
      s[3] = 0;
      if (!StoreValue(s, 2, st.main, guess.re, guess.im)) return false;
      if (st.recording) {
        st.pending.kind = StepKind::kNumeric;
        st.pending.number = static_cast<unsigned char>(kIterations - k);
      }
      return true;
    }
    guess = f;
  }
  return false;
}

}  // namespace engine
