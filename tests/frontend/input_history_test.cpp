// SPDX-License-Identifier: MIT
// The input history over byte strings, as the page keeps it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "frontend/input_history.h"

namespace frontend {
namespace {

// The first Older call puts the typed text aside, and the last Newer step hands it back. The text
// passed on later calls does not replace it: after Older("x=2") and Older("x=1") the walk forward
// still ends at "typed".
TEST(InputHistory, WalksBackAndReturnsToTheTypedText) {
  CInputHistory<std::string> h;
  EXPECT_EQ(h.Older("typed"), std::nullopt) << "no entries yet";
  // Four adds leave two entries, x=1 and x=2.
  for (const char* e : {"x=1", "x=1", "", "x=2"}) h.Add(e);
  EXPECT_EQ(h.Size(), 2u) << "an empty entry and a repeat of the newest are not kept";
  EXPECT_EQ(h.Newer(), std::nullopt) << "the typed text is shown already";
  EXPECT_EQ(h.Older("typed"), std::optional<std::string>("x=2"));
  EXPECT_EQ(h.Older("x=2"), std::optional<std::string>("x=1"));
  EXPECT_EQ(h.Older("x=1"), std::nullopt) << "the walk stops at the oldest";
  EXPECT_EQ(h.Newer(), std::optional<std::string>("x=2"));
  EXPECT_EQ(h.Newer(), std::optional<std::string>("typed"));
  EXPECT_EQ(h.Newer(), std::nullopt);
}

}  // namespace
}  // namespace frontend
