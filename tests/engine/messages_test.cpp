// SPDX-License-Identifier: MIT
// Message texts: installing with placeholder checks, formatting by appending, the output's bound.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/engine.h"
#include "engine/format_text.h"
#include "engine/messages.h"
#include "engine/text_writer.h"

namespace engine {
namespace {

std::string SolveInto(CEquationEngine& eng, const char* text, const char* before = "") {
  static char out[kOutputRoom];
  std::strcpy(out, before);
  eng.Solve(text, out, sizeof out);
  return out;
}

TEST(Messages, DefaultsAreInstalled) {
  CEquationEngine eng;
  for (int slot = 0; slot < kMessageSlots; ++slot) EXPECT_STREQ(eng.Message(slot), DefaultMessage(slot));
  EXPECT_STREQ(eng.Message(2), "%sERROR 2: Equation line is empty.\r\n");
  EXPECT_STREQ(eng.Message(16), "%sERROR 16: CHARACTER %d: Unknown function '%.3s'\r\n");
  EXPECT_STREQ(eng.Message(26), "%sERROR 26: Too much brace levels (more than 30).\r\n");
  EXPECT_STREQ(eng.Message(24), "");
}

TEST(Messages, PlaceholdersMustMatchTheDefault) {
  struct Case {
    int slot;
    const char* text;
    bool installed;
  };
  const Case cases[] = {
      {10, "%sFEHLER 10: ZEICHEN %d: '%c' vor '%c'.\r\n", true},
      {10, "%sFEHLER 10: ZEICHEN %d: '%c'.\r\n", false},               // one too few
      {10, "%sFEHLER 10: %d %c %c %c\r\n", false},                     // one too many
      {10, "%sFEHLER 10: '%c' ZEICHEN %d '%c'\r\n", false},             // order
      {10, "%sFEHLER 10: ZEICHEN %x: '%c' '%c'\r\n", false},            // conversion
      {10, "%sFEHLER 10: ZEICHEN %5d: '%c' '%c'\r\n", false},           // width
      {10, "%sFEHLER 10: ZEICHEN %*d: '%c' '%c'\r\n", false},           // width argument
      {10, "%sFEHLER 10: ZEICHEN %ld: '%c' '%c'\r\n", false},           // length
      {10, "%sFEHLER 10: ZEICHEN %d: '%c' '%c'%n\r\n", false},          // %n
      {10, "%sFEHLER 10: ZEICHEN %d: '%c' '%c' 100%", false},           // dangling %
      {10, "%sFEHLER 10: 100%% ZEICHEN %d: '%c' '%c'\r\n", true},       // a literal %
      {16, "%sFEHLER 16: %d '%.3s'\r\n", true},
      {16, "%sFEHLER 16: %d '%s'\r\n", false},
      {2, "FEHLER 2 %s\r\n", true},
      {2, "FEHLER 2\r\n", false},                                        // drops the output
      {2, "%s%s\r\n", false},
      {33, "%sZU VIELE ZEILEN\r\n", true},
      {24, "nothing to format", true},
      {24, "%s", false},
  };
  for (const Case& c : cases) {
    CEquationEngine eng;
    eng.SetMessage(c.slot, c.text);
    EXPECT_STREQ(eng.Message(c.slot), c.installed ? c.text : DefaultMessage(c.slot)) << c.text;
  }
}

TEST(Messages, InstalledTextIsUsedAndAMismatchRestoresTheDefault) {
  CEquationEngine eng;
  eng.SetMessage(10, "%sFEHLER 10: 100%% ZEICHEN %d: '%c' vor '%c'.\r\n");
  EXPECT_EQ(SolveInto(eng, "x=*2"), "FEHLER 10: 100% ZEICHEN 2: '=' vor '*'.\r\n");
  eng.SetMessage(10, "%sFEHLER 10: %s\r\n");
  EXPECT_EQ(SolveInto(eng, "x=*2"),
            "ERROR 10: CHARACTER 2: The operator '=' follows an illegal chracter '*'.\r\n");
  eng.SetMessage(16, "%sFEHLER 16: %d '%.3s' unbekannt\r\n");
  EXPECT_EQ(SolveInto(eng, "x=2*foo(1)"), "FEHLER 16: 4 'foo' unbekannt\r\n");
}

TEST(Messages, SlotsOutsideTheTableAreIgnored) {
  CEquationEngine eng;
  eng.SetMessage(0, "zero");
  eng.SetMessage(40, "forty");
  eng.SetMessage(-1, "minus");
  eng.SetMessage(5, nullptr);
  EXPECT_STREQ(eng.Message(0), "");
  EXPECT_STREQ(eng.Message(40), "");
  EXPECT_STREQ(eng.Message(5), DefaultMessage(5));
}

TEST(Messages, LongTextIsCutAtTheSlotRoom) {
  CEquationEngine eng;
  const std::string text = "%s" + std::string(600, 'a');
  eng.SetMessage(2, text.c_str());
  EXPECT_EQ(std::string(eng.Message(2)), text.substr(0, kMessageRoom - 1));
  EXPECT_EQ(SolveInto(eng, ""), std::string(kMessageRoom - 3, 'a'));
  // A cut that leaves a placeholder half written is a mismatch.
  const std::string split = "%s" + std::string(508, 'b') + "%d";
  eng.SetMessage(5, split.c_str());
  EXPECT_STREQ(eng.Message(5), DefaultMessage(5));
  const std::string fits = "%s" + std::string(507, 'b') + "%d";
  eng.SetMessage(5, fits.c_str());
  EXPECT_EQ(std::string(eng.Message(5)), fits);
}

// Formatting puts the message behind the output so far; a text before the
// leading "%s" goes in front of it, as formatting with the output would.
TEST(Messages, FormattingAppendsToTheOutput) {
  CEquationEngine eng;
  EXPECT_EQ(SolveInto(eng, "", "x=1\r\n"), "x=1\r\nERROR 2: Equation line is empty.\r\n");
  eng.SetMessage(2, ">>%s<< leer\r\n");
  EXPECT_EQ(SolveInto(eng, "", "x=1\r\n"), ">>x=1\r\n<< leer\r\n");
}

TEST(Messages, OutputNeverPassesItsCapacity) {
  CEquationEngine eng;
  char out[64];
  for (std::size_t capacity : {std::size_t{1}, std::size_t{10}, std::size_t{30}}) {
    std::memset(out, '#', sizeof out);
    out[0] = 0;
    EXPECT_EQ(eng.Solve("x=*2", out, capacity), 10);
    const std::string full = "ERROR 10: CHARACTER 2: The operator '=' follows";
    EXPECT_EQ(std::string(out), full.substr(0, capacity - 1)) << capacity;
    EXPECT_EQ(out[capacity], '#') << capacity;
  }
  // An unterminated buffer is taken as full and ends at its last byte.
  std::memset(out, 'z', sizeof out);
  EXPECT_EQ(eng.Solve("x=1", out, 8), 0);
  EXPECT_EQ(std::string(out), "zzzzzzz");
  EXPECT_EQ(out[8], 'z');
  // Without a buffer the result is still given.
  EXPECT_EQ(eng.Solve("x=*2", nullptr, 100), 10);
  EXPECT_EQ(eng.Solve("x=2", out, 0), 0);
  // A prefix longer than the room keeps only what fits.
  eng.SetMessage(2, (std::string(100, 'p') + "%s").c_str());
  std::strcpy(out, "abc");
  EXPECT_EQ(eng.Solve("", out, 16), 2);
  EXPECT_EQ(std::string(out), std::string(15, 'p'));
}

}  // namespace
}  // namespace engine

// Every format of the program is read by one scanner and filled by one rule.
TEST(FillText, ReplacesEachConversionWithTheNextTextAndNoMore) {
  struct Case {
    const char* format;
    const char* out;
  };
  const char* const args[] = {"A", "B"};
  const Case cases[] = {
      {"%s and %s", "A and B"},
      {"%d|%c|%.3s", "A|B|"},     // the letter does not matter; a third gives nothing
      {"100%% %s", "100% A"},
      {"%%s", "%s"},
      {"%%%% %s%%", "%% A%"},     // each pair is one '%', at the start and at the end too
      {"%-08.3ls.", "A."},        // flags, width, precision and length belong to one conversion
      {"end %", "end %"},         // cut off before its conversion character
      {"end %-0", "end %-0"},
      {"%s%s%s%s", "AB"},
      {"", ""},
  };
  for (const Case& c : cases) {
    char dest[64];
    engine::TextWriter w{dest, sizeof dest};
    engine::FillText(w, c.format, args, 2);
    w.Finish();
    EXPECT_STREQ(dest, c.out) << c.format;
  }
  char small[4];
  engine::TextWriter w{small, sizeof small};
  engine::FillText(w, "%s%s%s", args, 2);
  EXPECT_EQ(w.Finish(), 2u);
  EXPECT_STREQ(small, "AB");
  engine::TextWriter cut{small, sizeof small};
  engine::FillText(cut, "x%%yz%s", args, 2);  // the text before a conversion is cut too
  EXPECT_EQ(cut.Finish(), 3u);
  EXPECT_STREQ(small, "x%y");
}

TEST(NextConversion, StopsAtTheEndItIsGiven) {
  const char text[] = "a %d b %.3s";
  int length = 0;
  const char* conv = engine::NextConversion(text, text + 4, &length);  // "a %d"
  ASSERT_EQ(conv, text + 2);
  EXPECT_EQ(length, 2);
  EXPECT_EQ(engine::NextConversion(text, text + 3, &length), text + 2);  // "a %": cut
  EXPECT_EQ(length, 1);
  EXPECT_FALSE(engine::IsKnownConversion(text + 2, 1));
  conv = engine::NextConversion(text + 4, &length);
  ASSERT_EQ(conv, text + 7);
  EXPECT_EQ(length, 4);
  EXPECT_TRUE(engine::IsKnownConversion(conv, length));
  EXPECT_EQ(engine::NextConversion(text + 11, &length), nullptr);
}
