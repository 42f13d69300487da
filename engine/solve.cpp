// SPDX-License-Identifier: MIT
// The solve procedure: normalises the piece string and runs solve cycles until nothing changes.
#include "engine/solve.h"

#include "engine/evaluate.h"
#include "engine/matcher.h"
#include "engine/messages.h"
#include "engine/passes.h"
#include "engine/printer.h"

namespace engine {
namespace {

// What changed the equation in one cycle; a special step's code is also the
// solve mode it switches to.
enum ChangeCode : int {
  kNothing = 0,
  kOrdinary = 1,  // evaluation, a rule, the side swap, an inversion, the letter step
  kDivisor = 2,
  kFunction = 3,
  kExpansion = 4,
  kOperand = 5,
  kNumeric = 6,
};

// Solve mode 1 lets every step run; modes 2..6 name the special step that
// last changed the equation; mode 0 ends the procedure.
constexpr int kModeEnd = 0;
constexpr int kModeAll = 1;

int Fail(WorkingState& st, int number) {
  AppendError(st, number);
  return number;
}

// The check point before every normalisation: a string longer than the engine
// allows, or an operation that found no room in its buffer, is error 25.
bool TooLong(WorkingState& st) {
  return st.overflow || PieceLength(st.Pieces()) > kMaxPieces;
}

int CountPiece(const Piece* s, Piece p) {
  int n = 0;
  for (; *s; ++s)
    if (*s == p) ++n;
  return n;
}

int CountLetters(const char* begin, const char* end) {
  int n = 0;
  for (; begin < end; ++begin)
    if (IsLetter(static_cast<Piece>(*begin))) ++n;
  return n;
}

// Normalisation loop: tidy signs and brackets until nothing changes, then one
// ordering exchange, and again from the top while the ordering changes
// something. With printFirst set, the string is printed once, right after the
// first successful level computation (the equation as tokenised).
int Normalise(WorkingState& st, Piece letter, bool printFirst) {
  Piece* s = st.Pieces();
  Piece* l = st.Levels();
  for (;;) {
    if (TooLong(st)) return Fail(st, 25);
    if (!ComputeLevels(s, l)) return Fail(st, 26);
    if (printFirst) {
      printFirst = false;
      if (!PrintEquation(st, s, l, st.main)) return Fail(st, 33);
    }
    while (TidyStep(st, s, l)) {
      if (st.overflow) return Fail(st, 25);
      if (!ComputeLevels(s, l)) return Fail(st, 26);
    }
    if (st.overflow) return Fail(st, 25);
    if (!OrderStep(st, s, l, letter, st.scratch) && !st.overflow) return 0;
  }
}

// Tries the rules of one table, in order, each at every position of its anchor
// from right to left; true at the first application. With limitLetters set, a
// rule whose replacement holds more letters than its pattern is skipped.
//
// Most rules cannot apply because their anchor piece, or another piece the
// pattern holds, does not occur in the string at all; the presence table of
// the string rejects them before any copying.
bool TryRuleTable(WorkingState& st, const char* const* table, Piece unknown, bool limitLetters) {
  Piece* s = st.Pieces();
  const Piece* l = st.Levels();
  const int n = PieceLength(s);

  bool present[256] = {};
  for (int i = 0; i < n; ++i) present[s[i]] = true;

  Piece* pattern = st.Pattern();
  Piece* patternLevels = st.PatternLevels();
  for (int r = 0; r < kRuleTableRoom && table[r] != nullptr && table[r][0] != 0; ++r) {
    const char* text = table[r];
    const char* blank = text;
    while (*blank != 0 && *blank != ' ') ++blank;
    const int patternLength = static_cast<int>(blank - text);
    if (patternLength == 0 || *blank == 0) continue;  // not a rule text

    Piece anchor = static_cast<Piece>(text[patternLength - 1]);
    if (IsLetter(anchor) && patternLength >= 2) anchor = static_cast<Piece>(text[patternLength - 2]);
    if (!present[anchor]) continue;
    // Every literal piece of a pattern is matched by an equal piece of the
    // string, so a rule one of whose literals is absent cannot apply.
    bool possible = true;
    for (int i = 0; i < patternLength && possible; ++i) {
      const Piece p = static_cast<Piece>(text[i]);
      possible = (p >= 'a' && p <= 'x') || present[p];
    }
    if (!possible) continue;

    const char* replacement = blank + 1;
    const char* replacementEnd = replacement;
    while (*replacementEnd != 0) ++replacementEnd;
    if (limitLetters && CountLetters(replacement, replacementEnd) > CountLetters(text, blank)) continue;
    const int replacementLength = static_cast<int>(replacementEnd - replacement);
    if (patternLength > kPatternRoom || replacementLength > kReplacementRoom) continue;

    for (int i = 0; i < patternLength; ++i) pattern[i] = static_cast<Piece>(text[i]);
    pattern[patternLength] = 0;
    for (int i = 0; i < replacementLength; ++i) st.replacement[i] = static_cast<Piece>(replacement[i]);
    st.replacement[replacementLength] = 0;
    if (!ComputeLevels(pattern, patternLevels)) continue;

    for (int pos = n - 1; pos >= 0; --pos) {
      if (s[pos] != anchor) continue;
      if (ApplyRule(st, s, l, pos, pattern, patternLevels, st.replacement, unknown, st.scratch)) return true;
      // A rewrite that found no room would have made the string too long;
      // count it as the change, so that the check that follows reports it.
      if (st.overflow) return true;
    }
  }
  return false;
}

// Lowest level among s[from..to), 255 when the run is empty.
int LowestLevel(const Piece* l, int from, int to) {
  int m = 255;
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
  static constexpr char kCandidates[] = "!#$&,:]{}";
  Piece* s = st.Pieces();
  const Piece* l = st.Levels();
  int close = -1;
  for (int i = 0; i < length; ++i) {
    bool candidate = false;
    for (const char* c = kCandidates; *c; ++c) candidate |= s[i] == static_cast<Piece>(*c);
    if (!candidate || l[i] >= 16) continue;
    if (l[i] >= 8) {
      int left = i - 1;
      while (left >= 0 && l[left] >= 8) --left;
      int right = i + 1;
      while (right < length && l[right] >= 8) ++right;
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
  InvertStep(st, s, l, l[p] <= kind::kProduct ? p + 1 : p, st.scratch);
  return true;
}

// Operand step: moves one operand of the outermost operation away from the
// side it stands on, an operand without x from the left side or one with x
// from the right side.
bool OperandStep(WorkingState& st, int equals, int length) {
  Piece* s = st.Pieces();
  const Piece* l = st.Levels();
  int m = 255;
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
        InvertStep(st, s, l, start, st.scratch);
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

}  // namespace

int SolveProcedure(WorkingState& st) {
  Piece* s = st.Pieces();
  Piece* l = st.Levels();

  if (int e = Normalise(st, 'x', true)) return e;
  int mode = kModeAll;
  int letter = 'a';

  while (mode != kModeEnd) {
    if (!ComputeLevels(s, l)) return Fail(st, 26);
    const int xCount = CountPiece(s, 'x');
    const int equals = FindChar(s, '=');
    const int length = PieceLength(s);
    int change = kNothing;

    const int evaluation = EvaluateStep(st, s, l, st.main);
    if (evaluation >= kEvalOverflow) return Fail(st, 25 + evaluation);
    if (evaluation == kEvalChanged) change = kOrdinary;

    if (xCount >= 2 && change == kNothing && TryRuleTable(st, st.simplification, 'x', false))
      change = kOrdinary;
    if (xCount == 2 && change == kNothing && TryRuleTable(st, st.completion, 'x', false)) change = kOrdinary;

    if (xCount >= 1 && change == kNothing) {
      bool leftHasX = false;
      for (int i = 0; i < equals; ++i) leftHasX |= s[i] == 'x';
      if (!leftHasX) {
        SwapSides(st, equals);
        change = kOrdinary;
      }
    }

    bool toEnd = false;
    if (xCount == 1) {
      if (change == kNothing) {
        const int m = LowestLevel(l, 0, equals);
        if (m < kind::kOperand) {
          InvertStep(st, s, l, InversionPosition(s, l, equals, m), st.scratch);
          change = kOrdinary;
        }
      }
      if (!(s[0] == 'x' && s[1] == '=')) toEnd = true;
    }

    if (!toEnd && change == kNothing && (xCount == 0 || (xCount == 1 && s[0] == 'x' && s[1] == '='))) {
      while (letter <= 'z') {
        if (FindChar(s, static_cast<Piece>(letter)) >= 0) {
          if (int e = Normalise(st, static_cast<Piece>(letter), false)) return e;
          if (TryRuleTable(st, st.simplification, static_cast<Piece>(letter), true)) {
            change = kOrdinary;
            break;
          }
        }
        ++letter;
        if (letter == 'x') ++letter;
      }
    }
    if (xCount <= 1) toEnd = true;

    if (!toEnd && xCount >= 2 && (mode == kModeAll || mode == kDivisor) && change == kNothing &&
        DivisorStep(st, equals, length))
      change = kDivisor;
    if (!toEnd && xCount >= 2 && (mode == kModeAll || mode == kFunction) && change == kNothing &&
        FunctionStep(st, equals, length))
      change = kFunction;
    if (!toEnd && change == kNothing) {
      bool expanded = false;
      if (mode == kModeAll) {
        expanded = TryRuleTable(st, st.expansion, 'x', false);
        if (expanded) change = kExpansion;
      }
      if (change == kNothing && (mode == kOperand || (mode == kModeAll && !expanded)) &&
          OperandStep(st, equals, length))
        change = kOperand;
    }
    if (!toEnd && xCount >= 2 && (mode == kModeAll || mode == kNumeric) && change == kNothing &&
        !HasOtherLetter(s) && NumericStep(st))
      change = kNumeric;

    if (change != kNothing) {
      if (int e = Normalise(st, 'x', false)) return e;
      if (!PrintEquation(st, s, l, st.main)) return Fail(st, 33);
    } else if (st.overflow) {
      return Fail(st, 25);
    }

    if (change >= kDivisor) mode = change;
    else if (change == kNothing) mode = mode >= kDivisor ? kModeAll : kModeEnd;
  }
  return 0;
}

}  // namespace engine
