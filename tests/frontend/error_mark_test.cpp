// SPDX-License-Identifier: MIT
// The character an input error's message names, read back from the engine's output.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "frontend/error_mark.h"
#include "frontend/solution_text.h"

namespace frontend {
namespace {

TEST(MessageCharacter, ReadsTheNumberWhereTheFormatPutsIt) {
  struct Case {
    const char* format;
    const char* output;
    int expected;
  };
  const Case cases[] = {
      {"%sERROR 9: CHARACTER %d: Missing characters after operator '%c'.\r\n",
       "x=\r\nERROR 9: CHARACTER 2: Missing characters after operator '='.\r\n", 2},
      // The German words, and a number of three digits.
      {"%sFEHLER 9: ZEICHEN %d: Nach dem Operator '%c' fehlen Zeichen.\r\n",
       "FEHLER 9: ZEICHEN 117: Nach dem Operator '+' fehlen Zeichen.\r\n", 117},
      // A message without a character.
      {"%sERROR 21: Equation contains no 'x'.\r\n", "ERROR 21: Equation contains no 'x'.\r\n", 0},
      // Another placeholder before the number: nothing is guessed.
      {"%sERROR %c at %d\r\n", "ERROR q at 4\r\n", 0},
      // The format does not begin with the output so far.
      {"ERROR 9: CHARACTER %d\r\n", "ERROR 9: CHARACTER 2\r\n", 0},
      // The output holds another message, or the words but no number.
      {"%sERROR 9: CHARACTER %d: x\r\n", "ERROR 7: CHARACTER 3: y\r\n", 0},
      {"%sERROR 9: CHARACTER %d: x\r\n", "ERROR 9: CHARACTER : x\r\n", 0},
      // Lines before the message that hold the same words: the last message counts.
      {"%sE: %d\r\n", "E: 5\r\nE: 12\r\n", 12},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageCharacter(c.format, c.output), c.expected) << c.output;
  EXPECT_EQ(MessageCharacter(nullptr, "x"), 0);
  EXPECT_EQ(MessageCharacter("%s%d", nullptr), 0);
}

// The engine's own messages and output: the number is the index, from 0, of the
// character at fault in the equation without blanks (for a missing character, the
// end of the text).
TEST(MessageCharacter, NamesTheCharacterOfTheEnginesMessage) {
  struct Case {
    const char* equation;
    int expected;
  };
  const Case cases[] = {{"x=", 2}, {"x=(1", 0}, {"x+1=sun(2)", 4}, {"x=1+)", 4}, {"x=1.2.3", 5}};
  for (const Case& c : cases) {
    engine::CEquationEngine engine;
    SolutionBuffers buffers;
    char field[kEquationRoom] = {};
    std::snprintf(field, sizeof field, "%s", c.equation);
    const int code = SolveField(engine, field, buffers);
    const int at = code >= kFirstInputError && code <= kLastInputError
                       ? MessageCharacter(engine.Message(code), buffers.output)
                       : -1;
    EXPECT_EQ(at, c.expected) << c.equation << " gave code " << code << ": " << buffers.output;
  }
}

}  // namespace
}  // namespace frontend
