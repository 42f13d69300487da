// SPDX-License-Identifier: MIT
// Test helper: tries one rule on a piece string at every anchor position, right to left.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/matcher.h"
#include "engine/state.h"

namespace engine::testing {

inline std::string Bytes(const Piece* text) { return std::string(reinterpret_cast<const char*>(text)); }

struct RuleAttempt {
  bool applied = false;
  bool overflow = false;
  std::string result;  // the rewritten piece string, or the unchanged one
};

// Loads the rule and the piece string into a fresh working state the way the
// solve procedure does, then calls ApplyRule at every position holding the
// anchor piece, from the last piece to the first, until one call succeeds.
// Every failed call must leave the piece string and the pattern untouched.
inline RuleAttempt TryRule(const std::string& rule, const std::string& pieces, Piece unknown = 'x') {
  auto st = std::make_unique<WorkingState>();  // value-initialised: all zero
  RuleAttempt attempt;
  const std::size_t blank = rule.find(' ');
  if (blank == std::string::npos || pieces.size() > static_cast<std::size_t>(kPieceRoom)) {
    ADD_FAILURE() << "bad fixture";
    return attempt;
  }
  const std::string pattern = rule.substr(0, blank);
  const std::string replacement = rule.substr(blank + 1);
  std::memcpy(st->Pattern(), pattern.data(), pattern.size());
  std::memcpy(st->replacement, replacement.data(), replacement.size());
  std::memcpy(st->Pieces(), pieces.data(), pieces.size());
  EXPECT_TRUE(ComputeLevels(st->Pattern(), st->PatternLevels()));
  EXPECT_TRUE(ComputeLevels(st->Pieces(), st->Levels()));

  const Piece last = static_cast<Piece>(pattern.back());
  const Piece anchor = IsLetter(last) && pattern.size() > 1 ? static_cast<Piece>(pattern[pattern.size() - 2]) : last;
  for (int pos = static_cast<int>(pieces.size()) - 1; pos >= 0; --pos) {
    if (st->Pieces()[pos] != anchor) continue;
    if (ApplyRule(*st, st->Pieces(), st->Levels(), pos, st->Pattern(), st->PatternLevels(),
                  st->replacement, unknown, st->scratch)) {
      attempt.applied = true;
      break;
    }
    EXPECT_EQ(Bytes(st->Pieces()), pieces) << "a failed attempt changed the piece string";
    EXPECT_EQ(Bytes(st->Pattern()), pattern) << "a failed attempt changed the pattern";
  }
  attempt.overflow = st->overflow;
  attempt.result = Bytes(st->Pieces());
  return attempt;
}

// The result a rule gives at a match: the replacement, bracketed as a whole, with
// each letter replaced by its run in brackets. runs[letter - 'a'] is that letter's run.
inline std::string Substitute(const std::string& replacement, const std::string (&runs)[24]) {
  std::string out = "(";
  for (const char c : replacement) {
    if (c >= 'a' && c <= 'x') out += "(" + runs[c - 'a'] + ")";
    else out += c;
  }
  return out + ")";
}

}  // namespace engine::testing
