// SPDX-License-Identifier: MIT
// The rule matcher: matches a pattern at one anchor position and writes the replacement.
//
// A pattern is written in the piece alphabet plus pattern letters a to x, each
// standing for a run of pieces (a sub-expression). The match is found by levels
// alone: the anchor piece fixes the offset between pattern levels and string
// levels, and each letter takes the pieces that bind more tightly than the
// operators around it in the pattern. The solve procedure tries every rule at
// every anchor position in every cycle, so a failing attempt returns at the first
// test that fails and touches only the pieces of the candidate match.
#include "engine/matcher.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/rules.h"

namespace engine {
namespace {

constexpr Piece kOutside = '_';  // the match mark of a piece outside the match
constexpr int kLetterCount = 'x' - 'a' + 1;

// The runs of pieces the letters of a match cover, in string order: run j is
// s[From(j), To(j)), covered by letter[j]. No two runs that touch share their letter
// (such runs are one run).
struct LetterRuns {
  // Each run covers a piece of its own, so the runs of a match fit.
  static constexpr int kRoom = kPieceRoom + 1;
  std::uint32_t span[kRoom];  // from, and to in the upper half
  Piece letter[kRoom];
  static std::uint32_t Span(int from, int to) {
    return static_cast<std::uint32_t>(from) | static_cast<std::uint32_t>(to) << 16;
  }
  int From(int j) const { return static_cast<int>(span[j] & 0xFFFF); }
  int To(int j) const { return static_cast<int>(span[j] >> 16); }
};

// An x must cover the unknown, and every run of a letter must equal the letter's next run
// piece by piece: runs first to end of `runs`.
bool CheckLetters(const Piece* s, const LetterRuns& runs, int first, int end, Piece unknown) {
  for (int j = first; j < end; ++j) {
    const int from = runs.From(j);
    const int to = runs.To(j);
    const Piece letter = runs.letter[j];
    if (letter == 'x') {
      bool found = false;
      for (int k = from; k < to && !found; ++k) found = s[k] == unknown;
      if (!found) return false;
    }
    int next = j + 1;
    while (next < end && runs.letter[next] != letter) ++next;
    if (next == end) continue;
    const int other = runs.From(next);
    if (runs.To(next) - other != to - from) return false;
    for (int k = 0; k < to - from; ++k)
      if (s[from + k] != s[other + k]) return false;
  }
  return true;
}

}  // namespace

bool ApplyRule(WorkingState& st, Piece* s, const Piece* l, int pos, Piece* p, const Piece* pl,
               const Piece* r, Piece x, Piece* m) {
  return ApplyRuleInto(st, s, l, pos, p, PieceLength(p), pl, r, x, m, p);
}

namespace {

// The matcher itself, made part of each caller: the rule-table walk below
// makes tens of thousands of attempts per solve, most of them over in a few
// tests, where a call would cost as much as the attempt.
#if defined(__GNUC__)
[[gnu::always_inline]]
#endif
inline bool Match(WorkingState& st, Piece* s, const Piece* l, int pos, const Piece* p, int plen,
                  const Piece* pl, const Piece* r, Piece x, Piece* m, Piece* output) {
  if (plen == 0 || pos < 0) return false;
  const Piece last = p[plen - 1];

  // Phase 1: find the match. The anchor is the last pattern piece, or the piece
  // before it when the string's piece at pos is not the last one.
  const bool anchorIsLast = last == s[pos];
  if (!anchorIsLast && plen < 2) return false;
  const int a = anchorIsLast ? plen - 1 : plen - 2;
  // The offset is an unsigned byte; the levels it is added to are compared as
  // whole numbers, never reduced again.
  const int offset = static_cast<Piece>(l[pos] - pl[a]);

  // The trailing letter takes every following piece that binds more tightly than
  // the piece before the pattern's last one. The level behind the string is 0,
  // so this stops at the string's end, and it must take at least one piece.
  // The walk comes after the left part has matched, since most attempts fail
  // there.
  const int rightLimit = pl[plen - 2] + offset;

  // The letters' runs are noted from right to left, from the end of the room down; the
  // last place is kept for the trailing run. A run that touches the one noted before it
  // and has its letter (two letters side by side in the pattern) joins it.
  LetterRuns runs;
  constexpr int kTrailing = LetterRuns::kRoom - 1;
  int first = kTrailing;
  runs.span[kTrailing] = 0;
  runs.letter[kTrailing] = 0;
  int i = pos;
  int lmin = l[pos];
  for (int k = (anchorIsLast ? plen : plen - 1) - 1; k >= 0; --k) {
    const Piece want = p[k];
    if (!IsPatternLetter(want)) {
      // A literal piece; the piece before the string is 0 and never equal to one, and the
      // walks below never go past it, so i is never below -1 here.
      if (s[i] != want) return false;
      if (l[i] < lmin) lmin = l[i];
      --i;
      continue;
    }
    // The piece just left of what is already matched must bind at least as
    // tightly as the piece matched last.
    if (l[i] < l[i + 1]) return false;
    const int before = i;
    // A letter that opens a left-associative chain takes everything of the strength of
    // the operator on its right; otherwise only what binds strictly more tightly than the
    // operator on its left, a level of at least one more. The bound is chosen as a value,
    // so that one walk serves both. It stops at the level 0 before the string (l[-1])
    // without a test of i, since the bound is at least 1: pl[k + 1] > pl[k - 1] >= 0 in
    // the first case, pl[k - 1] + 1 in the second.
    const int t = (pl[k - 1] < pl[k + 1] ? pl[k + 1] : pl[k - 1] + 1) + offset;
    while (l[i] >= t) --i;
    // A letter that covers nothing would leave an empty bracket pair behind.
    if (i == before) return false;
    // A run joins the one noted before it when that one starts right behind it and has
    // its letter; the place before the first run holds no letter, so nothing joins it.
    // Both ways are written as values, not taken as branches.
    const bool join = (runs.From(first) == before + 1) & (runs.letter[first] == want);
    const int to = join ? runs.To(first) : before + 1;
    first -= join ? 0 : 1;
    runs.span[first] = LetterRuns::Span(i + 1, to);
    runs.letter[first] = want;
  }

  // The trailing run, right of the anchor.
  int rightEnd = pos + 1;
  while (l[rightEnd] > rightLimit) ++rightEnd;
  if (!anchorIsLast && IsPatternLetter(last) && rightEnd == pos + 1) return false;

  // Boundaries: the piece before the match must bind strictly less tightly than
  // the weakest literal matched, the piece after it at most as tightly. Since
  // operators of one strength chain to the left, the match may be the left part
  // of a longer chain of its operator but never the right part.
  if (l[i] >= lmin) return false;
  if (l[rightEnd] > lmin) return false;
  const int start = i + 1;

  // Phase 2: the letters, in string order. A trailing letter that is also the one the
  // left walk began with (the anchor was that letter) continues its run.
  int end = kTrailing;
  if (IsPatternLetter(last) && rightEnd > pos + 1) {
    if (first < kTrailing && runs.To(kTrailing - 1) == pos + 1 && runs.letter[kTrailing - 1] == last) {
      runs.span[kTrailing - 1] = LetterRuns::Span(runs.From(kTrailing - 1), rightEnd);
    } else {
      runs.span[kTrailing] = LetterRuns::Span(pos + 1, rightEnd);
      runs.letter[kTrailing] = last;
      end = kTrailing + 1;
    }
  }
  if (!CheckLetters(s, runs, first, end, x)) return false;

  // Phase 3: the result, every substitution and the whole replacement bracketed. A
  // letter is replaced by its first run.
  short firstRun[kLetterCount];
  for (short& f : firstRun) f = -1;
  for (int j = end - 1; j >= first; --j) firstRun[runs.letter[j] - 'a'] = static_cast<short>(j);
  const int n = rightEnd + PieceLength(s + rightEnd);
  int length = start + 2 + (n - rightEnd);
  for (const Piece* q = r; *q; ++q) {
    if (IsPatternLetter(*q)) {
      // A replacement letter the pattern does not hold has nothing to copy.
      const int j = firstRun[*q - 'a'];
      if (j < 0) return false;
      length += 2 + runs.To(j) - runs.From(j);
    } else {
      ++length;
    }
  }
  // The result passes through the pattern string into the piece string.
  if (length > kPieceRoom || length > kPatternRoom) {
    st.overflow = true;
    return false;
  }

  // The match marks, now that the match stands: the pattern piece that covers each piece
  // of the match (a literal is the piece it matched), and kOutside around it.
  std::memset(m, kOutside, static_cast<std::size_t>(start));
  std::memcpy(m + start, s + start, static_cast<std::size_t>(pos + 1 - start));
  std::memset(m + pos + 1, last, static_cast<std::size_t>(rightEnd - pos - 1));
  for (int j = first; j < end; ++j)
    std::memset(m + runs.From(j), runs.letter[j], static_cast<std::size_t>(runs.To(j) - runs.From(j)));
  std::memset(m + rightEnd, kOutside, static_cast<std::size_t>(n - rightEnd));
  m[n] = 0;

  // The pattern has been read in full; the output (which may be the pattern's
  // own string) now receives the result.
  Piece* out = output;
  std::memcpy(out, s, static_cast<std::size_t>(start));
  out += start;
  *out++ = '(';
  for (const Piece* q = r; *q; ++q) {
    if (IsPatternLetter(*q)) {
      const int j = firstRun[*q - 'a'];
      const int len = runs.To(j) - runs.From(j);
      *out++ = '(';
      std::memcpy(out, s + runs.From(j), static_cast<std::size_t>(len));
      out += len;
      *out++ = ')';
    } else {
      *out++ = *q;
    }
  }
  *out++ = ')';
  std::memcpy(out, s + rightEnd, static_cast<std::size_t>(n - rightEnd));
  out += n - rightEnd;
  *out = 0;
  std::memcpy(s, output, static_cast<std::size_t>(length) + 1);
  return true;
}

}  // namespace

bool ApplyRuleInto(WorkingState& st, Piece* s, const Piece* l, int pos, const Piece* p, int plen,
                   const Piece* pl, const Piece* r, Piece x, Piece* m, Piece* output) {
  return Match(st, s, l, pos, p, plen, pl, r, x, m, output);
}

namespace {

// A digest of a piece string and a key, eight pieces at a time.
std::uint32_t TryDigest(const Piece* s, int n, unsigned key) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
  std::uint64_t h = (static_cast<std::uint64_t>(n) << 32 | key) * kMultiplier;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, s + i, 8);
    h = (h ^ w) * kMultiplier;
  }
  std::uint64_t w = 0;
  for (int k = 0; i < n; ++i, k += 8) w |= static_cast<std::uint64_t>(s[i]) << k;
  h = (h ^ w) * kMultiplier;
  return static_cast<std::uint32_t>(h >> 32);
}

const RuleTries::Entry* FindTry(const RuleTries& tries, const Piece* s, int n, unsigned key, std::uint32_t digest) {
  const int kept = tries.count < RuleTries::kRoom ? tries.count : RuleTries::kRoom;
  for (int j = 0; j < kept; ++j) {
    const RuleTries::Entry& e = tries.entry[j];
    if (e.digest == digest && e.length == n && e.key == key && std::memcmp(e.pieces, s, static_cast<std::size_t>(n)) == 0)
      return &e;
  }
  return nullptr;
}

TableId IdOf(const RuleTable& table) {
  return &table == &ExpansionTable()    ? TableId::kExpansion
         : &table == &CompletionTable() ? TableId::kCompletion
                                        : TableId::kSimplification;
}

void NoteRule(WorkingState& st, const RuleTable& table, int number, Piece unknown) {
  if (!st.recording) return;
  st.pending.kind = StepKind::kRule;
  st.pending.table = IdOf(table);
  st.pending.number = static_cast<unsigned char>(number);
  st.pending.piece = unknown;
}

}  // namespace

// Most rules cannot apply because a literal piece of their pattern does not
// occur in the string at all: the rules whose literals all occur are found
// from the table's sets of rules per literal, and each of them is tried only
// at the positions that hold its anchor, which are chained from the last to
// the first for every piece.
bool TryRuleTable(WorkingState& st, const RuleTable& table, Piece unknown, bool limitLetters) {
  return TryRuleTable(st, table, unknown, limitLetters, PieceLength(st.Pieces()));
}

bool TryRuleTable(WorkingState& st, const RuleTable& table, Piece unknown, bool limitLetters, int n) {
  Piece* s = st.Pieces();
  const Piece* l = st.Levels();

  // A try made before on the same string does what it did then. One that starts with the
  // overflow flag set is not kept: it counts the first failed attempt as the change. The
  // entry for this try is made in the ring's next place, which is marked unused until the
  // try has ended as one that can be kept.
  const bool keep = !st.overflow && n <= kMaxPieces;
  const unsigned key = static_cast<unsigned>(IdOf(table)) | static_cast<unsigned>(unknown) << 2 |
                       (limitLetters ? 1u << 10 : 0u);
  RuleTries& tries = st.ruleTries;
  RuleTries::Entry* entry = nullptr;
  if (keep) {
    const std::uint32_t digest = TryDigest(s, n, key);
    if (const RuleTries::Entry* e = FindTry(tries, s, n, key, digest)) {
      if (e->rule == 0) return false;
      std::memcpy(s, e->result, e->resultLength);
      s[e->resultLength] = 0;
      NoteRule(st, table, e->rule, unknown);
      return true;
    }
    entry = &tries.entry[tries.count % RuleTries::kRoom];
    entry->length = RuleTries::kUnused;
    entry->digest = digest;
    entry->key = static_cast<std::uint16_t>(key);
    std::memcpy(entry->pieces, s, static_cast<std::size_t>(n));
  }

  short lastAt[256];
  std::memset(lastAt, 0xFF, sizeof lastAt);  // -1: the piece does not occur
  short before[kPieceRoom];                  // the previous position holding the same piece
  for (int i = 0; i < n; ++i) {
    before[i] = lastAt[s[i]];
    lastAt[s[i]] = static_cast<short>(i);
  }
  // The first place of each piece of the string; read only for the literals of rules that
  // are candidates, which all occur, and for the 0 that ends a rule's list of them.
  short firstAt[256];
  for (int i = n - 1; i >= 0; --i) firstAt[s[i]] = static_cast<short>(i);
  firstAt[0] = -1;

  std::uint64_t candidates[kRuleMaskWords];
  for (int w = 0; w < kRuleMaskWords; ++w) {
    const int bits = table.count - 64 * w;
    candidates[w] = bits >= 64 ? ~std::uint64_t{0} : bits > 0 ? (std::uint64_t{1} << bits) - 1 : 0;
  }
  // The words of a missing literal's rules gathered first and taken away once: the same
  // set, with the candidates in registers while the literals are looked up.
  static_assert(kRuleMaskWords == 3, "the gathering below has one variable per word");
  std::uint64_t missing0 = 0, missing1 = 0, missing2 = 0;
  // A literal that does not occur has lastAt -1, whose sign fills the word that takes
  // its rules; one that occurs gives 0. No branch asks which.
  for (int k = 0; k < table.literalCount; ++k) {
    const std::uint64_t absent = static_cast<std::uint64_t>(static_cast<std::int64_t>(lastAt[table.literals[k]]) >> 63);
    missing0 |= table.needs[k][0] & absent;
    missing1 |= table.needs[k][1] & absent;
    missing2 |= table.needs[k][2] & absent;
  }
  candidates[0] &= ~missing0;
  candidates[1] &= ~missing1;
  candidates[2] &= ~missing2;

  for (int w = 0; w < kRuleMaskWords; ++w) {
    for (std::uint64_t bits = candidates[w]; bits != 0; bits &= bits - 1) {
      const int r = 64 * w + std::countr_zero(bits);
      const RuleHead& head = table.heads[r];
      if (limitLetters && head.addsLetters) continue;
      // Every literal left of the anchor in the pattern matches a piece left of the anchor's
      // place, so the anchor must stand right of each one's first place; the places are
      // tried from right to left, so the first one that does not ends the rule's tries. An
      // attempt left out would have failed at that literal before it changed anything.
      int leftmost = firstAt[head.leftLiterals[0]];
      for (int k = 1; k < kLeftLiteralRoom; ++k)
        if (firstAt[head.leftLiterals[k]] > leftmost) leftmost = firstAt[head.leftLiterals[k]];
      for (int pos = lastAt[head.anchor]; pos > leftmost; pos = before[pos]) {
        if (head.beforeAnchor != 0 && s[pos - 1] != head.beforeAnchor) continue;
        const Rule& rule = table.rules[r];
        if (Match(st, s, l, pos, rule.Pattern(), rule.patternLength, rule.PatternLevels(), rule.replacement,
                  unknown, st.scratch, st.Pattern())) {
          const int number = static_cast<int>(&rule - table.rules + 1);
          NoteRule(st, table, number, unknown);
          // A result longer than a string may be is reported at the next check; it is
          // not kept.
          const int made = PieceLength(s);
          if (entry != nullptr && made <= kMaxPieces) {
            entry->rule = static_cast<unsigned char>(number);
            entry->resultLength = static_cast<std::uint16_t>(made);
            std::memcpy(entry->result, s, static_cast<std::size_t>(made));
            entry->length = static_cast<std::uint16_t>(n);
            ++tries.count;
          }
          return true;
        }
        // A rewrite that found no room would have made the string too long;
        // count it as the change, so that the check that follows reports it.
        if (st.overflow) return true;
      }
    }
  }
  if (entry != nullptr) {
    entry->rule = 0;
    entry->length = static_cast<std::uint16_t>(n);
    ++tries.count;
  }
  return false;
}

}  // namespace engine
