// SPDX-License-Identifier: MIT
// Blank removal, the formatted copy of the engine's lines and the solution block.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "engine/text_writer.h"
#include "frontend/solution_text.h"
#include "frontend/solution_writer.h"

namespace frontend {
namespace {

std::string Removed(std::string text) {
  RemoveBlanks(text.data());
  return std::string(text.c_str());
}

TEST(RemoveBlanks, KeepsOnlyBytes33To127InOrder) {
  struct Case { std::string in, out; };
  const Case cases[] = {
      {"x = 2 * a", "x=2*a"},
      {"\tx\r\n=\x01" "1", "x=1"},
      {"x\xc3\xa4=1\xff", "x=1"},           // a UTF-8 letter and a 255 byte
      {"\x7f!~", "\x7f!~"},                  // 127 and 33 stay, 126 too
      {"   ", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Removed(c.in), c.out) << c.in;
}

TEST(RemoveBlanks, OverALengthRemovesZeroBytesLikeOtherControlBytes) {
  std::string text("x=2\0+3 \0", 9);
  EXPECT_EQ(RemoveBlanks(text.data(), text.size()), 5u);
  EXPECT_STREQ(text.c_str(), "x=2+3");
}

std::string Formatted(const std::string& source, bool spacing = true, bool marking = true) {
  std::string dest(kOutputRoom, '#');
  const std::size_t n = FormatSolutionText(source.c_str(), dest.data(), dest.size(), spacing, marking);
  EXPECT_EQ(n, std::strlen(dest.c_str()));
  return dest.substr(0, n);
}

TEST(FormatSolutionText, SpacesOperatorsAndMarksLines) {
  struct Case { std::string in, out; };
  const Case cases[] = {
      {"x*2=a-b\r\nx=(a-b)/2\r\n", "x * 2 = a - b\r\n<=> x = (a - b)/2\r\n"},
      {"x=-5\r\n", "x = -5\r\n"},
      {"a^-2=x\r\n", "a ^ -2 = x\r\n"},
      {"x=1\r\n-x=2\r\n", "x = 1\r\n<=>  - x = 2\r\n"},
      // The rule does not know numbers: an exponent's sign is spaced.
      {"x=1.5e-7\r\n", "x = 1.5e - 7\r\n"},
      // A last byte is copied as it stands: an operator and a line feed alike.
      {"x=", "x="},
      {"x\n", "x\n"},
      {"\n", "\n"},
      // An operator right after a spaced one is copied as it stands; the one
      // after that is spaced again.
      {"a+-+b", "a + - + b"},
      {"a*-b", "a * -b"},
      // A line feed after the arrow's line feed is copied without an arrow.
      {"a\n\nb", "a\n<=> \nb"},
      {"a/(b)", "a/(b)"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Formatted(c.in), c.out) << c.in;
}

TEST(FormatSolutionText, FlagsWorkIndependently) {
  EXPECT_EQ(Formatted("x=1\r\nx=2", false, true), "x=1\r\n<=> x=2");
  EXPECT_EQ(Formatted("x=1\r\nx=2", true, false), "x = 1\r\nx = 2");
  EXPECT_EQ(Formatted("x=1\r\nx=2", false, false), "x=1\r\nx=2");
}

TEST(FormatSolutionText, NeverWritesPastItsBuffer) {
  // Every operator grows by two bytes, so a full source overflows the copy.
  const std::string source(kOutputRoom - 1, '+');
  for (std::size_t capacity : {std::size_t{1}, std::size_t{2}, std::size_t{7}, kOutputRoom}) {
    std::unique_ptr<char[]> dest(new char[capacity + 16]);
    std::memset(dest.get(), '#', capacity + 16);
    const std::size_t n = FormatSolutionText(source.c_str(), dest.get(), capacity, true, true);
    EXPECT_EQ(n, capacity - 1);
    EXPECT_EQ(dest[capacity - 1], 0);
    EXPECT_EQ(dest[capacity], '#');
  }
}

// The rule of FormatSolutionText written out on its own: the whole spaced and marked copy,
// then its first capacity - 1 bytes.
std::string Reference(const std::string& s, std::size_t capacity, bool spacing, bool marking) {
  std::string out;
  const std::size_t n = s.size();
  for (std::size_t k = 0; k < n;) {
    if (marking && s[k] == '\n' && k + 1 < n) {
      out += "\n<=> ";
      ++k;
    }
    if (spacing && std::strchr("+-*=^", s[k]) != nullptr && k + 1 < n) {
      out += ' ';
      out += s[k++];
      out += ' ';
    }
    out += s[k++];
  }
  return out.substr(0, capacity - 1);
}

TEST(FormatSolutionText, EqualsTheRuleAtEveryCapacity) {
  // Random texts of operators, line ends and plain bytes: short ones at every capacity, long
  // ones at capacities around where the copy without checks hands over to the checked one.
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
  const char alphabet[] = "+-*=^\r\nx1(/";
  for (int round = 0; round < 3000; ++round) {
    const bool longText = round % 10 == 0;
    std::string source(longText ? 200 + next() % 2000 : next() % 24, 'x');
    for (char& c : source) c = alphabet[next() % (sizeof alphabet - 1)];
    const bool spacing = next() % 4 != 0, marking = next() % 4 != 0;
    const std::size_t most = source.size() * 5 + 3;
    for (std::size_t capacity = 1; capacity <= most; capacity += longText ? 1 + next() % 97 : 1) {
      std::string dest(capacity + 8, '#');
      const std::size_t n = FormatSolutionText(source.c_str(), dest.data(), capacity, spacing, marking);
      ASSERT_EQ(std::string(dest.data(), n), Reference(source, capacity, spacing, marking))
          << "source '" << source << "', capacity " << capacity;
      ASSERT_EQ(dest[n], 0);
      ASSERT_EQ(dest[capacity], '#');
    }
  }
}

std::string Block(const char* format, const char* equation, const char* formatted,
                  std::size_t capacity = 1000) {
  std::string dest(capacity, '#');
  const std::size_t n = FormatSolutionBlock(format, equation, formatted, dest.data(), capacity);
  EXPECT_EQ(dest[n], 0);
  return dest.substr(0, n);
}

TEST(FormatSolutionBlock, FillsTwoTextsAndNeverReadsMore) {
  struct Case { const char* format; std::string out; };
  const Case cases[] = {
      {kDefaultSolutionFormat, "Solution of 'x=1'\r\nx = 1\r\n"},
      {nullptr, "Solution of 'x=1'\r\nx = 1\r\n"},
      {"%s", "x=1"},
      // A conversion beyond the two texts gives nothing, whatever its letter.
      {"L\xf6sung '%s' %s %s %d %%", "L\xf6sung 'x=1' x = 1\r\n   %"},
      {"trailing %", "trailing %"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Block(c.format, "x=1", "x = 1\r\n"), c.out);
  EXPECT_EQ(Block(nullptr, "x=1", "x = 1\r\n", 12), "Solution of");
}

TEST(SolveField, ReadsAtMost499BytesRemovesBlanksAndKeepsTheLines) {
  static SolutionBuffers buffers;
  CEquationEngine eng;
  EXPECT_EQ(SolveField(eng, "x = 2 * a", buffers), 0);
  EXPECT_STREQ(buffers.equation, "x=2*a");
  EXPECT_STREQ(buffers.output, "x=2*a\r\n");

  // Bytes beyond the 499th are not read: 498 blanks, then "ab", keep only "a".
  const std::string field = std::string(498, ' ') + "ab";
  EXPECT_EQ(SolveField(eng, field.c_str(), buffers), 21);
  EXPECT_STREQ(buffers.equation, "a");
  EXPECT_STREQ(buffers.output, "ERROR 21: Equation contains no 'x'.\r\n");
}

TEST(FormatBlock, FillsTheBlockAndLeavesTheEngineLines) {
  static SolutionBuffers buffers;
  CEquationEngine eng;
  ASSERT_EQ(SolveField(eng, "2*x=4", buffers), 0);
  const std::string lines = buffers.output;
  const std::size_t n = FormatBlock(nullptr, buffers.equation, buffers);
  EXPECT_STREQ(buffers.block, "Solution of '2*x=4'\r\n2 * x = 4\r\n<=> x = 4/2\r\n<=> x = 2\r\n");
  EXPECT_EQ(n, std::strlen(buffers.block));
  EXPECT_EQ(buffers.output, lines);
  // The echo is the caller's: it need not be the buffered equation.
  FormatBlock("%s|%s", "other", buffers);
  EXPECT_EQ(std::string(buffers.block), std::string("other|") + buffers.formatted);
}

// The check line follows the block of a value that does not satisfy its
// equation, in the format given; a solution, an error and a symbolic answer
// get none.
TEST(FormatBlock, AppendsTheCheckLineUnderAValueThatFails) {
  static SolutionBuffers buffers;
  CEquationEngine eng;
  ASSERT_EQ(SolveField(eng, "x=cos(x)", buffers), 0);
  EXPECT_EQ(buffers.check.verdict, CheckVerdict::kFails);
  FormatBlock(nullptr, buffers.equation, buffers);
  const std::string block = buffers.block;
  const std::string line =
      "\r\n<=> x = 2.48689 - 1.80936 * sqr( - 1)\r\nCheck: x = 2.48689-1.80936*sqr(-1) does not satisfy the "
      "equation (left - right = 4.97377-3.61872*sqr(-1)).\r\nNumerical solution: x = 0.739085 (checked).\r\n";
  ASSERT_GT(block.size(), line.size());
  EXPECT_EQ(block.substr(block.size() - line.size()), line);
  EXPECT_EQ(std::string(buffers.output).find("Check"), std::string::npos) << "the engine's lines stay";

  CheckWords words;
  words.text[static_cast<int>(CheckText::kFails)] = "[%s|%s|%s %d]";
  FormatBlock(nullptr, buffers.equation, buffers, words);
  EXPECT_EQ(std::string(buffers.block).substr(block.size() - line.size()),
            "\r\n<=> x = 2.48689 - 1.80936 * sqr( - 1)\r\n[2.48689-1.80936*sqr(-1)|4.97377-3.61872*sqr(-1)| ]\r\n"
            "Numerical solution: x = 0.739085 (checked).\r\n");

  for (const char* equation : {"2*x=4", "x=1/0", "a*x=b", "x=sin(x)*2"}) {
    SolveField(eng, equation, buffers);
    EXPECT_NE(buffers.check.verdict, CheckVerdict::kFails) << equation;
    FormatBlock(nullptr, buffers.equation, buffers);
    EXPECT_EQ(std::string(buffers.block).find("Check"), std::string::npos) << equation;
  }
}

TEST(FormatValue, WritesANumberAsThePrinterDoes) {
  const std::pair<Complex, const char*> rows[] = {
      {{2, 0}, "2"},      {{-0.5, 0}, "-0.5"},     {{0, 0}, "0"},         {{0, -2}, "-2*sqr(-1)"},
      {{1, -2}, "1-2*sqr(-1)"}, {{1, 2}, "1+2*sqr(-1)"}, {{1e-7, 0}, "1e-7"},
  };
  for (const auto& [value, text] : rows) {
    char out[64];
    FormatValue(value, out, sizeof out);
    EXPECT_STREQ(out, text);
  }
}

// A new block is announced by its heading and its final line: the value of x
// without the arrow, the line under the steps, or the error message.
TEST(Announcement, IsTheHeadingAndTheFinalLine) {
  const std::pair<const char*, const char*> rows[] = {
      {"Solution of '2*x=4'\r\n2 * x = 4\r\n<=> x = 4/2\r\n<=> x = 2\r\n", "Solution of '2*x=4'\nx = 2"},
      {"Solution of 'x='\r\nERROR 9: CHARACTER 2: Missing characters after operator '='.\r\n",
       "Solution of 'x='\nERROR 9: CHARACTER 2: Missing characters after operator '='."},
      {"Solution of 'cos(x)=x/3'\r\n<=> x = 2.9381\r\nNumerical solution: x = 1.17012 (checked).\r\n",
       "Solution of 'cos(x)=x/3'\nNumerical solution: x = 1.17012 (checked)."},
      {"Solution of 'x'\r\n", "Solution of 'x'"},
      {"no line end", "no line end"},
      {"", ""},
      {"\r\n\r\n", ""},
  };
  for (const auto& [block, said] : rows) EXPECT_EQ(Announcement(block), said) << block;
  EXPECT_EQ(Announcement(nullptr), "");

  // A real solve of each kind, through the block the pane shows.
  CEquationEngine eng;
  auto buffers = std::make_unique<SolutionBuffers>();
  SolveField(eng, "2*x=4", *buffers);
  FormatBlock(nullptr, buffers->equation, *buffers);
  EXPECT_EQ(Announcement(buffers->block), "Solution of '2*x=4'\nx = 2");
  SolveField(eng, "x=cos(x)", *buffers);
  FormatBlock(nullptr, buffers->equation, *buffers);
  EXPECT_EQ(Announcement(buffers->block), "Solution of 'x=cos(x)'\nNumerical solution: x = 0.739085 (checked).");
}

TEST(AppendLines, TurnsEachCrLfIntoALineFeedAndKeepsEveryOtherByte) {
  struct Case { const char* in; const char* out; };
  const Case cases[] = {
      {"x=1\r\nx=2\r\n", "x=1\nx=2\n"},
      {"a\rb\r\n", "a\rb\n"},       // a CR alone stays
      {"a\r\r\nb", "a\r\nb"},       // only the CR before the LF goes
      {"a\r", "a\r"},                // a CR at the end stays
      {"\n\r\n\n", "\n\n\n"},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string out = "kept:";
    AppendLines(out, c.in);
    EXPECT_EQ(out, std::string("kept:") + c.out) << c.in;
  }
}

// AppendBlock must append exactly what FormatBlock and AppendLines make of the same lines,
// whatever the lines hold: operators next to each other and at the end, line feeds with and
// without their CR, a CR alone, and lines long enough for the block to be cut.
std::string LongWay(const char* format, const char* equation, SolutionBuffers& b) {
  std::string out = "before|";
  FormatBlock(format, equation, b);
  AppendLines(out, b.block);
  return out;
}

std::string DirectWay(const char* format, const char* equation, SolutionBuffers& b) {
  std::string out = "before|";
  AppendBlock(out, MakeBlockTemplate(format), format, equation, b);
  return out;
}

TEST(AppendBlock, AppendsWhatFormatBlockAndAppendLinesAppend) {
  static SolutionBuffers b;
  const char* const formats[] = {nullptr, "%s|%s", "%s\r\n%s\r\nend", "%s\r%s", "%s", "%%%s %d %s %s", "no conversion",
                                 "L\xf6sung von '%s'\r\n%s", "x\x01%s%s", "%s%s\r", "\r\n%s\r\n%s trailing %"};
  const std::string lines[] = {
      "", "2*x=4\r\n", "2*x=4\r\nx=4/2\r\nx=2\r\n", "x=-1\r\n-x=1\r\n", "x^-2=4*-x\r\n", "a+\r\nb=\r\n",
      "x=1\r", "x=1\n\ny=2\n", "x=1\r\r\n+\r\n", "*-+=^\r\n\n\r\n\n", "=", "x=+", "\r\n", "\n\n", "+\n", "+\r",
      std::string(70, 'a') + "=" + std::string(70, '+') + "\r\n",
      std::string(20000, '+'),        // spaced past the buffer: cut
      std::string(5000, '\n') + "x",  // likewise
  };
  for (const char* format : formats)
    for (const std::string& text : lines) {
      std::memcpy(b.output, text.c_str(), text.size() + 1);
      const std::string want = LongWay(format, "x=1", b);
      EXPECT_EQ(DirectWay(format, "x=1", b), want) << (format ? format : "(built-in)") << " / " << text;
    }

  // Many short lines, their spaced copy from well inside the block to past it: where the
  // block fits depends on the CRs that went, which are counted exactly there.
  for (int count = 7230; count <= 7300; ++count) {
    std::string text;
    for (int k = 0; k < count; ++k) text += "x=1\r\n";
    std::memcpy(b.output, text.c_str(), text.size() + 1);
    ASSERT_EQ(DirectWay(nullptr, "x=1", b), LongWay(nullptr, "x=1", b)) << count << " lines";
  }

  // Random lines over the bytes the copy treats apart, and plain ones.
  std::mt19937 random(20270102);
  const char alphabet[] = "x1(+-*=^\r\n\n\r\n";
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 300);
    for (int i = 0; i < length; ++i) text += alphabet[random() % (sizeof alphabet - 1)];
    std::memcpy(b.output, text.c_str(), text.size() + 1);
    const char* format = formats[random() % (sizeof formats / sizeof formats[0])];
    ASSERT_EQ(DirectWay(format, "x^2=4", b), LongWay(format, "x^2=4", b)) << text;
  }
}

TEST(AppendBlock, KeepsTheCheckLinesOfASolvedEquation) {
  static SolutionBuffers b;
  CEquationEngine eng;
  for (const char* equation : {"x=cos(x)", "2*x=4", "1/x=0", "tan(x)=x+1", "x^2=-1", "a*x=1"}) {
    SolveField(eng, equation, b);
    EXPECT_EQ(DirectWay(nullptr, b.equation, b), LongWay(nullptr, b.equation, b)) << equation;
  }
  SolveField(eng, "x=cos(x)", b);
  EXPECT_NE(DirectWay(nullptr, b.equation, b).find("\n<=> x = 2.48689 - 1.80936 * sqr( - 1)\nCheck: x = "),
            std::string::npos);
}

TEST(TextWriter, PutsWhatFitsOfATextAndAlwaysTerminates) {
  for (std::size_t capacity = 1; capacity <= 12; ++capacity) {
    char dest[16];
    std::memset(dest, '#', sizeof dest);
    engine::TextWriter w{dest, capacity};
    w.Put("abc");
    w.Put('-');
    w.Put("defgh");
    w.Put(static_cast<const char*>(nullptr));
    const std::size_t n = w.Finish();
    EXPECT_EQ(std::string(dest, n), std::string("abc-defgh").substr(0, capacity - 1)) << capacity;
    EXPECT_EQ(dest[n], 0);
    EXPECT_EQ(dest[capacity], '#');
  }
}

}  // namespace
}  // namespace frontend
