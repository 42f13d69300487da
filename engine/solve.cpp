// SPDX-License-Identifier: MIT
// The solve procedure: normalises the piece string and runs solve cycles until nothing changes.
#include "engine/solve.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/evaluate.h"
#include "engine/matcher.h"
#include "engine/messages.h"
#include "engine/passes.h"
#include "engine/piece_blocks.h"
#include "engine/printer.h"
#include "engine/rules.h"

namespace engine {
namespace {

// What changed the equation in one cycle. A special step's change is also the
// solve mode it switches to.
enum class Change : int {
  kNothing = 0,
  kOrdinary = 1,  // evaluation, a rule, the side swap, an inversion, the letter step
  kDivisorStep = 2,
  kFunctionStep = 3,
  kExpansionStep = 4,
  kOperandStep = 5,
  kNumericStep = 6,
};

// Which steps a cycle may run: every step, or besides the ordinary ones only
// the special step that changed the equation last; kEnd ends the procedure.
enum class Mode : int {
  kEnd = 0,
  kAll = 1,
  kDivisorStep = 2,
  kFunctionStep = 3,
  kExpansionStep = 4,
  kOperandStep = 5,
  kNumericStep = 6,
};

// The check point before every normalisation: a string longer than the engine
// allows, or an operation that found no room in its buffer, is error 25; else
// a string too deeply bracketed is error 26. The levels are computed on the
// way, and the length comes with them.
Error LevelsOrError(WorkingState& st, int& length) {
  if (st.overflow) return Error::kTooLong;
  length = LevelsAndLength(st.Pieces(), st.Levels());
  if (length > kMaxPieces) return Error::kTooLong;
  if (length < 0) return PieceLength(st.Pieces()) > kMaxPieces ? Error::kTooLong : Error::kTooDeep;
  return Error::kNone;
}

// Prints the piece string as the next line. Notes whether the line is x = one
// number (and keeps that number), and files the reason collected for it.
bool PrintLine(WorkingState& st) {
  const Piece* s = st.Pieces();
  st.finalValue = s[0] == 'x' && s[1] == '=' && IsNumberSlot(s[2]) && s[3] == 0;
  if (st.finalValue) {
    st.finalRe = st.main.re[s[2] - kFirstSlot];
    st.finalIm = st.main.im[s[2] - kFirstSlot];
  }
  if (st.recording) {
    st.reasons[st.lineCount] = st.pending;
    st.reasonCount = st.lineCount + 1;
    st.pending = StepReason{};
  }
  return PrintEquation(st, s, st.Levels(), st.main);
}

// The reason of the line the current cycle is making.
void Record(WorkingState& st, StepKind kind, Piece piece = 0) {
  if (!st.recording) return;
  st.pending.kind = kind;
  st.pending.piece = piece;
}

// Normalisation loop: tidy signs and brackets until nothing changes, then one
// ordering exchange, and again from the top while the ordering changes
// something. With printFirst set, the string is printed once, right after the
// first successful level computation (the equation as tokenised).
int Normalise(WorkingState& st, Piece letter, bool printFirst) {
  Piece* s = st.Pieces();
  Piece* l = st.Levels();
  for (;;) {
    int length = 0;
    if (const Error e = LevelsOrError(st, length); e != Error::kNone) return Fail(st, e);
    if (printFirst) {
      printFirst = false;
      if (!PrintLine(st)) return Fail(st, Error::kTooManyLines);
    }
    st.noteSigns = false;
    while (TidyStep(st, s, l, length)) {
      if (st.overflow) return Fail(st, Error::kTooLong);
      length = LevelsAndLength(s, l);
      if (length < 0) return Fail(st, Error::kTooDeep);
    }
    if (st.overflow) return Fail(st, Error::kTooLong);
    if (st.recording && st.noteSigns) st.pending.tidied = true;
    if (!OrderStep(st, s, l, letter, st.scratch, length) && !st.overflow) return 0;
    if (st.recording) st.pending.ordered = true;
  }
}

// Lowest level among s[from..to), kNoLevel when the run is empty.
int LowestLevel(const Piece* l, int from, int to) {
  int m = kNoLevel;
  for (int i = from; i < to; ++i)
    if (l[i] < m) m = l[i];
  return m;
}

}  // namespace

int InversionPosition(const Piece* s, const Piece* l, int equals, int lowest) {
  if (l[0] > lowest) {
    int first = 0;
    while (first < equals && l[first] != lowest) ++first;
    for (int i = 0; i < first; ++i)
      if (s[i] == 'x') return first + 1;
  }
  return s[0] == '-' ? 1 : 0;
}

namespace {

// Side swap: right side, '=', left side. The length stays the same.
void SwapSides(WorkingState& st, int equals) {
  Piece* s = st.Pieces();
  const int n = PieceLength(s);
  Piece* w = st.scratch;
  int k = 0;
  for (int i = equals + 1; i < n; ++i) w[k++] = s[i];
  w[k++] = '=';
  for (int i = 0; i < equals; ++i) w[k++] = s[i];
  for (int i = 0; i < n; ++i) s[i] = w[i];
  s[n] = 0;
}

// Divisor step: multiplies every term of both sides by the first outer divisor
// that holds x, and drops that divisor from its own term.
bool DivisorStep(WorkingState& st, int equals, int length) {
  Piece* s = st.Pieces();
  const Piece* l = st.Levels();
  int slash = -1;
  int divisorEnd = 0;
  for (int i = 1; s[i] != 0;) {
    if (s[i] != '/' || l[i] != kind::kProduct || l[i + 1] <= kind::kProduct) {
      ++i;
      continue;
    }
    int j = i + 1;
    bool hasX = false;
    while (l[j] > kind::kProduct) hasX |= s[j++] == 'x';
    if (hasX) {
      slash = i;
      divisorEnd = j;
      break;
    }
    i = j;
  }
  if (slash < 0) return false;

  Piece* w = st.scratch;
  const int divisorLength = divisorEnd - slash - 1;
  w[0] = '*';
  for (int i = 0; i < divisorLength; ++i) w[1 + i] = s[slash + 1 + i];
  w[1 + divisorLength] = 0;

  int termEnd = slash + 2;
  while (termEnd < length && l[termEnd] > kind::kSum) ++termEnd;

  // Walking down keeps every position below the current one, and the level
  // array read there, unchanged by the edits made so far.
  const Piece* last = s + kPieceRoom;
  for (int p = length; p >= 1; --p) {
    if (p == termEnd) {
      DeleteChars(s + slash, divisorLength + 1);
    } else if ((l[p] == kind::kSum && (s[p] == '+' || s[p] == '-') && s[p - 1] != '=') || p == equals ||
               p == length) {
      if (!InsertText(s + p, w, 0, last)) st.overflow = true;
    }
  }
  return true;
}

// Function step: frees the first outer inverse-type function holding x by
// moving the rest of its side away.
bool FunctionStep(WorkingState& st, int equals, int length) {
  // The inverse-type functions: those of codes !#$&,:]{} (acs ahc ahs aht asn atn lgt log sqr).
  struct Candidates {
    bool is[256] = {};
    constexpr Candidates() {
      for (const char* c = "!#$&,:]{}"; *c; ++c) is[static_cast<Piece>(*c)] = true;
    }
  };
  static constexpr Candidates kCandidates{};
  Piece* s = st.Pieces();
  const Piece* l = st.Levels();
  int close = -1;
  for (int i = 0; i < length; ++i) {
    if (!kCandidates.is[s[i]] || l[i] >= 2 * kBracketStep) continue;
    if (l[i] >= kBracketStep) {
      int left = i - 1;
      while (left >= 0 && l[left] >= kBracketStep) --left;
      int right = i + 1;
      while (right < length && l[right] >= kBracketStep) ++right;
      const int leftLevel = left >= 0 ? l[left] : 0;
      const int rightLevel = right < length ? l[right] : 0;
      if (leftLevel > kind::kProduct || rightLevel > kind::kProduct) continue;
    }
    // The argument runs from the '(' after the code to its matching ')', the
    // first later piece with the bracket's level.
    const int open = i + 1;
    int j = open + 1;
    bool hasX = false;
    while (j < length && !(s[j] == ')' && l[j] == l[open])) hasX |= s[j++] == 'x';
    if (j < length && hasX) {
      close = j;
      break;
    }
  }
  if (close < 0) return false;

  const int sideStart = close < equals ? 0 : equals + 1;
  const int sideEnd = close < equals ? equals : length;
  int p = sideStart;
  for (int i = sideStart; i < sideEnd; ++i)
    if (l[i] <= l[p]) p = i;
  if (p < close) p = sideStart;
  InvertStep(st, s, l, l[p] <= kind::kProduct ? p + 1 : p, st.scratch, length, equals);
  return true;
}

// Operand step: moves one operand of the outermost operation away from the
// side it stands on, an operand without x from the left side or one with x
// from the right side.
bool OperandStep(WorkingState& st, int equals, int length) {
  Piece* s = st.Pieces();
  const Piece* l = st.Levels();
  int m = kNoLevel;
  int at = -1;
  for (int i = 1; i < length; ++i) {
    if (i == equals || i == equals + 1) continue;
    if (l[i] <= m) {
      m = l[i];
      at = i;
    }
  }
  if (at < 0 || m > kind::kPower) return false;
  const bool leftSide = at < equals;
  const int sideStart = leftSide ? 0 : equals + 1;
  const int sideEnd = leftSide ? equals : length;

  int end = sideEnd;
  while (end > sideStart) {
    int start = end;
    while (start > sideStart && l[start - 1] > m) --start;
    if (start < end) {
      bool hasX = false;
      for (int i = start; i < end; ++i) hasX |= s[i] == 'x';
      if (leftSide != hasX) {
        InvertStep(st, s, l, start, st.scratch, length, equals);
        return true;
      }
    }
    end = start - 1;  // past the delimiting piece of level m or less
  }
  return false;
}

bool HasOtherLetter(const Piece* s) {
  for (; *s; ++s)
    if (IsLetter(*s) && *s != 'x') return true;
  return false;
}

// ---------------------------------------------------------------------------
// The solve cycle
//
// One cycle tries the steps below in this order. A step that finds something
// to change makes one change, and every later step of the cycle sees that
// something has changed and passes; the cycle then normalises and prints.
//
//   1. Evaluation          fold numbers (an error here ends the solve)
//   2. Simplification      the simplification table, when x occurs twice or more
//   3. Completion          the completion table, when x occurs exactly twice
//   4. Side swap           when the left side holds no x
//   5. Single-x inversion  when x occurs once; unless x then stands alone on the
//                          left, the cycle ends here
//   6. Letter step         the other letters, once x is isolated or gone; with
//                          x occurring at most once the cycle ends here
//   7. Divisor step        a special step, in mode all or divisor
//   8. Function step       a special step, in mode all or function
//   9. Expansion step      the expansion table, in mode all
//  10. Operand step        in mode operand, or in mode all when nothing expanded
//  11. Numeric step        the fixed-point iteration, in mode all or numeric
//  12. End                 after a change: normalise and print one line; then
//                          the next mode
//
// The counts the steps test (x count, '=' position, length) are taken at the
// start of the cycle and not updated by its changes.

// The values of the procedure: those noted at the start of each cycle, and
// the mode and the letter step's current letter, which survive from cycle to
// cycle.
struct Cycle {
  int xCount = 0;
  int equals = 0;
  int length = 0;
  Change change = Change::kNothing;
  bool ended = false;  // the steps after the current one do not run in this cycle
  Mode mode = Mode::kAll;
  int letter = 'a';
  int number = 0;  // cycles run before this one

  void Begin(const Piece* s) {
    length = PieceLength(s);
    xCount = 0;
    equals = -1;
    for (int base = 0; base < length; base += kBlockPieces) {
      const PieceBlock block = LoadBlock(s, base, length);
      xCount += std::popcount(Where(block, 'x'));
      const unsigned eq = Where(block, '=');
      if (equals < 0 && eq != 0) equals = base + std::countr_zero(eq);
    }
    change = Change::kNothing;
    ended = false;
  }
  bool Unchanged() const { return change == Change::kNothing; }
  bool In(Mode special) const { return mode == Mode::kAll || mode == special; }
};

// A step returns 0, or the number of the error that ends the solve.
using Step = int (*)(WorkingState& st, Cycle& c);

int Evaluation(WorkingState& st, Cycle& c) {
  // Evaluation comes first in the cycle, on the string Begin measured.
  const int result = EvaluateStep(st, st.Pieces(), st.Levels(), st.main, c.length);
  if (const Error e = EvaluationError(result); e != Error::kNone) return Fail(st, e);
  if (result == kEvalChanged) {
    c.change = Change::kOrdinary;
    Record(st, StepKind::kEvaluation, st.notePiece);
    st.pending.evaluation = st.noteEvaluation;
  }
  return 0;
}

int Simplification(WorkingState& st, Cycle& c) {
  // Unchanged, the string is the one Begin measured.
  if (c.xCount >= 2 && c.Unchanged() && TryRuleTable(st, SimplificationTable(), 'x', false, c.length))
    c.change = Change::kOrdinary;
  return 0;
}

int Completion(WorkingState& st, Cycle& c) {
  if (c.xCount == 2 && c.Unchanged() && TryRuleTable(st, CompletionTable(), 'x', false, c.length))
    c.change = Change::kOrdinary;
  return 0;
}

int SideSwap(WorkingState& st, Cycle& c) {
  if (c.xCount < 1 || !c.Unchanged()) return 0;
  const Piece* s = st.Pieces();
  for (int i = 0; i < c.equals; ++i)
    if (s[i] == 'x') return 0;
  SwapSides(st, c.equals);
  Record(st, StepKind::kSwap);
  c.change = Change::kOrdinary;
  return 0;
}

bool Isolated(const Piece* s) { return s[0] == 'x' && s[1] == '='; }

int SingleXInversion(WorkingState& st, Cycle& c) {
  if (c.xCount != 1) return 0;
  Piece* s = st.Pieces();
  const Piece* l = st.Levels();
  if (c.Unchanged()) {
    const int m = LowestLevel(l, 0, c.equals);
    if (m < kind::kOperand) {
      InvertStep(st, s, l, InversionPosition(s, l, c.equals, m), st.scratch, c.length, c.equals);
      Record(st, StepKind::kInversion, st.notePiece);
      c.change = Change::kOrdinary;
    }
  }
  if (!Isolated(s)) c.ended = true;
  return 0;
}

// Simplifies in the other letters, one letter after the other; a letter in
// which a rule applied stays the current letter for the next cycle.
int LetterStep(WorkingState& st, Cycle& c) {
  Piece* s = st.Pieces();
  if (c.Unchanged() && (c.xCount == 0 || (c.xCount == 1 && Isolated(s)))) {
    // Normalising moves and deletes signs and brackets only, so the letters
    // the string holds stay those it holds now until a rule applies: those
    // from the current letter on, x not among them, one bit each.
    std::uint32_t held = 0;
    for (const Piece* p = s; *p; ++p)
      if (IsLetter(*p)) held |= std::uint32_t{1} << (*p - 'a');
    held &= ~(std::uint32_t{1} << ('x' - 'a'));
    if (c.letter <= 'z') held &= ~std::uint32_t{0} << (c.letter - 'a');
    else held = 0;
    for (; held != 0; held &= held - 1) {
      const Piece letter = static_cast<Piece>('a' + std::countr_zero(held));
      c.letter = letter;
      if (int e = Normalise(st, letter, false)) return e;
      if (TryRuleTable(st, SimplificationTable(), letter, true)) {
        c.change = Change::kOrdinary;
        break;
      }
    }
    if (c.change == Change::kNothing) c.letter = 'z' + 1;  // every letter tried
  }
  if (c.xCount <= 1) c.ended = true;
  return 0;
}

int Divisor(WorkingState& st, Cycle& c) {
  if (c.xCount >= 2 && c.In(Mode::kDivisorStep) && c.Unchanged() && DivisorStep(st, c.equals, c.length)) {
    Record(st, StepKind::kDivisor);
    c.change = Change::kDivisorStep;
  }
  return 0;
}

int Function(WorkingState& st, Cycle& c) {
  if (c.xCount >= 2 && c.In(Mode::kFunctionStep) && c.Unchanged() && FunctionStep(st, c.equals, c.length)) {
    Record(st, StepKind::kFunction, st.notePiece);
    c.change = Change::kFunctionStep;
  }
  return 0;
}

int Expansion(WorkingState& st, Cycle& c) {
  if (c.mode == Mode::kAll && c.Unchanged() && TryRuleTable(st, ExpansionTable(), 'x', false, c.length))
    c.change = Change::kExpansionStep;
  return 0;
}

// In mode all, an expansion that applied has changed the equation, so the
// operand step passes; there is no other reason to pass in that mode.
int Operand(WorkingState& st, Cycle& c) {
  if (c.In(Mode::kOperandStep) && c.Unchanged() && OperandStep(st, c.equals, c.length)) {
    Record(st, StepKind::kOperand, st.notePiece);
    c.change = Change::kOperandStep;
  }
  return 0;
}

int Numeric(WorkingState& st, Cycle& c) {
  if (c.xCount >= 2 && c.In(Mode::kNumericStep) && c.Unchanged() && !HasOtherLetter(st.Pieces()) &&
      NumericStep(st))
    c.change = Change::kNumericStep;  // the step files its own reason, with its iteration
  return 0;
}

// After a change the equation is normalised and printed; a special step's
// change switches to its mode, a cycle without change returns from a special
// mode to mode all and ends the procedure in mode all.
int EndOfCycle(WorkingState& st, Cycle& c) {
  if (!c.Unchanged()) {
    if (int e = Normalise(st, 'x', false)) return e;
    if (!PrintLine(st)) return Fail(st, Error::kTooManyLines);
  } else if (st.overflow) {
    return Fail(st, Error::kTooLong);
  }
  // A special step's change is the mode it switches to, value for value.
  static_assert(static_cast<int>(Change::kDivisorStep) == static_cast<int>(Mode::kDivisorStep) &&
                static_cast<int>(Change::kFunctionStep) == static_cast<int>(Mode::kFunctionStep) &&
                static_cast<int>(Change::kExpansionStep) == static_cast<int>(Mode::kExpansionStep) &&
                static_cast<int>(Change::kOperandStep) == static_cast<int>(Mode::kOperandStep) &&
                static_cast<int>(Change::kNumericStep) == static_cast<int>(Mode::kNumericStep));
  if (c.change >= Change::kDivisorStep) c.mode = static_cast<Mode>(c.change);
  else if (c.Unchanged()) c.mode = c.mode == Mode::kAll ? Mode::kEnd : Mode::kAll;
  return 0;
}

// ---------------------------------------------------------------------------
// A solve that returns to an earlier state
//
// Some equations are rewritten back and forth for ever (x=sin(x)*2 alternates
// between two forms) until the 255th line ends the solve with error 33. A
// cycle's work depends on nothing but the state it starts from: the piece
// string, the values of the number slots that string holds, the solve mode,
// the letter step's current letter and the overflow flag. Everything else a
// cycle reads is recomputed from these before it is read: the levels, the
// counts, the rule buffers, the scratch buffer, the trial values (copied from
// the string's slots before the numeric step evaluates), and the slots the
// string does not hold, which the value store never reads. The line counter
// and the output are only written. So when a cycle starts from a state that
// is equal, byte for byte and bit for bit, to that of an earlier cycle, the
// cycles in between repeat for ever and print the same lines each time: those
// lines are copied from the output until the 255th, and the solve ends with
// error 33 exactly as it would have after solving them all again. When the
// reasons of the lines are recorded, the reason collected so far for the next
// line (a cycle without a line may leave one behind) must be equal as well,
// so that the copied lines' reasons are theirs too.
//
// The watch begins once eight cycles have run, since nearly every solve is
// over by then. The earlier state is found with Brent's method: one state is
// kept, and a newer one replaces it after 1, 2, 4, 8, ... cycles, so a repeat
// of any period is noticed within a few periods of its start. From the 16th
// cycle on, a digest of every starting state is kept as well; a state whose
// digest has been seen p cycles before is kept at once, for p cycles, so that
// a repeat is noticed one period after it has first come round. A digest only decides
// which state is kept and when; that the state has come back is always
// established by comparing it in full. Copying needs the lines of the period
// in the output; when the output has been cut, the cycles simply go on.
//
// Why both. Brent's method alone notices a repeat only once a state kept at
// one of its doubling points lies inside the repeat, which can be a whole
// doubling after the repeat began. An example: w=-hcs(x^x+x) begins to repeat
// with a period of three cycles (two lines) shortly before line 115. The
// digest table sees the state of a cycle there again three cycles later,
// keeps it, and meets it once more at cycle 144, on line 117. Alone, Brent's
// method keeps its states at cycles 8, 9, 11, 15, ..., 135 and 263; the state of
// 135 lies before the repeat, so only that of 263 is met again, at cycle 266
// on line 198: 122 cycles more, each as costly as those of the repeat. Of
// 3,000 random equations, 645 repeat up to the line limit; the digests find 208
// of them sooner and 64 later (3.8 cycles sooner on average), and Solve over
// them takes 19 % fewer instructions (1,637 M against 2,014 M) and 8 % less
// time; over the benchmark corpus, none of whose four repeats is found sooner,
// the digests cost 1 % (11.03 M against 10.92 M instructions).

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameState(const WorkingState& st, const Cycle& c) {
  const CycleMark& m = st.mark;
  if (m.mode != static_cast<int>(c.mode) || m.letter != c.letter || m.overflow != st.overflow) return false;
  if (st.recording && m.pending != st.pending) return false;
  const Piece* s = st.Pieces();
  int i = 0;
  for (; s[i] != 0; ++i)
    if (s[i] != m.pieces[i]) return false;
  if (m.pieces[i] != 0) return false;
  for (i = 0; s[i] != 0; ++i) {
    const int k = s[i] - kFirstSlot;
    if (IsNumberSlot(s[i]) && (!SameBits(st.main.re[k], m.values.re[k]) || !SameBits(st.main.im[k], m.values.im[k])))
      return false;
  }
  return true;
}

// Cycles after which states are kept, and after which digests are kept too;
// shorter solves have no use for them.
constexpr int kWatchFrom = 8;
constexpr int kDigestFrom = 16;

// FNV-1a over what SameState compares.
std::uint32_t Digest(const WorkingState& st, const Cycle& c) {
  std::uint32_t h = 2166136261u;
  auto mix = [&h](std::uint32_t v) { h = (h ^ v) * 16777619u; };
  for (const Piece* p = st.Pieces(); *p; ++p) {
    mix(*p);
    if (IsNumberSlot(*p)) {
      for (const double v : {st.main.re[*p - kFirstSlot], st.main.im[*p - kFirstSlot]}) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        mix(static_cast<std::uint32_t>(bits));
        mix(static_cast<std::uint32_t>(bits >> 32));
      }
    }
  }
  mix(static_cast<std::uint32_t>(c.mode));
  mix(static_cast<std::uint32_t>(c.letter));
  mix(st.overflow ? 1u : 0u);
  return h;
}

void SaveState(WorkingState& st, const Cycle& c) {
  CycleMark& m = st.mark;
  const Piece* s = st.Pieces();
  int i = 0;
  // Only the values of the slots the string holds are compared later.
  for (; s[i] != 0; ++i) {
    m.pieces[i] = s[i];
    if (IsNumberSlot(s[i])) {
      m.values.re[s[i] - kFirstSlot] = st.main.re[s[i] - kFirstSlot];
      m.values.im[s[i] - kFirstSlot] = st.main.im[s[i] - kFirstSlot];
    }
  }
  m.pieces[i] = 0;
  m.mode = static_cast<int>(c.mode);
  m.letter = c.letter;
  m.overflow = st.overflow;
  m.pending = st.pending;
  m.lineCount = st.lineCount;
  m.outLength = st.out.length;
}

// Appends the lines printed since the saved state again and again, counting
// them as the printer does, up to the 255th line and its error. A line copied
// gets the reason of the line it copies.
int RepeatToLineLimit(WorkingState& st) {
  const std::size_t from = st.mark.outLength;
  const std::size_t to = st.out.length;
  const char* text = st.out.text;
  for (;;) {
    int copied = st.mark.lineCount;
    for (std::size_t start = from; start < to;) {
      const void* newline = std::memchr(text + start, '\n', to - start);
      const std::size_t end = newline != nullptr ? static_cast<std::size_t>(static_cast<const char*>(newline) - text) + 1 : to;
      if (st.recording) {
        st.reasons[st.lineCount] = st.reasons[copied++];
        st.reasonCount = st.lineCount + 1;
      }
      AppendOutput(st.out, text + start, end - start);
      if (st.lineCount < kMaxLines) ++st.lineCount;
      if (st.lineCount >= kMaxLines) return Fail(st, Error::kTooManyLines);
      start = end;
    }
  }
}

// Called at the start of every cycle: 0 to go on, or the result of a solve
// that has been found to repeat.
int WatchForRepeat(WorkingState& st, const Cycle& c) {
  CycleMark& m = st.mark;
  if (c.number < kWatchFrom) return 0;
  if (PieceLength(st.Pieces()) > kMaxPieces) return 0;  // not a state a cycle starts from
  // At least one line is printed between two equal states: two cycles in a
  // row without a change end the procedure.
  if (m.saved && !st.out.full && st.lineCount > m.lineCount && SameState(st, c)) return RepeatToLineLimit(st);
  int period = 0;  // cycles since a state of the same digest, 0 when none was seen
  if (c.number >= kDigestFrom) {
    const std::uint32_t d = Digest(st, c);
    StateDigest& e = st.digests[d % kDigestSlots];
    if (e.solve == st.solveNumber && e.digest == d) period = c.number - e.cycle;
    e = {d, static_cast<std::uint16_t>(c.number), st.solveNumber};
  }
  // A state kept for its digest waits its whole period before another one is kept.
  const bool waiting = m.saved && m.seen && m.steps < m.limit;
  if (period > 0 && !waiting) {
    SaveState(st, c);
    m.limit = period;
    m.steps = 0;
    m.saved = true;
    m.seen = true;
  } else if (!m.saved || m.steps == m.limit) {
    SaveState(st, c);
    m.limit = m.saved ? 2 * m.limit : 1;
    m.steps = 0;
    m.saved = true;
    m.seen = false;
  }
  ++m.steps;
  return 0;
}

// Runs the steps of one cycle in the order they are given, until one fails or
// ends the cycle. The steps are template arguments, so that each is called
// directly rather than through a pointer.
template <Step... kSteps>
int RunSteps(WorkingState& st, Cycle& c) {
  int e = 0;
  (void)(((e = kSteps(st, c)) == 0 && !c.ended) && ...);
  return e;
}

// The steps of one cycle, in their order.
constexpr auto kSolveCycle = RunSteps<Evaluation, Simplification, Completion, SideSwap, SingleXInversion,
                                      LetterStep, Divisor, Function, Expansion, Operand, Numeric>;

}  // namespace

int SolveProcedure(WorkingState& st) {
  Piece* s = st.Pieces();
  Piece* l = st.Levels();

  // The first line shows the equation as tokenised, before any normalisation.
  if (int e = Normalise(st, 'x', true)) return e;

  Cycle c;
  st.mark.saved = false;
  // A normalisation that succeeds leaves the level array of the string as it
  // then stands, and nothing rewrites the string between the end of a cycle
  // and the start of the next. A cycle without a change ends without one, and
  // may still have rewritten the string (the letter step normalises in other
  // letters, the numeric step arranges before it gives up).
  bool levelsCurrent = true;
  while (c.mode != Mode::kEnd) {
    if (int e = WatchForRepeat(st, c)) return e;
    if (!levelsCurrent && !ComputeLevels(s, l)) return Fail(st, Error::kTooDeep);
    c.Begin(s);
    if (int e = kSolveCycle(st, c)) return e;
    if (int e = EndOfCycle(st, c)) return e;
    levelsCurrent = !c.Unchanged();
    ++c.number;
  }
  return 0;
}

}  // namespace engine
