// SPDX-License-Identifier: MIT
// The engine's working state and the small string operations all engine code shares.
//
// Every engine operation takes the working state it works on as its first
// argument. One state belongs to each CEquationEngine, so two engines may solve
// in two threads at once; within one engine, calls are never nested.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/branches.h"
#include "engine/limits.h"
#include "engine/numeric_tape.h"
#include "engine/pieces.h"
#include "engine/reasons.h"

namespace engine {

// Real and imaginary parts of the 128 number slots 0x80..0xFF.
struct ValueTables {
  double re[kSlotCount];
  double im[kSlotCount];
};

// The caller's output buffer. The engine only appends; when a text does not fit,
// as much as fits is kept, the text stays zero-terminated and `full` is set.
struct OutputText {
  char* text = nullptr;
  std::size_t capacity = 0;  // bytes of the buffer, terminator included
  std::size_t length = 0;
  bool full = false;
};

// Room for one formatted real number, terminator included.
inline constexpr int kNumberTextRoom = 128;

// The printed text of one part of a slot's value, kept with the value it was
// formatted from, so that a value that has not changed is not formatted again.
struct NumberText {
  double value = 0.0;
  bool valid = false;  // also in a state that is not value-initialised
  unsigned char length = 0;
  char text[16];  // the longest text is a sign, six digits, a point and "e-324"
};

// The state a solve cycle started from, kept to notice that a later cycle
// starts from exactly the same state (see the solve procedure).
struct CycleMark {
  bool saved;
  int steps;  // cycles since the state was saved
  int limit;  // cycles after which a newer state is saved
  Piece pieces[kMaxPieces + 1];
  ValueTables values;
  int mode;
  int letter;
  bool overflow;
  StepReason pending;       // the reason collected so far for the next line
  unsigned char lineCount;  // lines printed before that cycle
  std::size_t outLength;    // the output's length before that cycle
  bool seen;  // saved because a digest of the state had been seen before
};

// Digests of the states solve cycles started from, to notice early that a
// state may have come back (see the solve procedure): one entry per digest's
// low bits, marked with the solve it belongs to, so that nothing has to be
// cleared between solves.
inline constexpr int kDigestSlots = 256;
struct StateDigest {
  std::uint32_t digest;
  std::uint16_t cycle;
  std::uint16_t solve;
};

// The rule-table tries of the current solve. A try depends on nothing but the piece
// string (its levels follow from it), the table, the letter treated as the unknown and
// whether rules that add letters are left out: the same try on the same string applies
// the same rule with the same result again, or none again. The last kRoom are kept, in
// a ring.
struct RuleTries {
  static constexpr int kRoom = 16;
  static constexpr std::uint16_t kUnused = 0xFFFF;  // the length of an entry being made
  struct Entry {
    std::uint32_t digest;  // of the pieces and the key
    std::uint16_t length;
    std::uint16_t key;     // the table, the unknown and the letter limit
    unsigned char rule;    // the rule that applied, counted from 1; 0 for none
    std::uint16_t resultLength;
    Piece pieces[kMaxPieces];
    Piece result[kMaxPieces];  // the string the rule made
  };
  int count;  // tries kept in this solve; the ring's next place is count % kRoom
  Entry entry[kRoom];
};

// The numbers the syntax check has read, in the order of the text, so that the
// tokeniser need not read them again: each value, and the indexes of its first
// and last character. A number and the character after it take two of the text's
// places, so a text the check passes has at most kMaxNumbers of them.
struct NumbersRead {
  int count;
  double value[kMaxNumbers];
  unsigned char first[kMaxNumbers];
  unsigned char last[kMaxNumbers];
};

// A working string is preceded by one byte that is always 0, so that reading
// the element before the first one (index -1) yields 0; a level array also ends
// with a 0 behind its last element. The accessors hide the leading byte.
struct WorkingState {
  Piece pieceBuf[1 + kPieceRoom + 1];
  Piece levelBuf[1 + kPieceRoom + 1];
  Piece patternBuf[1 + kPatternRoom + 1];
  Piece patternLevelBuf[1 + kPatternRoom + 1];
  Piece replacement[kReplacementRoom + 1];
  Piece scratch[kScratchRoom + 1];

  ValueTables main;   // the values of the piece string
  ValueTables trial;  // the values of the copy the numeric step evaluates
  EvaluationTape tape;  // the numeric step's last evaluation of its copy

  unsigned char lineCount;  // lines printed by the current solve

  // Sticky: an operation needed more room than its string has and wrote
  // nothing. The solve procedure reports it as error 25 at its next check.
  bool overflow;

  CycleMark mark;  // a state of the current solve, to find a repeat
  RuleTries ruleTries;
  StateDigest digests[kDigestSlots];
  std::uint16_t solveNumber;  // counts the solves of this state, to tell its digests apart
  NumberText numberText[kSlotCount][2];  // the printed real and imaginary texts of the main slots

  const char (*messages)[kMessageRoom];  // the owning engine's message table
  OutputText out;

  // Whether the last printed line read x = one number, and that number at the
  // precision of the value store (the line shows six digits of it).
  bool finalValue;
  double finalRe;
  double finalIm;

  // Reasons of the printed lines, filed only while `recording` is set: one
  // record per line, the message that ends a solve included. `pending`
  // collects the reason of the line the current cycle is making; the notes are
  // left by the last inversion or evaluation and by the tidy pass.
  bool recording;
  int reasonCount;
  StepReason pending;
  Piece notePiece;
  Evaluation noteEvaluation;
  bool noteSigns;  // the tidy pass changed a sign
  StepReason reasons[kMaxLines + 1];

  // The inverses to choose (none: the first everywhere) and the points met.
  const BranchPlan* plan;
  BranchLog branches;

  Piece* Pieces() { return pieceBuf + 1; }
  const Piece* Pieces() const { return pieceBuf + 1; }
  Piece* Levels() { return levelBuf + 1; }
  Piece* Pattern() { return patternBuf + 1; }
  Piece* PatternLevels() { return patternLevelBuf + 1; }
};

// Leaves the detail of an inversion (the operator or function moved) or of an
// evaluation for the record of the line; nothing when nobody records.
inline void NoteStep(WorkingState& st, Piece piece, Evaluation evaluation = Evaluation::kNone) {
  if (!st.recording) return;
  st.notePiece = piece;
  st.noteEvaluation = evaluation;
}

// Inserts the first n pieces of src at dest, or the whole of src when n is 0;
// the text from dest to its terminator moves right. `last` is the last byte the
// text may occupy, terminator included (the end of the buffer's room). When the
// result would not fit, nothing is written and the result is false.
bool InsertText(Piece* dest, const Piece* src, int n, const Piece* last);

// Removes n pieces at pos; the rest of the text with its terminator moves left.
inline void DeleteChars(Piece* pos, int n) {
  const std::size_t length = std::strlen(reinterpret_cast<const char*>(pos));
  const std::size_t gone = static_cast<std::size_t>(n) < length ? static_cast<std::size_t>(n) : length;
  std::memmove(pos, pos + gone, length - gone + 1);
}

// Index of the first c in text; for c = 0 the length; -1 when c is absent.
inline int FindChar(const Piece* text, Piece c) {
  // strchr finds the terminator for c = 0, as the length demands.
  const char* t = reinterpret_cast<const char*>(text);
  const char* found = std::strchr(t, static_cast<char>(c));
  return found != nullptr ? static_cast<int>(found - t) : -1;
}

// Length of a zero-terminated piece string.
inline int PieceLength(const Piece* text) {
  return static_cast<int>(std::strlen(reinterpret_cast<const char*>(text)));
}

// The engine's only equality of reals. a is the reference: a = 0 demands b = 0
// exactly; otherwise b / a must lie strictly between 0.9999999 and 1.0000001.
inline bool NearlyEqual(double a, double b) {
  if (a == 0.0) return b == 0.0;
  const double q = b / a;
  return q > 0.9999999 && q < 1.0000001;
}

// Fills the level array of a piece string: 8 per enclosing bracket pair plus
// the piece kind. False when a level reaches 248 (more than 30 nested pairs).
bool ComputeLevels(const Piece* s, Piece* levels);
// The same, returning the length of s, or -1 where ComputeLevels is false.
int LevelsAndLength(const Piece* s, Piece* levels);

}  // namespace engine
