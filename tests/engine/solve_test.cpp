// SPDX-License-Identifier: MIT
// Whole solve traces: the way from an equation to its value, and every way a solve can fail.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/evaluate.h"
#include "engine/rules.h"
#include "engine/solve.h"
#include "engine/values.h"

namespace engine {
namespace {

struct SolveResult {
  int code;
  std::vector<std::string> lines;
};

SolveResult SolveText(const std::string& text) {
  static auto engine = std::make_unique<CEquationEngine>();
  static auto output = std::make_unique<char[]>(kOutputRoom);
  output[0] = 0;
  SolveResult r{engine->Solve(text.c_str(), output.get(), kOutputRoom), {}};
  std::string current;
  for (const char* p = output.get(); *p; ++p) {
    if (p[0] == '\r' && p[1] == '\n') {
      r.lines.push_back(current);
      current.clear();
      ++p;
    } else {
      current += *p;
    }
  }
  EXPECT_TRUE(current.empty()) << "output of " << text << " does not end with a line break";
  return r;
}

struct TraceCase {
  const char* equation;
  std::vector<std::string> lines;
  int code;
};

class SolveTrace : public ::testing::TestWithParam<TraceCase> {};

TEST_P(SolveTrace, PrintsEveryStep) {
  const TraceCase& c = GetParam();
  const SolveResult r = SolveText(c.equation);
  EXPECT_EQ(r.lines, c.lines) << c.equation;
  EXPECT_EQ(r.code, c.code) << c.equation;
}

const char kTooLong[] = "ERROR 25: Equaltion is too long (more than 255 pieces).";
const char kTooDeep[] = "ERROR 26: Too much brace levels (more than 30).";

INSTANTIATE_TEST_SUITE_P(
    Examples, SolveTrace,
    ::testing::Values(
        // The single-x inversion moves the factor, the evaluation folds the quotient.
        TraceCase{"2*x=4", {"2*x=4", "x=4/2", "x=2"}, 0},
        // The side swap prints a line of its own.
        TraceCase{"4=2*x", {"4=2*x", "2*x=4", "x=4/2", "x=2"}, 0},
        // x cancels: the solve ends on a line without x, and that is no error.
        TraceCase{"x-x=1", {"x-x=1", "0=1"}, 0},
        // The sign folded into the number still prints its line.
        TraceCase{"x=-4", {"x=-4", "x=-4"}, 0},
        TraceCase{"x=2", {"x=2"}, 0},
        TraceCase{"sin(x)=0.5", {"sin(x)=0.5", "x=asn(0.5)", "x=0.523599"}, 0},
        // The arc sine takes its value on the engine's own branch.
        TraceCase{"sin(x)=-0.4", {"sin(x)=-0.4", "sin(x)=-0.4", "x=asn(-0.4)", "x=5.87167"}, 0},
        // Completing the square gives one root, never two.
        TraceCase{"x^2-5*x+6=0",
                  {"x^2-5*x+6=0", "6-5^2/4+(-5/2+x)^2=0", "6-25/4+(-5/2+x)^2=0", "6-6.25+(-5/2+x)^2=0",
                   "-0.25+(-5/2+x)^2=0", "-0.25+(-2.5+x)^2=0", "(-2.5+x)^2=0--0.25", "(-2.5+x)^2=--0.25",
                   "(-2.5+x)^2=0.25", "-2.5+x=0.25^(1/2)", "-2.5+x=0.25^0.5", "-2.5+x=0.5", "x=0.5+2.5",
                   "x=3"},
                  0},
        TraceCase{"x^2+1=0",
                  {"x^2+1=0", "x^2=0-1", "x^2=-1", "x^2=-1", "x=(-1)^(1/2)", "x=(-1)^0.5", "x=1*sqr(-1)"},
                  0},
        // Once x stands alone, the letter step simplifies the right side in a, b and c.
        TraceCase{"a*x^2+b*x+c=0",
                  {"a*x^2+b*x+c=0", "c-b^2/4/a+(b/2/sqr(a)+sqr(a)*x)^2=0",
                   "-b^2/4/a+(b/2/sqr(a)+sqr(a)*x)^2=0-c", "-b^2/4/a+(b/2/sqr(a)+sqr(a)*x)^2=-c",
                   "(b/2/sqr(a)+sqr(a)*x)^2=-c+b^2/4/a", "b/2/sqr(a)+sqr(a)*x=(-c+b^2/4/a)^(1/2)",
                   "b/2/sqr(a)+sqr(a)*x=(-c+b^2/4/a)^0.5", "sqr(a)*x=(-c+b^2/4/a)^0.5-b/2/sqr(a)",
                   "x=((-c+b^2/4/a)^0.5-b/2/sqr(a))/sqr(a)", "x=-(-(-c+b^2/4/a)^0.5+b/2/sqr(a))/sqr(a)",
                   "x=-(-sqr(-c+b^2/4/a)+b/2/sqr(a))/sqr(a)", "x=1/sqr(a)*(-1/2/sqr(a)*b+sqr(1/4/a*b^2-c))",
                   "x=1/sqr(a)*(-0.5/sqr(a)*b+sqr(1/4/a*b^2-c))",
                   "x=1/sqr(a)*(-0.5/sqr(a)*b+sqr(0.25/a*b^2-c))"},
                  0},
        // The numeric step: f(0) = 0 is accepted in the first iteration.
        TraceCase{"x=sin(x)", {"x=sin(x)", "x=0"}, 0},
        // The operand step first, then x = 1 + sin(x) iterated from 0, 1 and ln 2.
        TraceCase{"x=sin(x)+1", {"x=sin(x)+1", "-sin(x)+x=1", "x=1.93456"}, 0},
        // No fixed point within the budget: the last line is the one before the step.
        TraceCase{"0.125^x+12*x=-5", {"0.125^x+12*x=-5", "0.125^x+12*x=-5"}, 0},
        // Evaluation failures end the solve with their message after the lines so far.
        TraceCase{"x=1/0", {"x=1/0", "ERROR 28: Division by '0' is not possible."}, 28},
        TraceCase{"x=log(0)", {"x=log(0)", "ERROR 29: Calculation of 'log(0)' is not possible."}, 29},
        TraceCase{"x=lgt(0)", {"x=lgt(0)", "ERROR 30: Calculation of 'lgt(0)' is not possible."}, 30},
        TraceCase{"x=atn(sqr(-1))",
                  {"x=atn(sqr(-1))", "x=atn(sqr(-1))", "x=atn(1*sqr(-1))",
                   "ERROR 31: Calculation of 'atn(sqr(-1))' is not possible."},
                  31},
        TraceCase{"x=aht(-1)",
                  {"x=aht(-1)", "x=aht(-1)", "ERROR 32: Calculation of 'aht(-1)' is not possible."}, 32},
        TraceCase{"x=10^10^10",
                  {"x=10^10^10", "x=1e10^10", "ERROR 27: Numerical overflow (greater 10^18)."}, 27},
        // Too deep for the level array: the error comes before any line.
        TraceCase{"(((((((((((((((((((((((((((((((x)))))))))))))))))))))))))))))))=1", {kTooDeep}, 26}));

// sin(x)/x=0.5 and sin(x)=0.5*x are rewritten into each other by the divisor
// and the operand step until the 255th line ends the solve.
TEST(SolveProcedure, EndlessRewritingStopsAtTheLineLimit) {
  std::vector<std::string> expected = {"x=sin(x)*2", "1/sin(x)*x=2", "sin(x)/x=1/2"};
  while (expected.size() < 255) expected.push_back(expected.size() % 2 == 1 ? "sin(x)/x=0.5" : "sin(x)=0.5*x");
  expected.push_back("ERROR 33: Too much output lines (more than 255).");
  const SolveResult r = SolveText("x=sin(x)*2");
  EXPECT_EQ(r.lines, expected);
  EXPECT_EQ(r.code, 33);
}

// A solve that comes back to an earlier state copies the lines of its period
// instead of solving them again, but only while the output holds them all; a
// cut output makes the cycles run to the 255th line themselves. Both ways
// must give the same bytes: a cut output is the start of the whole one, with
// the same result, and a solve that begins with text in the buffer appends
// the same lines behind it.
TEST(SolveProcedure, RepeatingSolvesGiveTheSameBytesCutOrWhole) {
  auto eng = std::make_unique<CEquationEngine>();
  auto buffer = std::make_unique<char[]>(kOutputRoom);
  for (const char* equation : {"x=sin(x)*2", "tan(x)=x+1", "x^2=exp(x)", "sin(x)=x/2"}) {
    buffer[0] = 0;
    ASSERT_EQ(eng->Solve(equation, buffer.get(), kOutputRoom), 33) << equation;
    const std::string whole = buffer.get();
    for (const std::size_t capacity : {std::size_t{1}, std::size_t{30}, std::size_t{700}, whole.size() / 2,
                                       whole.size(), whole.size() + 1}) {
      buffer[0] = 0;
      EXPECT_EQ(eng->Solve(equation, buffer.get(), capacity), 33) << equation << " at " << capacity;
      EXPECT_EQ(std::string(buffer.get()), whole.substr(0, capacity - 1)) << equation << " at " << capacity;
    }
    const std::string before = "an earlier block\r\n";
    std::memcpy(buffer.get(), before.c_str(), before.size() + 1);
    EXPECT_EQ(eng->Solve(equation, buffer.get(), kOutputRoom), 33) << equation;
    EXPECT_EQ(std::string(buffer.get()), before + whole) << equation;
  }
}

// Completing the square copies the coefficient of x^2 three times. A long
// coefficient makes the result longer than a piece string may be (error 25),
// and a longer one makes it outgrow the working strings' room altogether,
// which must be reported the same way.
TEST(SolveProcedure, GrowthBeyondTheLimitIsError25) {
  const std::string letters = "abcdefghijklmnopqrstuvwyz";
  for (const int terms : {60, 100}) {
    std::string coefficient;
    for (int i = 0; i < terms; ++i) coefficient += std::string(i ? "+" : "") + letters[static_cast<std::size_t>(i) % letters.size()];
    const std::string equation = "(" + coefficient + ")*x^2+x=1";
    ASSERT_LE(equation.size(), 255u);
    const SolveResult r = SolveText(equation);
    ASSERT_EQ(r.lines.size(), 2u) << terms;
    EXPECT_EQ(r.lines[0], equation);
    EXPECT_EQ(r.lines[1], kTooLong);
    EXPECT_EQ(r.code, 25);
  }
}

// The numeric step on a piece string set up by hand: the acceptance test and
// the form of the accepted value.
class NumericStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    st_ = std::make_unique<WorkingState>();
    WriteConstantSlots(st_->main);
    WriteConstantSlots(st_->trial);
  }
  void Load(const std::string& pieces) {
    std::memset(st_->pieceBuf, 0, sizeof st_->pieceBuf);
    std::memcpy(st_->Pieces(), pieces.data(), pieces.size());
  }
  std::string Pieces() const { return reinterpret_cast<const char*>(st_->pieceBuf + 1); }
  std::unique_ptr<WorkingState> st_;
};

TEST_F(NumericStepTest, GuessZeroNeedsAnExactZero) {
  // x = sin(x): sin(0) is exactly 0, so the first guess is accepted.
  Load("x=|(x)");
  ASSERT_TRUE(NumericStep(*st_));
  EXPECT_EQ(Pieces(), "x=\x80");
}

TEST_F(NumericStepTest, RealFixedPointIsStoredAsARealNumber) {
  // x = 1 + sin(x), from 0 and then from ln 2.
  Load("x=\x81+|(x)");
  ASSERT_TRUE(NumericStep(*st_));
  ASSERT_EQ(Pieces().size(), 3u);
  EXPECT_EQ(Pieces().substr(0, 2), "x=");
  const int slot = static_cast<unsigned char>(Pieces()[2]) - kFirstSlot;
  EXPECT_NEAR(st_->main.re[slot], 1.9345632, 1e-6);
  EXPECT_EQ(st_->main.im[slot], 0.0);
  // The accepted value reproduces itself within the engine's tolerance.
  const double x = st_->main.re[slot];
  EXPECT_TRUE(NearlyEqual(x, 1.0 + std::sin(x)));
}

TEST_F(NumericStepTest, NoFixedPointLeavesTheStepUnsolved) {
  // x = x + 1 has no fixed point; every guess moves on by one.
  Load("x=x+\x81");
  EXPECT_FALSE(NumericStep(*st_));
  // The string keeps the last arrangement, both x still in it.
  const std::string left = Pieces();
  EXPECT_EQ(std::count(left.begin(), left.end(), 'x'), 2) << left;
}

// The numeric step takes a later guess through the folds its last evaluation
// of the copy went (its tape) instead of folding the pieces again. For every
// pair of guesses, the second one taken through the tape of the first must
// give the value, the failure and the notes that folding the pieces gives,
// to the bit; where a sign, a stored slot or an error differs, the tape is
// left for the pieces. Both must happen among these.
TEST_F(NumericStepTest, TheTapeGivesTheBitsThePiecesGive) {
  const char* const rows[] = {
      "\x82*;(x)-x^\x82/\x84",    // 2*cos(x)-x^2/4
      "x-\x81",                     // x-1: its sign goes to the sum below 1
      "{(x)*x",                      // log(x)*x: no value at 0
      "}(x)+\x85*x",                // sqr(x)+0.5*x
      "(x+\x81)/(x-\x81)",         // a pole at 1
      "<(-x)^\x85",                 // exp(-x)^0.5
      "x*x*x-\x82*x",               // 2 at x = 2 takes the slot of 2
      "!(x/\x83)",                  // acs(x/10)
      "~(x)-\x81/x",                // tan(x)-1/x
  };
  const Complex guesses[] = {{0.3, 0},  {-0.7, 0}, {2.5, 0},   {0, 0},     {1, 0},
                             {1.5, 0.5}, {-2, -3}, {1e-20, 0}, {1e17, 0}, {2, 0}};
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  int replayed = 0;
  int refolded = 0;
  for (const bool recording : {false, true}) {
    st_->recording = recording;
    for (const char* rhs : rows) {
      for (const Complex& first : guesses) {
        for (const Complex& second : guesses) {
          Load(std::string("x=") + rhs);
          st_->tape.valid = false;
          Complex f{};
          const bool firstOk = EvaluateCopy(*st_, first, f, false);
          st_->notePiece = 'Q';
          st_->noteEvaluation = Evaluation::kZero;
          st_->noteSigns = false;
          Complex viaTape{};
          const bool tapeOk = EvaluateCopy(*st_, second, viaTape, false);
          const Piece tapePiece = st_->notePiece;
          const Evaluation tapeEvaluation = st_->noteEvaluation;
          const bool tapeSigns = st_->noteSigns;
          if (firstOk && tapeOk) (st_->tape.replays > 0 ? replayed : refolded) += 1;

          Load(std::string("x=") + rhs);
          st_->notePiece = 'Q';
          st_->noteEvaluation = Evaluation::kZero;
          st_->noteSigns = false;
          Complex viaPieces{};
          const bool piecesOk = EvaluatePieces(*st_, second, viaPieces, false);
          const std::string what = std::string(rhs) + " at " + std::to_string(second.re) + "," +
                                   std::to_string(second.im) + " after " + std::to_string(first.re);
          ASSERT_EQ(tapeOk, piecesOk) << what;
          if (piecesOk) {
            EXPECT_EQ(bits(viaTape.re), bits(viaPieces.re)) << what;
            EXPECT_EQ(bits(viaTape.im), bits(viaPieces.im)) << what;
          }
          EXPECT_EQ(tapePiece, st_->notePiece) << what;
          EXPECT_EQ(tapeEvaluation, st_->noteEvaluation) << what;
          EXPECT_EQ(tapeSigns, st_->noteSigns) << what;
        }
      }
    }
  }
  EXPECT_GT(replayed, 100);
  EXPECT_GT(refolded, 20);
}

}  // namespace
}  // namespace engine
