// SPDX-License-Identifier: MIT
// Every solution: the further blocks, the numerical roots and the one list, in both languages.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontend/all_solutions.h"
#include "frontend/solution_text.h"

namespace frontend {
namespace {

// Solves as the window does and lists every solution.
struct Lister {
  std::unique_ptr<CEquationEngine> engine = std::make_unique<CEquationEngine>();
  std::unique_ptr<SolutionBuffers> buffers = std::make_unique<SolutionBuffers>();
  CAllSolutions all;

  // SolveField has to run first, because it fills buffers->equation with the blank-free equation
  // that all.Find then reads. Null words give the English texts, and the null second member of
  // SolutionWords means no reasons are asked for.
  const SolutionSet& Find(const char* equation, const CheckWords* words = nullptr) {
    SolveField(*engine, equation, *buffers);
    return all.Find(*engine, buffers->equation, *buffers, SolutionWords{words, nullptr});
  }
  // The list after the further blocks.
  std::string List(const CheckWords& words = CheckWords{}) const {
    const std::string text = all.Text();
    // The words must be the ones given to Find. With others the heading is not found and the whole
    // text comes back, further blocks included. An equation that lists nothing has an empty text,
    // which also takes that path.
    const std::size_t heading = text.find(words.Get(CheckText::kAllSolutions));
    return heading == std::string::npos ? text : text.substr(heading);
  }
};

struct ListCase {
  const char* equation;
  const char* list;
  // The block of the first solve is not counted, and a numerical root adds none:
  // x^3-6*x^2+11*x-6=0 lists three solutions with 0 further blocks.
  int blocks;  // further blocks
};

class AllSolutionsList : public ::testing::TestWithParam<ListCase> {};

TEST_P(AllSolutionsList, ListsEverySolutionOnceInOrder) {
  const ListCase& c = GetParam();
  Lister l;
  // Find comes before List, which only reads the text that Find left in l.all.
  const SolutionSet& set = l.Find(c.equation);
  EXPECT_EQ(l.List(), c.list) << c.equation;
  EXPECT_EQ(static_cast<int>(set.blocks.size()), c.blocks) << c.equation;
}

// The expected values can be worked out by hand. For sin(x)=0.5 the second family starts at pi -
// 0.523599 = 2.61799. For sqr(x)+x-2=0, squaring sqr(x) = 2-x gives x^2-5*x+4=0 with roots 1 and
// 4, but sqr(4)+4-2 is 4, so 4 is listed as refused.
INSTANTIATE_TEST_SUITE_P(
    Equations, AllSolutionsList,
    ::testing::Values(
        ListCase{"x^2-5*x+6=0", "All solutions:\r\nx = 2 (solution 2)\r\nx = 3 (steps)\r\n", 1},
        ListCase{"sin(x)=0.5",
                 "All solutions:\r\nx = 0.523599 + 2*k*pi (steps), for every integer k\r\n"
                 "x = 2.61799 + 2*k*pi (solution 2), for every integer k\r\n",
                 1},
        ListCase{"x^3-6*x^2+11*x-6=0",
                 "All solutions:\r\nx = 1 (steps)\r\nx = 2 (numerical)\r\nx = 3 (numerical)\r\n", 0},
        ListCase{"sqr(x)+x-2=0",
                 "All solutions:\r\nx = 1 (solution 2)\r\n"
                 "x = 4 does not satisfy the equation: squaring added it\r\n",
                 1},
        // An imaginary period, a period of pi.
        ListCase{"exp(x)=2", "All solutions:\r\nx = 0.693147 + 2*k*pi*sqr(-1) (steps), for every integer k\r\n", 0},
        ListCase{"tan(x)=1", "All solutions:\r\nx = 0.785398 + k*pi (steps), for every integer k\r\n", 0},
        // A family is written from its member nearest to 0.
        ListCase{"cos(2*x)=0.3",
                 "All solutions:\r\nx = -0.633052 + k*pi (solution 2), for every integer k\r\n"
                 "x = 0.633052 + k*pi (steps), for every integer k\r\n",
                 1},
        ListCase{"x^2+1=0", "All solutions:\r\nx = -1*sqr(-1) (solution 2)\r\nx = 1*sqr(-1) (steps)\r\n", 1},
        ListCase{"x=x+1", "All solutions:\r\nNo solution was found.\r\n", 0},
        // The numerical step finds 0.258619 from either inverse of exp: no family.
        ListCase{"x^x-2+exp(x)=0",
                 "All solutions:\r\nx = 0.258619 (steps)\r\nx = -3.11957-1.26837*sqr(-1) (numerical)\r\n"
                 "x = 0.692962+6.28318*sqr(-1) (numerical)\r\n",
                 0},
        // Letters other than x, and input errors: nothing can be listed.
        ListCase{"x^2=a", "", 0},
        ListCase{"x^2=", "", 0}));

TEST(AllSolutions, AFurtherBlockIsNumberedAndShowsItsOwnSteps) {
  Lister l;
  l.Find("(x-2.5)^2=0.25");
  const std::string text = l.all.Text();
  // The cut at the heading leaves just the further block. The minus applies after the power, so
  // -0.25 ^ 0.5 is -0.5 and x = -0.5 + 2.5 = 2, the other root being 3.
  EXPECT_EQ(text.substr(0, text.find("All solutions:")),
            "Solution 2 of '(x-2.5)^2=0.25'\r\n(x - 2.5) ^ 2 = 0.25\r\n<=>  - 2.5 + x = -0.25 ^ (1/2)\r\n"
            "<=>  - 2.5 + x = -0.25 ^ 0.5\r\n<=>  - 2.5 + x = -0.5\r\n<=>  - 2.5 + x = -0.5\r\n"
            "<=> x = -0.5 + 2.5\r\n<=> x = 2\r\n");
  // The engine is left without a plan: the next solve is the plain one.
  SolveField(*l.engine, "(x-2.5)^2=0.25", *l.buffers);
  // The raw output has no spaces around its operators, so the search is for x=3 and not x = 3.
  EXPECT_NE(std::string(l.buffers->output).find("x=3\r\n"), std::string::npos);
}

TEST(AllSolutions, ReasonsFollowTheLinesOfAFurtherBlockWhenAskedFor) {
  Lister l;
  // Recording is switched on before the solve. Lister::Find is bypassed here since it passes no
  // reason words.
  l.engine->SetRecording(true);
  SolveField(*l.engine, "x^2=4", *l.buffers);
  const engine::ReasonWords reasons;
  const SolutionSet& set = l.all.Find(*l.engine, l.buffers->equation, *l.buffers, SolutionWords{nullptr, &reasons});
  // An assertion that stops the test, as blocks[0] is read right after it.
  ASSERT_EQ(set.blocks.size(), 1u);
  EXPECT_NE(set.blocks[0].text.find("<=> x = -4 ^ (1/2)\r\n      (inversion of ^)\r\n"), std::string::npos)
      << set.blocks[0].text;
  // The reasons run parallel to the lines, so one index serves both.
  ASSERT_EQ(set.blocks[0].reasons.size(), set.blocks[0].lines.size());
  EXPECT_EQ(set.blocks[0].reasons[1], "inversion of ^");
}

TEST(AllSolutions, TheTextsAreTheLanguagesTexts) {
  CheckWords words;
  // The three placeholders take the block's number, the equation and the lines, in that order.
  // Texts not replaced here keep their defaults.
  words.text[static_cast<int>(CheckText::kNumberedBlock)] = "L\xc3\xb6sung %s von '%s'\r\n%s";
  words.text[static_cast<int>(CheckText::kAllSolutions)] = "Alle L\xc3\xb6sungen:";
  words.text[static_cast<int>(CheckText::kFoundSteps)] = "x = %s (Schritte)";
  words.text[static_cast<int>(CheckText::kFoundBranch)] = "x = %s (L\xc3\xb6sung %s)";
  words.text[static_cast<int>(CheckText::kRefusedSquaring)] = "x = %s quadriert";
  Lister l;
  l.Find("sqr(x)+x-2=0", &words);
  const std::string text = l.all.Text();
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(text.rfind("L\xc3\xb6sung 2 von 'sqr(x)+x-2=0'\r\n", 0), 0u) << text;
  // The same words go to List, because the heading it looks for is now the German one.
  EXPECT_EQ(l.List(words), "Alle L\xc3\xb6sungen:\r\nx = 1 (L\xc3\xb6sung 2)\r\nx = 4 quadriert\r\n");
}

}  // namespace
}  // namespace frontend
