// SPDX-License-Identifier: MIT
// The rewriting passes: sign and bracket tidying, operand ordering, inversion.
//
// All three read the level array computed just before the call and never
// update it; each makes at most one change and returns. Positions below are
// indexes into the piece string s; s[-1] and l[-1] are the guard byte 0, and
// l[length] is the 0 behind the last level, so every walk that stops at a
// level lower than the one it started from stops inside the string or on a
// guard.
#include "engine/passes.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "engine/piece_blocks.h"
#include "engine/values.h"

namespace engine {
namespace {

Piece ToggleSign(Piece p) { return p == '+' ? '-' : '+'; }
Piece ToggleProduct(Piece p) { return p == '*' ? '/' : '*'; }

// Collects a new text in a buffer of fixed room. An append that does not fit
// is dropped and marks the builder failed, so a caller builds the whole result
// first and only then decides whether to copy it back.
struct Builder {
  Piece* out;
  int room;  // pieces the buffer may hold, terminator not counted
  int length = 0;
  bool ok = true;

  void Put(Piece p) {
    if (length >= room) {
      ok = false;
      return;
    }
    out[length++] = p;
  }
  // As many of the n pieces as fit, in one copy.
  void Append(const Piece* from, int n) {
    if (n <= 0) return;
    const int fits = n <= room - length ? n : room - length;
    std::memcpy(out + length, from, static_cast<std::size_t>(fits));
    length += fits;
    if (fits < n) ok = false;
  }
  void Append(const char* text) {
    for (; *text; ++text) Put(static_cast<Piece>(*text));
  }
};

// Copies a finished builder over s. False, with s untouched and the overflow
// flag set, when the build ran out of room or the result exceeds the room of
// the piece string. The passes are handed the piece string or, in the numeric
// step, the pattern string, whose room is larger; the smaller room bounds both.
bool Commit(WorkingState& st, Piece* s, const Builder& b) {
  if (!b.ok || b.length > kPieceRoom) {
    st.overflow = true;
    return false;
  }
  std::memcpy(s, b.out, static_cast<std::size_t>(b.length));
  s[b.length] = 0;
  return true;
}

// ---------------------------------------------------------------------------
// TidyStep

// a*b*-c becomes -a*b*c: the minus at i, behind the '*' or '/' at i-1, moves
// in front of the whole product, where the sum it belongs to can absorb it.
void MoveProductMinus(Piece* s, const Piece* l, int i) {
  const int op = i - 1;
  int k = op - 1;
  while (l[k] >= l[op]) --k;
  // Shift the factors s[k+1..op] one place right over the '-', then put the
  // '-' in front of them; the length does not change.
  std::memmove(s + k + 2, s + k + 1, static_cast<std::size_t>(op - k));
  s[k + 1] = '-';
}

// Deletes the '(' at open and the ')' at close in one pass over the rest.
void RemoveBrackets(Piece* s, int open, int close) {
  std::memmove(s + open, s + open + 1, static_cast<std::size_t>(close - open - 1));
  std::memmove(s + close - 1, s + close + 1, static_cast<std::size_t>(PieceLength(s + close + 1)) + 1);
}

// Tries the brackets from the first '(' at or after `from` on.
bool TidyBrackets(Piece* s, const Piece* l, int from) {
  for (int i = from;; ++i) {
    const int next = FindChar(s + i, '(');
    if (next < 0) break;
    i += next;
    if (Kind(l[i - 1]) == kind::kFunction) continue;
    const Piece depth = l[i];
    // The matching bracket and the weakest piece inside (the last of its level) in one
    // walk: the pieces between are those the walk to the bracket passes.
    int min = kNoLevel;
    int minPos = -1;
    int close = i + 1;
    for (; s[close] != 0 && l[close] != depth; ++close) {
      // Taken as a choice of values, not as a branch: where the weakest piece lies
      // is what the walk does not know.
      const int level = l[close];
      const bool weaker = level <= min;
      min = weaker ? level : min;
      minPos = weaker ? close : minPos;
    }
    if (s[close] != ')') continue;  // no matching bracket: not a string the tokeniser makes
    const int inner = Kind(min);
    const int left = Kind(l[i - 1]);
    const int right = Kind(l[close + 1]);

    if (inner == kind::kSum) {
      if (left <= kind::kSum && right <= kind::kSum) {
        // -(a+b) loses its brackets as -a-b; a sign that opens the content is
        // left for the sign merge.
        if (s[i - 1] == '-')
          for (int j = i + 2; j < close; ++j)
            if (l[j] == min) s[j] = ToggleSign(s[j]);
        RemoveBrackets(s, i, close);
        return true;
      }
      // A single signed term moves its sign out in front of the bracket,
      // except where the bracket is the base of a power: (-x)^2 is not -x^2.
      if (minPos == i + 1 && (left >= kind::kPower || right < kind::kPower)) {
        s[i] = s[i + 1];
        s[i + 1] = '(';
        return true;
      }
      continue;
    }
    if (inner == kind::kProduct) {
      if (left <= kind::kProduct && right <= kind::kProduct) {
        if (s[i - 1] == '/')
          for (int j = i + 1; j < close; ++j)
            if (l[j] == min) s[j] = ToggleProduct(s[j]);
        RemoveBrackets(s, i, close);
        return true;
      }
      continue;
    }
    // Powers chain to the left, so (a^b)^c is a^b^c; a^(b^c) keeps its brackets.
    if (inner == kind::kPower) {
      if (left < kind::kPower) {
        RemoveBrackets(s, i, close);
        return true;
      }
      continue;
    }
    if (inner == kind::kFunction || inner == kind::kOperand) {
      RemoveBrackets(s, i, close);
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// OrderStep

// The depth of the unknown in an operand: for each occurrence the higher level of
// its two neighbours; the largest of these, kNoLevel when x is absent. rep is the
// rightmost occurrence that attains it. The walks that find the operand's ends note
// the occurrences on the way, one piece at a time; every piece of the operand binds
// more tightly than the operator, and x is never the operator.
struct UnknownDepth {
  int depth = kNoLevel;
  int rep = -1;
  // Walking to the right, a later occurrence of the same depth is the rightmost; walking
  // to the left, the first occurrence of the largest depth is.
  void Note(const Piece* l, int p, bool rightward) {
    const int d = l[p - 1] > l[p + 1] ? l[p - 1] : l[p + 1];
    if (rep < 0 || d > depth || (rightward && d == depth)) {
      depth = d;
      rep = p;
    }
  }
};

// Two occurrences of the unknown at equal depth: the one whose surroundings
// bind more tightly goes left. The walk to the right starts where the walk to
// the left stopped, so it passes back over the stretch found equal.
bool DeeperOnTheRight(const Piece* l, int lp, int rp, Piece v) {
  int dl = 0;
  int dr = 0;
  do {
    --lp;
    --rp;
  } while (l[lp] == l[rp] && l[lp] > v);
  if (l[lp] > v || l[rp] > v) {
    dl = l[lp];
    dr = l[rp];
  }
  do {
    ++lp;
    ++rp;
  } while (l[lp] == l[rp] && l[lp] > v);
  if (l[lp] > v || l[rp] > v) {
    if (l[lp] > dl) dl = l[lp];
    if (l[rp] > dr) dr = l[rp];
  }
  return dl < dr;
}

// Notes a change of signs for the record of the line; the brackets that every
// rule and inversion leaves behind are removed too often to be worth a word.
bool NoteSigns(WorkingState& st) {
  if (st.recording) st.noteSigns = true;
  return true;
}

}  // namespace

// The tidy changes in their order: a sign merge at the first place that
// allows one, else the first minus behind a product, else the first bracket
// pair that may go. One pass over the string finds the first place of each of
// the first two kinds and where the brackets start; only '+', '-' and '('
// need a look. The pass takes 16 pieces at a time and visits only the signs
// among them, so that how the other pieces lie decides no branch.
bool TidyStep(WorkingState& st, Piece* s, const Piece* l) { return TidyStep(st, s, l, PieceLength(s)); }

bool TidyStep(WorkingState& st, Piece* s, const Piece* l, int n) {
  // Tidying only deletes or moves pieces, so it never needs more room.
  int productMinus = -1;
  int firstOpen = -1;
  for (int base = 0; base < n; base += kBlockPieces) {
    const PieceBlock block = LoadBlock(s, base, n);
    const unsigned open = Where(block, '(');
    if (firstOpen < 0 && open != 0) firstOpen = base + std::countr_zero(open);
    for (unsigned bits = Where(block, '+') | Where(block, '-'); bits != 0; bits &= bits - 1) {
      const int i = base + std::countr_zero(bits);
      const bool minus = s[i] == '-';
      // A '+' that opens a term is dropped. A '-' that follows another sign (the level
      // array gives a second sign the level of the first) merges with it.
      if (minus ? l[i] == l[i - 1] : l[i - 1] <= l[i]) {
        DeleteChars(s + i, 1);
        if (minus) s[i - 1] = ToggleSign(s[i - 1]);
        return NoteSigns(st);
      }
      // l[-1] is the guard 0, whose kind is no product.
      if (minus && productMinus < 0 && Kind(l[i - 1]) == kind::kProduct) productMinus = i;
    }
  }
  if (productMinus >= 0) {
    MoveProductMinus(s, l, productMinus);
    return NoteSigns(st);
  }
  return firstOpen >= 0 && TidyBrackets(s, l, firstOpen);
}

bool OrderStep(WorkingState& st, Piece* s, const Piece* l, Piece x, Piece* w) {
  return OrderStep(st, s, l, x, w, PieceLength(s));
}

bool OrderStep(WorkingState& st, Piece* s, const Piece* l, Piece x, Piece* w, int length) {
  // An exchange needs the unknown in the left operand, which lies between the
  // operator and the start of its side of the '='. So the operators up to the
  // first x never exchange, and those right of the '=' only when an x stands
  // there too. The first and the last x and the first '=' are found a block at a time.
  int firstX = -1;
  int lastX = -1;
  int eq = -1;
  for (int base = 0; base < length; base += kBlockPieces) {
    const PieceBlock block = LoadBlock(s, base, length);
    const unsigned xs = Where(block, x);
    const unsigned equals = Where(block, '=');
    if (xs != 0) {
      if (firstX < 0) firstX = base + std::countr_zero(xs);
      lastX = base + 31 - std::countl_zero(xs);
    }
    if (eq < 0 && equals != 0) eq = base + std::countr_zero(equals);
  }
  if (firstX < 0) return false;
  // A first '=' behind the first x ends the walk unless an x stands right of it too.
  const int end = eq > firstX && lastX < eq ? eq : length;
  for (int i = firstX + 1; i < end; ++i) {
    const int k = Kind(l[i]);
    if ((k != kind::kSum && k != kind::kProduct) || l[i - 1] <= l[i]) continue;
    const Piece v = l[i];

    UnknownDepth left;
    int stop = i - 1;
    for (; l[stop] > v; --stop)
      if (s[stop] == x) left.Note(l, stop, false);
    // An operator of the same chain in front of the left operand travels with it.
    const bool withOperator = l[stop] == v;
    const int leftStart = withOperator ? stop : stop + 1;
    UnknownDepth right;
    int rightEnd = i + 1;
    for (; l[rightEnd] > v; ++rightEnd)
      if (s[rightEnd] == x) right.Note(l, rightEnd, true);

    bool exchange = false;
    if (left.depth != right.depth) exchange = left.depth < right.depth;
    else if (left.depth < kNoLevel) exchange = DeeperOnTheRight(l, left.rep, right.rep, v);
    if (!exchange) continue;

    Builder b{w, kScratchRoom};
    b.Append(s, leftStart);
    if (k == kind::kSum) {
      // x-2 becomes -2+x; the surplus '+' of +2+x is tidied away later.
      b.Append(s + i, rightEnd - i);
      b.Put('+');
      b.Append(s + leftStart, i - leftStart);
    } else if (withOperator) {
      b.Append(s + i, rightEnd - i);
      b.Append(s + leftStart, i - leftStart);
    } else {
      // x/2 becomes 1/2*x, which keeps a product with the unknown last.
      if (s[i] == '/') {
        b.Put(slot::kOne);
        b.Put('/');
      }
      b.Append(s + i + 1, rightEnd - i - 1);
      b.Put('*');
      b.Append(s + leftStart, i - leftStart);
    }
    b.Append(s + rightEnd, length - rightEnd);
    return Commit(st, s, b);
  }
  return false;
}

// ---------------------------------------------------------------------------
// InvertStep

namespace {

// Each function with the function that undoes it. The decimal logarithm and
// the square root are undone by a power instead.
struct InversePair {
  Piece function;
  Piece inverse;
};
constexpr InversePair kInverses[] = {
    {fn::kAcs, fn::kCos}, {fn::kAhc, fn::kHcs}, {fn::kAhs, fn::kHsn}, {fn::kAht, fn::kHtn},
    {fn::kAsn, fn::kSin}, {fn::kAtn, fn::kTan}, {fn::kCos, fn::kAcs}, {fn::kExp, fn::kLog},
    {fn::kHcs, fn::kAhc}, {fn::kHsn, fn::kAhs}, {fn::kHtn, fn::kAht}, {fn::kLog, fn::kExp},
    {fn::kSin, fn::kAsn}, {fn::kTan, fn::kAtn},
};

// The function that undoes f, 0 when it is not in the table.
Piece InverseOf(Piece f) {
  for (const InversePair& pair : kInverses)
    if (pair.function == f) return pair.inverse;
  return 0;
}

// The unknown's side after the edit: its pieces without [cutFrom, cutTo), with
// the pieces of level exactly 2 from swapFrom on exchanged between '*' and '/'.
struct SideEdit {
  int cutFrom = 0;
  int cutTo = 0;
  int swapFrom = -1;
};

// The pieces kept are copied as the runs before and after the cut. The exchange is then
// made on the copies as a value: a piece of level exactly 2 is '*' or '/' (a sign behind
// one has the level of a product sign), and the two differ in the bits of '*' ^ '/'.
void AppendEdited(Builder& b, const Piece* s, const Piece* l, int from, int to, const SideEdit& e) {
  const int cutFrom = e.cutFrom < from ? from : e.cutFrom > to ? to : e.cutFrom;
  const int cutTo = e.cutTo < cutFrom ? cutFrom : e.cutTo > to ? to : e.cutTo;
  auto run = [&](int first, int end) {
    const int at = b.length;
    b.Append(s + first, end - first);
    if (e.swapFrom < 0 || !b.ok) return;
    constexpr Piece kExchange = '*' ^ '/';
    for (int j = e.swapFrom > first ? e.swapFrom : first; j < end; ++j)
      b.out[at + j - first] ^= static_cast<Piece>(l[j] == kind::kProduct ? kExchange : 0);
  };
  run(from, cutFrom);
  run(cutTo, to);
}

constexpr double kPi = 3.14159265358979323846;

// The kind of a function's inversion when it has more than one inverse.
bool FunctionBranch(Piece f, BranchKind& kind) {
  switch (f) {
    case fn::kSin: kind = BranchKind::kSin; return true;
    case fn::kCos: kind = BranchKind::kCos; return true;
    case fn::kTan: kind = BranchKind::kTan; return true;
    case fn::kExp: kind = BranchKind::kExp; return true;
    case fn::kHsn: kind = BranchKind::kHsn; return true;
    case fn::kHcs: kind = BranchKind::kHcs; return true;
    case fn::kHtn: kind = BranchKind::kHtn; return true;
    default: return false;
  }
}

// How many inverses a kind has before its period is added.
unsigned char ChoicesOf(BranchKind kind, int degree) {
  switch (kind) {
    case BranchKind::kRoot: return static_cast<unsigned char>(degree);
    case BranchKind::kSin:
    case BranchKind::kCos:
    case BranchKind::kHsn:
    case BranchKind::kHcs: return 2;
    default: return 1;
  }
}

// What a chosen inverse adds to the first one: a factor (a root of 1), or a
// term written before it (pi - asn(c), -acs(c)), and a term behind it (the
// turns of the period). Each number is a slot of the piece string's values.
struct BranchEdit {
  bool negate = false;        // '-' before the first inverse
  Piece before = 0;           // a number and '-' before it
  Piece factor = 0;           // '*' and a number after it
  Piece after = 0;            // '+' or '-' and a number after it
  bool afterNegative = false;
};

}  // namespace

BranchPeriod PeriodOf(BranchKind kind) {
  switch (kind) {
    case BranchKind::kSin:
    case BranchKind::kCos: return {2 * kPi, 0.0};
    case BranchKind::kTan: return {kPi, 0.0};
    case BranchKind::kExp:
    case BranchKind::kHsn:
    case BranchKind::kHcs: return {0.0, 2 * kPi};
    case BranchKind::kHtn: return {0.0, kPi};
    default: return {0.0, 0.0};
  }
}

namespace {

// Files the point an inversion meets and works out the edit of the inverse
// the plan chooses there. False when the chosen inverse's numbers find no
// slot: the solve then goes on with the first inverse and the log says so.
bool ChooseBranch(WorkingState& st, Piece* s, BranchKind kind, int degree, BranchEdit& edit) {
  BranchLog& log = st.branches;
  if (log.count >= kMaxBranchPoints) {
    log.lost = true;
    return true;
  }
  const int index = log.count++;
  BranchPoint& point = log.points[index];
  point.kind = kind;
  point.degree = static_cast<unsigned char>(degree);
  point.choices = ChoicesOf(kind, degree);
  point.line = st.lineCount;
  if (st.plan == nullptr || index >= st.plan->count) return true;
  const int choice = st.plan->choice[index] % point.choices;
  const int turn = st.plan->turn[index];
  if (choice == 0 && turn == 0) return true;

  int firstFree = CompactSlots(s, st.main);
  auto store = [&](double re, double im, Piece& slot) {
    if (!StoreValueBelow(&slot, 0, st.main, re, im, firstFree)) return false;
    if (slot == firstFree) ++firstFree;
    return true;
  };
  bool stored = true;
  if (choice != 0) {
    switch (kind) {
      case BranchKind::kRoot:
        if (2 * choice == degree) {
          edit.negate = true;  // the root of 1 is -1
        } else {
          const double angle = 2 * kPi * choice / degree;
          stored = store(std::cos(angle), std::sin(angle), edit.factor);
        }
        break;
      case BranchKind::kSin: stored = store(kPi, 0.0, edit.before); break;
      case BranchKind::kHsn: stored = store(0.0, kPi, edit.before); break;
      case BranchKind::kCos:
      case BranchKind::kHcs: edit.negate = true; break;
      default: break;
    }
  }
  if (stored && turn != 0) {
    const BranchPeriod period = PeriodOf(kind);
    const int turns = turn < 0 ? -turn : turn;
    edit.afterNegative = turn < 0;
    stored = store(turns * period.re, turns * period.im, edit.after);
  }
  if (!stored) {
    edit = BranchEdit{};
    log.lost = true;
  }
  return stored;
}

}  // namespace

bool InvertStep(WorkingState& st, Piece* s, const Piece* l, int pos, Piece* w) {
  return InvertStep(st, s, l, pos, w, PieceLength(s), FindChar(s, '='));
}

bool InvertStep(WorkingState& st, Piece* s, const Piece* l, int pos, Piece* w, int length, int eq) {
  // Without an equals sign, or with a position on it or outside the string,
  // there is no side to move anything from.
  if (eq < 0 || pos < 0 || pos >= length || pos == eq) return false;

  const bool leftSide = pos < eq;
  const int ub = leftSide ? 0 : eq + 1;  // the unknown's side is s[ub..ue)
  const int ue = leftSide ? eq : length;
  const int ob = leftSide ? eq + 1 : 0;  // the other side is s[ob..oe)
  const int oe = leftSide ? length : eq;
  if (ub == ue) return false;

  int m = kNoLevel;
  for (int j = ub; j < ue; ++j)
    if (l[j] < m) m = l[j];
  int e = ue;
  if (m <= kind::kProduct) {
    e = pos + 1;
    while (l[e] > m) ++e;
  }
  // The piece before the operand; at the start of a side that is the guard
  // byte or the '=', neither of which is an operator.
  const Piece before = s[pos - 1];
  const bool atStart = pos == ub;

  // First decide what happens; the text is built afterwards in one go.
  enum class Move { kNone, kTerm, kNegation, kPlus, kNumerator, kFactor, kExponent, kBase,
                    kFunction, kDecimalLog, kSquareRoot };
  Move move = Move::kNone;
  SideEdit edit;
  int p = ub;  // one past the last top-level '^'
  Piece inverse = 0;

  if (m == kind::kSum) {
    bool binary = false;
    for (int j = ub + 1; j < ue; ++j)
      if (l[j] == kind::kSum) binary = true;
    if (binary) {
      move = Move::kTerm;
      edit.cutFrom = atStart ? ub : pos - 1;
      edit.cutTo = e;
    } else {
      // A leading '+' (which the tidy step normally removes first) negates nothing.
      move = s[ub] == '-' ? Move::kNegation : Move::kPlus;
      edit.cutFrom = ub;
      edit.cutTo = ub + 1;
    }
  } else if (m == kind::kProduct) {
    if (atStart && s[e] == '/') {
      move = Move::kNumerator;
      edit.swapFrom = ub + 1;
      edit.cutFrom = ub;
      edit.cutTo = e + 1;
    } else {
      move = Move::kFactor;
      edit.cutFrom = atStart ? ub : pos - 1;
      // Only an operator after the operand goes with it, never the '=' or the end.
      edit.cutTo = atStart && e < ue ? e + 1 : e;
    }
  } else if (m == kind::kPower) {
    for (int j = ub; j < ue; ++j)
      if (l[j] == kind::kPower) p = j + 1;
    move = atStart ? Move::kBase : Move::kExponent;
    edit.cutFrom = atStart ? ub : p - 1;
    edit.cutTo = atStart ? p : ue;
  } else if (m == kind::kFunction) {
    const Piece f = s[ub];
    inverse = InverseOf(f);
    if (inverse != 0) {
      move = Move::kFunction;
    } else if (f == fn::kLgt) {
      move = Move::kDecimalLog;
    } else if (f == fn::kSqr) {
      move = Move::kSquareRoot;
    }
    edit.cutFrom = ub;
    edit.cutTo = ub + 1;
  }
  if (move == Move::kNone) return m != kind::kOperand;
  // What leaves the side, for the record of the line: the operator in front of
  // the operand (a first term or factor has an implicit + or *), or the power
  // or function taken off.
  switch (move) {
    case Move::kTerm: NoteStep(st, atStart ? '+' : before); break;
    case Move::kNegation: NoteStep(st, '-'); break;
    case Move::kPlus: NoteStep(st, '+'); break;
    case Move::kNumerator: NoteStep(st, '/'); break;
    case Move::kFactor: NoteStep(st, atStart ? '*' : before); break;
    case Move::kExponent:
    case Move::kBase: NoteStep(st, '^'); break;
    default: NoteStep(st, s[ub]); break;
  }

  // Where the operation has more than one inverse, the plan picks one.
  BranchEdit branch;
  {
    BranchKind kind = BranchKind::kRoot;
    int degree = 0;
    bool many = false;
    if (move == Move::kExponent && ue - p == 1 && IsNumberSlot(s[p])) {
      const double n = st.main.re[s[p] - kFirstSlot];
      if (st.main.im[s[p] - kFirstSlot] == 0.0 && n >= 2 && n <= 12 && n == static_cast<int>(n)) {
        degree = static_cast<int>(n);
        many = true;
      }
    } else if (move == Move::kFunction) {
      many = FunctionBranch(s[ub], kind);
    } else if (move == Move::kSquareRoot) {
      kind = BranchKind::kSquare;
      degree = 1;
      many = true;
    }
    if (many) ChooseBranch(st, s, kind, degree, branch);
  }

  const Piece* other = s + ob;
  const int otherLength = oe - ob;
  Builder b{w, kScratchRoom};
  // A text in brackets. Brackets around a single operand are left out, here
  // and on the unknown's side below: the tidy step would take them away
  // before anything else looked at them, since an operand in brackets always
  // loses them, and none of its other changes reads the pieces inside a
  // bracket pair or a bracket next to a sign.
  auto appendGrouped = [&](const Piece* text, int n) {
    if (n == 1 && IsOperandPiece(text[0])) {
      b.Put(text[0]);
      return;
    }
    b.Put('(');
    b.Append(text, n);
    b.Put(')');
  };
  auto appendOtherGrouped = [&] { appendGrouped(other, otherLength); };
  auto appendOther = [&] {
    if (branch.before != 0) {
      b.Put(branch.before);
      b.Put('-');
    } else if (branch.negate) {
      b.Put('-');
    }
    switch (move) {
      case Move::kTerm:  // a+x=c gives x=c-a
        b.Append(other, otherLength);
        b.Put(before == '-' ? '+' : '-');
        b.Append(s + pos, e - pos);
        break;
      case Move::kNegation:  // -x=c gives x=-(c)
        b.Put('-');
        appendOtherGrouped();
        break;
      case Move::kPlus:
        b.Append(other, otherLength);
        break;
      case Move::kNumerator:  // a/x*b=c gives x/b=a/(c)
        b.Append(s + ub, e - ub);
        b.Put('/');
        appendOtherGrouped();
        break;
      case Move::kFactor:  // a*x=c gives x=(c)/a, x/a=c gives x=(c)*a
        appendOtherGrouped();
        b.Put(before == '/' ? '*' : '/');
        b.Append(s + pos, e - pos);
        break;
      case Move::kExponent:  // x^b=c gives x=(c)^(1/(b))
        appendOtherGrouped();
        b.Put('^');
        b.Put('(');
        b.Put(slot::kOne);
        b.Put('/');
        appendGrouped(s + p, ue - p);
        b.Put(')');
        break;
      case Move::kBase:  // b^x=c gives x=log(c)/log(b)
        b.Put(fn::kLog);
        b.Put('(');
        b.Append(other, otherLength);
        b.Put(')');
        b.Put('/');
        b.Put(fn::kLog);
        b.Put('(');
        b.Append(s + ub, p - 1 - ub);
        b.Put(')');
        break;
      case Move::kFunction:
        b.Put(inverse);
        b.Put('(');
        b.Append(other, otherLength);
        b.Put(')');
        break;
      case Move::kDecimalLog:  // lgt(x)=c gives (x)=10^(c)
        b.Put(slot::kTen);
        b.Put('^');
        appendOtherGrouped();
        break;
      case Move::kSquareRoot:  // sqr(x)=c gives (x)=(c)^2
        appendOtherGrouped();
        b.Put('^');
        b.Put(slot::kTwo);
        break;
      case Move::kNone:
        break;
    }
    if (branch.factor != 0) {
      b.Put('*');
      b.Put(branch.factor);
    }
    if (branch.after != 0) {
      b.Put(branch.afterNegative ? '-' : '+');
      b.Put(branch.after);
    }
  };
  // The unknown's side with the edit made; a function taken off a single
  // operand leaves the operand without its brackets.
  auto appendUnknownSide = [&] {
    const bool function = move == Move::kFunction || move == Move::kDecimalLog || move == Move::kSquareRoot;
    if (function && ue - ub == 4 && s[ub + 1] == '(' && IsOperandPiece(s[ub + 2]) && s[ub + 3] == ')') {
      b.Put(s[ub + 2]);
      return;
    }
    AppendEdited(b, s, l, ub, ue, edit);
  };
  // The whole equation is built in w and copied back, so s is untouched when
  // the result would not fit.
  if (leftSide) {
    appendUnknownSide();
    b.Put('=');
    appendOther();
  } else {
    appendOther();
    b.Put('=');
    appendUnknownSide();
  }
  return Commit(st, s, b);
}

}  // namespace engine
