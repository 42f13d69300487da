// SPDX-License-Identifier: MIT
// The keypad's edits on the field, as the window and the page both make them.
#include <gtest/gtest.h>

#include <string>

#include "frontend/keypad_rules.h"

namespace frontend {
namespace {

std::u16string U(const std::string& s) { return std::u16string(s.begin(), s.end()); }

TEST(KeypadRules, EachKeyOnATableOfFields) {
  const std::string long251 = std::string(251, '1');
  struct Case {
    std::string field;
    int selStart, selEnd;
    int key;
    bool changed;
    std::string after;
    int caretStart, caretEnd;
  };
  const Case cases[] = {
      {"", 0, 0, 1004, true, "sin()", 4, 4},               // sin, the caret inside the bracket
      {"2+x", 1, 1, 1014, true, "2)+x", 1, 1},             // ")" leaves the caret in front of it
      {long251, 251, 251, 1015, true, long251 + "1", 252, 252},
      {long251, 251, 251, 1004, false, "", 0, 0},          // sin() would pass 255 characters
      {"x=1", 1, 1, 1011, false, "", 0, 0},                // a second "=" is refused
      {"x+1", 3, 3, 1011, true, "x+1=", 4, 4},
      {"a+bc", 2, 4, 1023, true, "a+9bc", 3, 3},           // inserted in front of the selection
      {"12345", 3, 3, 1037, true, "1245", 3, 3},           // C: the character before the caret
      {"12345", 0, 0, 1037, true, "1234", 0, 0},           // at the start, the last one
      {"12345", 1, 3, 1037, true, "145", 1, 1},            // the selection, caret where it began
      {"x=1", 1, 1, 1038, true, "", 0, 0},                 // AC
      {"", 0, 0, 1038, false, "", 0, 0},
  };
  for (const Case& c : cases) {
    const KeypadKey* key = FindKey(c.key);
    ASSERT_NE(key, nullptr) << c.key;
    FieldText out;
    EXPECT_EQ(PressKey(*key, {U(c.field), c.selStart, c.selEnd}, out), c.changed) << c.key << " on " << c.field;
    if (!c.changed) continue;
    EXPECT_EQ(out.text, U(c.after)) << c.key << " on " << c.field;
    EXPECT_EQ(out.selStart, c.caretStart) << c.key << " on " << c.field;
    EXPECT_EQ(out.selEnd, c.caretEnd) << c.key << " on " << c.field;
  }
  EXPECT_EQ(FindKey(999), nullptr);
}

}  // namespace
}  // namespace frontend
