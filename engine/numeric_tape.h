// SPDX-License-Identifier: MIT
// What one evaluation of the numeric step's copy did to values, so that the
// next guess can be taken through the same folds without the piece string.
//
// The copy the numeric step evaluates has the same pieces at every guess; only
// the value in the slot of x differs. What the evaluation does to the pieces
// (which number it folds next, where the brackets go, which slots it moves)
// depends on the pieces alone, except at a few tests of values: the sign of a
// number that may give its sign to a sum, the slot a new value is stored in (a
// value nearly equal to one already held takes that slot, and 0 and 1 take the
// slots the zero and one folds look for), and the errors of the arithmetic.
// The tape keeps every fold with the slots it read and the slot its value went
// to, every slot the value store moved, and the outcome of every sign test. A
// later guess runs the same arithmetic on the same slots of the value table;
// where a test comes out otherwise or an operation fails, the pieces would
// have gone another way, and the copy is evaluated as a piece string again.
#pragma once

#include "engine/pieces.h"
#include "engine/reasons.h"

namespace engine {

// A slot the value store moved into a hole among the variable slots.
struct SlotMove {
  Piece from;
  Piece to;
};

// Where a compaction notes its moves; `full` when they did not fit.
struct SlotMoves {
  SlotMove* move;
  int room;
  int count;
  bool full;
  void Note(int from, int to) {
    if (count < room) move[count++] = {static_cast<Piece>(from), static_cast<Piece>(to)};
    else full = true;
  }
};

enum class TapeOp : unsigned char {
  kGuess,     // the guess put into the slot of x
  kNegate,    // the number with its sign changed
  kSum,       // the number and its partner in a sum
  kProduct,   // ... in a product
  kPower,     // ... in a power
  kFunction,  // a function of the number
};

// Flags of a fold, as the pieces around it set them.
inline constexpr unsigned char kTapeNegateFirst = 1;  // kSum: the two signs differ
inline constexpr unsigned char kTapeNegateAfter = 2;  // kSum: the partner is subtracted
inline constexpr unsigned char kTapeInvertFirst = 1;  // kProduct: one of the two divides
inline constexpr unsigned char kTapeInvertAfter = 2;  // kProduct: the partner divides
inline constexpr unsigned char kTapeThroughLog = 1;   // kPower: a base to a power, not two exponents

struct TapeEvent {
  TapeOp op;
  unsigned char flags;
  Piece function;   // kFunction: its code
  Piece number;     // the slot of the number folded
  Piece partner;    // the slot of its partner (kSum, kProduct, kPower)
  Piece slot;       // the slot the value went to
  short firstFree;  // the first free slot the value store found
  short movesEnd;   // the moves of its store end here; they start where the last event's end
  short guardsEnd;  // the sign tests made before it end here
};

// A sign test: whether the number in `slot` had no positive part and was not 0.
struct TapeGuard {
  Piece slot;
  bool negative;
};

inline constexpr int kTapeEvents = 64;
inline constexpr int kTapeGuards = 128;
inline constexpr int kTapeMoves = 128;

struct EvaluationTape {
  bool recording;  // the evaluation running now writes the tape
  bool valid;      // the tape holds one whole evaluation of the current copy
  bool full;       // the evaluation being written did not fit
  bool arranged;   // how the copy's first levels were had (the numeric step's `arranged`)
  int events;
  int guards;
  int moves;
  Piece result;  // the slot of the value of the copy
  int replays;   // guesses taken through the tape since it was written
  // The notes the evaluation left for the record of the line.
  bool noted;
  Piece notePiece;
  Evaluation noteEvaluation;
  bool noteSigns;
  TapeEvent event[kTapeEvents];
  TapeGuard guard[kTapeGuards];
  SlotMove move[kTapeMoves];
};

}  // namespace engine
