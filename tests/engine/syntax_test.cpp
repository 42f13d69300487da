// SPDX-License-Identifier: MIT
// The syntax check through Solve: every error with its full message, and texts that pass.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"

namespace engine {
namespace {

// Runs whole texts through Solve and compares the result code and, for rejected texts, the
// complete output, so a changed position or wording shows up too. SolveText empties its static
// buffer before the call, because Solve appends to text already there, and returns a copy that the
// next call cannot overwrite. The tests cover syntax errors, bytes foreign to the language, the
// length limit and texts that must pass.
struct Result {
  int code;
  std::string output;
};

Result SolveText(CEquationEngine& eng, const std::string& text) {
  static char out[kOutputRoom];
  out[0] = 0;
  const int code = eng.Solve(text.c_str(), out, sizeof out);
  return {code, out};
}

TEST(SyntaxCheck, EveryErrorWithItsMessage) {
  struct Case {
    const char* text;
    int code;
    const char* message;
  };
  // Positions count from 0; where the text ends too early they name the place behind its last
  // character, 3 for "x=(". A bad constant is reported at its start, 4 in "x=2*1e400", but a
  // character that may not follow a number at its own place, 5 in "x=1.2.3". Brackets are balanced
  // per side: "(x=2" already fails at the '=' with error 13, not at the end with error 20.
  const Case cases[] = {
      {"", 2, "ERROR 2: Equation line is empty."},
      {")x=1", 4, "ERROR 4: First character ')' is wrong."},
      {"*x=1", 4, "ERROR 4: First character '*' is wrong."},
      {"x=(", 5, "ERROR 5: CHARACTER 3: Missing characters after '('."},
      {"x=(*2)", 6, "ERROR 6: CHARACTER 3: Illegal character '*' after '('."},
      {"()=x", 6, "ERROR 6: CHARACTER 1: Illegal character ')' after '('."},
      {"x=1)", 7, "ERROR 7: CHARACTER 3: More ')' than '('."},
      {"(x)2=1", 8, "ERROR 8: CHARACTER 3: Illegal character '2' after ')'."},
      {"(x)(1)=1", 8, "ERROR 8: CHARACTER 3: Illegal character '(' after ')'."},
      {"x=", 9, "ERROR 9: CHARACTER 2: Missing characters after operator '='."},
      {"x=2^", 9, "ERROR 9: CHARACTER 4: Missing characters after operator '^'."},
      {"x=*2", 10, "ERROR 10: CHARACTER 2: The operator '=' follows an illegal chracter '*'."},
      {"(x=)", 10, "ERROR 10: CHARACTER 3: The operator '=' follows an illegal chracter ')'."},
      {"x+/2=1", 10, "ERROR 10: CHARACTER 2: The operator '+' follows an illegal chracter '/'."},
      {"x=.", 11, "ERROR 11: CHARACTER 2: Wrong numerical constant."},
      {"1e19=x", 11, "ERROR 11: CHARACTER 0: Wrong numerical constant."},
      {"x=1e-19", 11, "ERROR 11: CHARACTER 2: Wrong numerical constant."},
      {"x=2*1e400", 11, "ERROR 11: CHARACTER 4: Wrong numerical constant."},
      {"x=.e5", 11, "ERROR 11: CHARACTER 2: Wrong numerical constant."},
      {"2x=4", 12, "ERROR 12: CHARACTER 1: Number follows illegal character 'x'."},
      {"x=1.2.3", 12, "ERROR 12: CHARACTER 5: Number follows illegal character '.'."},
      {"x=2e+x", 12, "ERROR 12: CHARACTER 5: Number follows illegal character 'x'."},
      {"x=3(1)", 12, "ERROR 12: CHARACTER 3: Number follows illegal character '('."},
      {"(x=2)", 13, "ERROR 13: CHARACTER 2: More '(' than ')' before '='."},
      {"(x=2", 13, "ERROR 13: CHARACTER 2: More '(' than ')' before '='."},
      {"x=si", 14, "ERROR 14: CHARACTER 4: Missing third character for functionname."},
      {"xy=1", 15, "ERROR 15: CHARACTER 2: Character '=', no third for functionname."},
      {"abc(x)=1", 16, "ERROR 16: CHARACTER 0: Unknown function 'abc'"},
      {"x=2*foo(1)", 16, "ERROR 16: CHARACTER 4: Unknown function 'foo'"},
      {"x=sinh(1)", 18, "ERROR 18: CHARACTER 5: '(' is required after functionname - not allowed: 'h'."},
      {"x=sin", 17, "ERROR 17: CHARACTER 5: Missing '(' after functionnname."},
      {"cosx=1", 18, "ERROR 18: CHARACTER 3: '(' is required after functionname - not allowed: 'x'."},
      {"sin=1", 18, "ERROR 18: CHARACTER 3: '(' is required after functionname - not allowed: '='."},
      {"x(2)=1", 19, "ERROR 19: CHARACTER 1: Illegal character '(' after variablename."},
      {"x.5=1", 19, "ERROR 19: CHARACTER 1: Illegal character '.' after variablename."},
      {"x=(1", 20, "ERROR 20: More '(' than ')' after '='."},
      {"2=3", 21, "ERROR 21: Equation contains no 'x'."},
      {"y=a+b", 21, "ERROR 21: Equation contains no 'x'."},
      {"x+1", 22, "ERROR 22: Equation contains no '='."},
      {"x=1=2", 23, "ERROR 23: Multiple '=' in equation found."},
  };
  // One engine serves all cases, so a rejected text must leave nothing behind that changes the
  // next result.
  CEquationEngine eng;
  for (const Case& c : cases) {
    const Result r = SolveText(eng, c.text);
    EXPECT_EQ(r.code, c.code) << c.text;
    // The message is the entire output: a rejected equation is not echoed before it.
    EXPECT_EQ(r.output, std::string(c.message) + "\r\n") << c.text;
  }
}

TEST(SyntaxCheck, BytesOutsideTheLanguage) {
  CEquationEngine eng;
  // Within piece strings 0x80 is a number slot, but in an equation's text it must be refused like
  // any other foreign byte. The message repeats the byte unchanged.
  Result r = SolveText(eng, "\x80=x");
  EXPECT_EQ(r.code, 4);
  EXPECT_EQ(r.output, "ERROR 4: First character '\x80' is wrong.\r\n");
  r = SolveText(eng, "x=(\xff)");
  EXPECT_EQ(r.code, 6);
  EXPECT_EQ(r.output, "ERROR 6: CHARACTER 3: Illegal character '\xff' after '('.\r\n");
  r = SolveText(eng, "x=a!");
  EXPECT_EQ(r.code, 19);
  EXPECT_EQ(r.output, "ERROR 19: CHARACTER 3: Illegal character '!' after variablename.\r\n");
}

TEST(SyntaxCheck, LengthLimit) {
  // "x=" and 253 more characters make 255: "1+1+...+1" of odd length.
  std::string at255 = "x=" + std::string(1, '1');
  while (at255.size() < 255) at255 += "+1";
  // The text starts with 3 characters and grows by 2, so 126 rounds meet 255 exactly; an even
  // start would step over it.
  ASSERT_EQ(at255.size(), 255u);
  CEquationEngine eng;
  EXPECT_EQ(SolveText(eng, at255).code, 0);
  // The extra digit only turns the last 1 into 11, so the length alone can cause the error.
  const Result r = SolveText(eng, at255 + "1");
  EXPECT_EQ(r.code, 3);
  EXPECT_EQ(r.output, "ERROR 3: Equation line contains more than 255 characters.\r\n");
  // A text far beyond every buffer is judged without reading all of it.
  EXPECT_EQ(SolveText(eng, std::string(100000, '(')).code, 3);
  // The next call is judged on its own text alone.
  const Result shortOne = SolveText(eng, "x=1");
  EXPECT_EQ(shortOne.code, 0);
  EXPECT_EQ(shortOne.output, "x=1\r\n");
}

TEST(SyntaxCheck, TextsThatPass) {
  // An exponent without digits passes at the end of the text or before ')', while "x=2e+x" is
  // error 12. The bounds 1e18 and 1e-18 are still accepted, 1e19 and 1e-19 are not; 1e-400, too
  // small for a double, passes as 0 does. In "exp(1)=y" the only x is the one in the function
  // name.
  const char* texts[] = {
      "x=--2",    "x=-(-2)", "x=(2e)",     "x=(2E3)", "x=2e+",   "x=(2e-)", "0=x",
      "1e-400=x", "x=1e18",  "exp(1)=y",   "x=.5",    "x=5.",    "x=+3",    "sin(x)=cos(x)",
      "x=1e-18",  "((x))=1", "x^-2=a*b/c", "x=2e-5",
  };
  CEquationEngine eng;
  // The second solve runs only when the check fails, since gtest evaluates the streamed message
  // just then.
  for (const char* t : texts) EXPECT_EQ(SolveText(eng, t).code, 0) << t << ": " << SolveText(eng, t).output;
}

}  // namespace
}  // namespace engine
