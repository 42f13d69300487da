// SPDX-License-Identifier: MIT
// The rule matcher: where a pattern matches, what its letters cover, and the rewritten string.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/matcher.h"
#include "engine/rules.h"
#include "engine/state.h"
#include "tests/engine/rule_attempt.h"

namespace engine {
namespace {

using testing::Bytes;
using testing::Substitute;
using testing::TryRule;

// Number slots are written as \x8b..., the unknown is x unless a case names another.
struct MatchCase {
  const char* rule;
  const char* pieces;
  char unknown;
  const char* result;
};

TEST(ApplyRule, Matches) {
  const MatchCase cases[] = {
      // The sum's last two terms are alike; a takes the term before them.
      {"a+x+x a+x*\x82", "\x8b+x+x=\x8c", 'x', "((\x8b)+(x)*\x82)=\x8c"},
      // a opens a left-associative chain and takes the whole left part of the sum.
      {"a+x+x a+x*\x82", "\x8b+\x8c+x+x=\x8d", 'x', "((\x8b+\x8c)+(x)*\x82)=\x8d"},
      // A match may be the left part of a longer sum.
      {"a+x+x a+x*\x82", "\x8b+x+x+\x8c=\x8d", 'x', "((\x8b)+(x)*\x82)+\x8c=\x8d"},
      // Another letter as the unknown.
      {"a+x+x a+x*\x82", "\x8b+y+y=x", 'y', "((\x8b)+(y)*\x82)=x"},
      {"a-x+x a", "y-x+x=\x8c", 'x', "((y))=\x8c"},
      {"-x+x \x80", "-x+x=\x8c", 'x', "(\x80)=\x8c"},
      // Powers chain to the left.
      {"a^x^b a^b^x", "\x8b^x^\x8c=\x8d", 'x', "((\x8b)^(\x8c)^(x))=\x8d"},
      {"a*x*x a*x^\x82", "\x8b*x*x*\x8d=\x8c", 'x', "((\x8b)*(x)^\x82)*\x8d=\x8c"},
      // A letter may cover a function application.
      {"x*x x^\x82", "|(x)*|(x)=\x8c", 'x', "((|(x))^\x82)=\x8c"},
      // Inside a bracket pair the level offset is 8.
      {"x+x x*\x82", "\x8b*(x+x)=\x8c", 'x', "\x8b*(((x)*\x82))=\x8c"},
      // The match may stand on the right side.
      {"x-x \x80", "\x8b=x-x", 'x', "\x8b=(\x80)"},
  };
  for (const MatchCase& c : cases) {
    const testing::RuleAttempt got = TryRule(c.rule, c.pieces, static_cast<Piece>(c.unknown));
    EXPECT_TRUE(got.applied) << c.rule << " on " << c.pieces;
    EXPECT_EQ(got.result, c.result) << c.rule << " on " << c.pieces;
    EXPECT_FALSE(got.overflow);
  }
}

struct NoMatchCase {
  const char* rule;
  const char* pieces;
  char unknown;
  const char* why;
};

TEST(ApplyRule, DoesNotMatch) {
  const NoMatchCase cases[] = {
      {"x+x x*\x82", "\x8b*x+x=\x8c", 'x', "the first x covers \x8b*x, the second only x"},
      {"a+x+x a+x*\x82", "\x8b+\x8c+\x8c=x", 'x', "the runs of x hold no unknown"},
      {"a+x+x a+x*\x82", "\x8b+y+y=x", 'x', "the runs of x hold y, not the unknown x"},
      {"-x+x \x80", "y-x+x=\x8c", 'x', "the piece before the match binds as tightly as its sign"},
      {"a^x^b a^b^x", "\x8b^(x^\x8c)=\x8d", 'x', "the inner power is bracketed"},
      {"a*x*x a*x^\x82", "\x8b/x*x=\x8c", 'x', "the literal * meets /"},
      {"a*x*x a*x^\x82", "\x8b*x*x^\x82=\x8c", 'x', "the trailing x covers x^\x82"},
      {"a+x+x a+x*\x82", "\x8b+x+-x=\x8c", 'x', "the trailing x would cover nothing"},
      {"-x+x \x80", "-+x=\x8c", 'x', "the first x would cover nothing"},
      {"a*(b+x)/x a*(b/x+\x81)", "\x8b*(\x8c+x)/\x8d=x", 'x', "the divisor holds no unknown"},
  };
  for (const NoMatchCase& c : cases) {
    const testing::RuleAttempt got = TryRule(c.rule, c.pieces, static_cast<Piece>(c.unknown));
    EXPECT_FALSE(got.applied) << c.rule << " on " << c.pieces << ": " << c.why;
    EXPECT_EQ(got.result, c.pieces) << c.why;
    EXPECT_FALSE(got.overflow);
  }
}

// The worked example called directly: the anchor is the second +, and the match
// marks name the pattern piece that covers each piece of the string.
TEST(ApplyRule, AtOneAnchorWithItsMatchMarks) {
  auto st = std::make_unique<WorkingState>();  // value-initialised: all zero
  const char* pieces = "\x8b+x+x=\x8c";
  std::strcpy(reinterpret_cast<char*>(st->Pieces()), pieces);
  std::strcpy(reinterpret_cast<char*>(st->Pattern()), "a+x+x");
  std::strcpy(reinterpret_cast<char*>(st->replacement), "a+x*\x82");
  ASSERT_TRUE(ComputeLevels(st->Pieces(), st->Levels()));
  ASSERT_TRUE(ComputeLevels(st->Pattern(), st->PatternLevels()));

  // At the first + the pattern runs off the start of the string.
  EXPECT_FALSE(ApplyRule(*st, st->Pieces(), st->Levels(), 1, st->Pattern(), st->PatternLevels(),
                         st->replacement, 'x', st->scratch));
  EXPECT_EQ(Bytes(st->Pieces()), pieces);
  EXPECT_EQ(Bytes(st->Pattern()), "a+x+x");

  ASSERT_TRUE(ApplyRule(*st, st->Pieces(), st->Levels(), 3, st->Pattern(), st->PatternLevels(),
                        st->replacement, 'x', st->scratch));
  EXPECT_EQ(Bytes(st->Pieces()), "((\x8b)+(x)*\x82)=\x8c");
  EXPECT_EQ(Bytes(st->scratch), "a+x+x__");
  EXPECT_FALSE(st->overflow);
}

// A letter run copied three times can push the result past the room of the
// piece string: up to the room the rule applies, one piece more and it reports
// an overflow and leaves the string as it was.
TEST(ApplyRule, ResultBeyondTheRoomIsAnOverflow) {
  const std::string rule = "a+b*x^\x82+c*x a+(}(b)*x+c/\x82/}(b))^\x82-c^\x82/\x84/b";
  const std::string replacement = rule.substr(rule.find(' ') + 1);
  bool sawApplied = false, sawOverflow = false, sawExactRoom = false;
  for (int sumTerms = 0; sumTerms < 6; ++sumTerms) {
    for (int bracketTerms = 70; bracketTerms < 82; ++bracketTerms) {
      // A leading sign makes the length odd.
      std::string a = sumTerms % 2 ? "-\x8b" : "\x8b";
      for (int k = 0; k < sumTerms; ++k) a += "+\x8b";
      std::string b = "(\x8c";
      for (int k = 0; k < bracketTerms; ++k) b += "+\x8c";
      b += ")";
      const std::string pieces = a + "+" + b + "*x^\x82+\x8d*x=\x8e";
      std::string runs[24];
      runs['a' - 'a'] = a;
      runs['b' - 'a'] = b;
      runs['c' - 'a'] = "\x8d";
      runs['x' - 'a'] = "x";
      const std::string expected = Substitute(replacement, runs) + "=\x8e";
      const bool fits = expected.size() <= static_cast<std::size_t>(kPieceRoom);

      const testing::RuleAttempt got = TryRule(rule, pieces);
      EXPECT_EQ(got.applied, fits) << expected.size();
      EXPECT_EQ(got.overflow, !fits) << expected.size();
      EXPECT_EQ(got.result, fits ? expected : pieces) << expected.size();
      sawApplied |= fits;
      sawOverflow |= !fits;
      sawExactRoom |= expected.size() == static_cast<std::size_t>(kPieceRoom);
    }
  }
  EXPECT_TRUE(sawApplied && sawOverflow && sawExactRoom);
}

// A table's try on a string tried before in the same solve does what it did then: it
// applies the same rule with the same result, or none; every difference that could
// change that makes the try again.
TEST(TryRuleTable, ATryMadeBeforeDoesWhatItDidThenOnlyWhereNothingDiffers) {
  struct Try {
    const RuleTable& table;
    const char* pieces;
    char unknown;
    bool applies;
    const char* why;
  };
  const Try tries[] = {
      {SimplificationTable(), "\x8b+\x8c+\x8d=x+y", 'x', false, "x+y holds no like terms"},
      {SimplificationTable(), "\x8b+\x8c+\x8d=x+y", 'x', false, "the same try again"},
      {SimplificationTable(), "\x8b+\x8c+\x8d=x+x", 'x', true, "the last piece differs, past the first eight"},
      {SimplificationTable(), "\x8b=y+y", 'x', false, "the runs of y hold no x"},
      {SimplificationTable(), "\x8b=y+y", 'y', true, "y is the unknown now"},
      {SimplificationTable(), "\x8b*(\x8c+x)=\x8d", 'x', false, "nothing to simplify"},
      {ExpansionTable(), "\x8b*(\x8c+x)=\x8d", 'x', true, "another table"},
  };
  auto st = std::make_unique<WorkingState>();  // value-initialised: no try kept yet
  st->recording = true;
  struct Outcome {
    bool applied;
    std::string result;
    StepReason reason;
  };
  auto attempt = [&](const Try& t) {
    std::memset(st->Pieces(), 0, kPieceRoom);
    std::strcpy(reinterpret_cast<char*>(st->Pieces()), t.pieces);
    EXPECT_TRUE(ComputeLevels(st->Pieces(), st->Levels()));
    st->pending = StepReason{};
    const bool applied = TryRuleTable(*st, t.table, static_cast<Piece>(t.unknown), false);
    EXPECT_FALSE(st->overflow) << t.why;
    return Outcome{applied, Bytes(st->Pieces()), st->pending};
  };
  std::vector<Outcome> first;
  for (const Try& t : tries) {
    first.push_back(attempt(t));
    EXPECT_EQ(first.back().applied, t.applies) << t.why;
    if (t.applies) EXPECT_NE(first.back().result, t.pieces) << t.why;
  }
  EXPECT_EQ(st->ruleTries.count, 6) << "every try kept once, the repeated one not again";
  // All of them again, now each found among those kept.
  for (std::size_t k = 0; k < std::size(tries); ++k) {
    const Outcome again = attempt(tries[k]);
    EXPECT_EQ(again.applied, first[k].applied) << tries[k].why;
    EXPECT_EQ(again.result, first[k].result) << tries[k].why;
    EXPECT_TRUE(again.reason == first[k].reason) << tries[k].why;
  }
  EXPECT_EQ(st->ruleTries.count, 6) << "no try made again";
}

}  // namespace
}  // namespace engine
