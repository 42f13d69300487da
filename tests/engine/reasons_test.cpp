// SPDX-License-Identifier: MIT
// The reasons recorded for each line of a solve, and the readable forms of the rules.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/explain.h"
#include "tests/engine/test_helpers.h"
#include "engine/rules.h"

namespace engine {
namespace {

std::string Words(const StepReason& r) {
  char text[1024];
  FormatReason(r, ReasonWords{}, text, sizeof text);
  return text;
}

struct Case {
  const char* equation;
  std::vector<std::string> reasons;  // one per line after the first
};

// Each row is a worked solve: every line after the first with the reason the
// engine gives for it.
const Case kCases[] = {
    {"2*x=4", {"inversion of *", "evaluation: product of numbers (/)"}},
    // The side swap prints a line of its own.
    {"4=2*x", {"sides exchanged", "inversion of *", "evaluation: product of numbers (/)"}},
    // The order pass put the constant first; the tidy pass merged a sign.
    {"x/3-1=2",
     {"evaluation: product of numbers (/), order pass", "inversion of -, tidy pass",
      "evaluation: sum of numbers (+)", "inversion of *", "evaluation: product of numbers (/)"}},
    {"x+-2=5", {"inversion of -, tidy pass, order pass", "evaluation: sum of numbers (+)"}},
    {"sin(x)=0.5", {"inversion of sin", "evaluation: asn of a number"}},
    {"2^x=8",
     {"inversion of ^", "evaluation: log of a number", "evaluation: log of a number",
      "evaluation: product of numbers (/)"}},
    {"x=-4", {"evaluation: sign of a number"}},
    // A rule of each table, and one applied with another letter as the unknown.
    {"a*x+b*x=c", {"simplification rule 43: a*x+b*x \xE2\x86\x92 (a+b)*x", "inversion of *"}},
    {"x=a+a", {"simplification rule 5: x+x \xE2\x86\x92 x*2, with a as x"}},
    {"2*(3+x)=x",
     {"expansion rule 1: a*(b+x) \xE2\x86\x92 a*b+a*x", "evaluation: product of numbers (*)",
      "operand step: inversion of +, tidy pass, order pass", "operand step: inversion of +",
      "evaluation: sign of a number", "simplification rule 36: a*x-x \xE2\x86\x92 (a-1)*x",
      "evaluation: sum of numbers (-)", "evaluation: a 1 next to *"}},
    {"x^2-5*x+6=0",
     {"completion rule 10: a+x^2-b*x \xE2\x86\x92 a+(x-b/2)^2-b^2/4, tidy pass, order pass",
      "evaluation: power of numbers", "evaluation: product of numbers (/)",
      "evaluation: sum of numbers (-)", "evaluation: product of numbers (/)",
      "inversion of +, tidy pass", "evaluation: a 0 next to -", "evaluation: sign of a number, tidy pass",
      "inversion of ^", "evaluation: product of numbers (/)", "evaluation: power of numbers",
      "inversion of -, tidy pass", "evaluation: sum of numbers (+)"}},
    // The special steps and the numeric step with the iteration that found x.
    {"x+1/x=3",
     {"divisor step, tidy pass, order pass", "simplification rule 13: x*x \xE2\x86\x92 x^2",
      "operand step: inversion of +, tidy pass, order pass", "operand step: inversion of +",
      "evaluation: sign of a number", "completion rule 14: x^2-a*x \xE2\x86\x92 (x-a/2)^2-a^2/4, order pass",
      "evaluation: power of numbers", "evaluation: product of numbers (/)",
      "evaluation: product of numbers (/)", "inversion of -, tidy pass", "evaluation: sum of numbers (+)",
      "inversion of ^", "evaluation: product of numbers (/)", "evaluation: power of numbers",
      "inversion of -, tidy pass", "evaluation: sum of numbers (+)"}},
    {"x=cos(x)",
     {"simplification rule 175: cos(x) \xE2\x86\x92 sqr(1-sin(x)^2)", "function step: inversion of sqr",
      "operand step: inversion of -, tidy pass, order pass", "numeric step, iteration 26"}},
    {"x=sin(x)+1", {"operand step: inversion of +, tidy pass, order pass", "numeric step, iteration 18"}},
    // The message that ends a solve has a reason too.
    {"x=1/0", {"error 28 ended the solve"}},
};

TEST(Reasons, EveryLineAfterTheFirstHasItsKnownReason) {
  auto engine = std::make_unique<CEquationEngine>();
  auto output = std::make_unique<char[]>(kOutputRoom);
  engine->SetRecording(true);
  for (const Case& c : kCases) {
    output[0] = 0;
    engine->Solve(c.equation, output.get(), kOutputRoom);
    const std::vector<std::string> lines = engine_test::SplitLines(output.get());
    ASSERT_EQ(lines.size(), c.reasons.size() + 1) << c.equation;
    ASSERT_EQ(engine->ReasonCount(), static_cast<int>(lines.size())) << c.equation;
    EXPECT_EQ(engine->Reason(0).kind, StepKind::kNone) << c.equation;
    for (std::size_t i = 0; i < c.reasons.size(); ++i)
      EXPECT_EQ(Words(engine->Reason(static_cast<int>(i + 1))), c.reasons[i])
          << c.equation << ", line " << i + 2 << ": " << lines[i + 1];
  }
}

// Recording changes no byte: every golden equation gives the same output and
// result with recording on as with it off (which the golden test compares with
// the recorded traces), and every line after the first gets a reason.
TEST(Reasons, RecordingLeavesEveryGoldenOutputAsItIs) {
  auto plain = std::make_unique<CEquationEngine>();
  auto recording = std::make_unique<CEquationEngine>();
  recording->SetRecording(true);
  auto a = std::make_unique<char[]>(kOutputRoom);
  auto b = std::make_unique<char[]>(kOutputRoom);
  int cases = 0;
  for (const char* file : {"engine-traces.txt", "rule-traces.txt"}) {
    for (const engine_test::Trace& t : engine_test::ReadTraces(file)) {
      const std::string& equation = t.equation;
      a[0] = 0;
      b[0] = 0;
      const int codeA = plain->Solve(equation.c_str(), a.get(), kOutputRoom);
      const int codeB = recording->Solve(equation.c_str(), b.get(), kOutputRoom);
      ++cases;
      ASSERT_EQ(codeA, codeB) << equation;
      ASSERT_STREQ(a.get(), b.get()) << equation;
      const std::size_t lines = engine_test::SplitLines(b.get()).size();
      // An input error is the first line and has no reason to give.
      if (lines > 1) {
        EXPECT_EQ(recording->ReasonCount(), static_cast<int>(lines)) << equation;
        for (int i = 1; i < recording->ReasonCount(); ++i)
          EXPECT_NE(recording->Reason(i).kind, StepKind::kNone) << equation << ", line " << i + 1;
      }
    }
  }
  EXPECT_GE(cases, 557) << "the golden files did not read";
}

TEST(Reasons, RecordsCarryTheirFields) {
  auto engine = std::make_unique<CEquationEngine>();
  auto output = std::make_unique<char[]>(kOutputRoom);
  engine->SetRecording(true);
  engine->Solve("1/x+2/x=3", output.get(), kOutputRoom);
  const StepReason& rule = engine->Reason(1);
  EXPECT_EQ(rule.kind, StepKind::kRule);
  EXPECT_EQ(rule.table, TableId::kSimplification);
  EXPECT_EQ(rule.number, 51);
  EXPECT_EQ(rule.piece, 'x');

  output[0] = 0;
  engine->Solve("x=sin(x)+1", output.get(), kOutputRoom);
  EXPECT_EQ(engine->Reason(2).kind, StepKind::kNumeric);
  EXPECT_EQ(engine->Reason(2).number, 18);
  EXPECT_EQ(engine->Reason(3).kind, StepKind::kNone) << "past the last line";
  EXPECT_EQ(engine->Reason(-1).kind, StepKind::kNone);
}

TEST(Reasons, ALineLimitErrorIsTheLastRecord) {
  auto engine = std::make_unique<CEquationEngine>();
  auto output = std::make_unique<char[]>(kOutputRoom);
  engine->SetRecording(true);
  EXPECT_EQ(engine->Solve("x=sin(x)*2", output.get(), kOutputRoom), 33);
  ASSERT_EQ(engine->ReasonCount(), kMaxLines + 1);
  EXPECT_EQ(engine->Reason(kMaxLines).kind, StepKind::kError);
  EXPECT_EQ(engine->Reason(kMaxLines).number, 33);
  EXPECT_NE(engine->Reason(kMaxLines - 1).kind, StepKind::kNone);
}

// This solve repeats one rule from its second line on, until the line limit.
// Only the second line also shows the tidy and order passes, which ran on the
// first line's equation; the lines copied for the repeat keep the reasons they
// would have had if every cycle had been run.
TEST(Reasons, LinesCopiedForARepeatKeepTheirOwnReasons) {
  auto engine = std::make_unique<CEquationEngine>();
  auto output = std::make_unique<char[]>(kOutputRoom);
  engine->SetRecording(true);
  EXPECT_EQ(engine->Solve("(-x)^lgt(-x)/hsn(936+e*-x^ahc(8/x))=100*x", output.get(), kOutputRoom), 33);
  ASSERT_EQ(engine->ReasonCount(), kMaxLines + 1);
  const StepReason& second = engine->Reason(1);
  EXPECT_TRUE(second.tidied);
  EXPECT_TRUE(second.ordered);
  int flagged = 0;
  for (int line = 2; line < kMaxLines; ++line) {
    const StepReason& r = engine->Reason(line);
    EXPECT_EQ(r.kind, second.kind) << line;
    EXPECT_EQ(r.number, second.number) << line;
    flagged += r.tidied || r.ordered;
  }
  EXPECT_EQ(flagged, 0);
}

TEST(Reasons, NothingIsRecordedUnlessAsked) {
  auto engine = std::make_unique<CEquationEngine>();
  auto output = std::make_unique<char[]>(kOutputRoom);
  engine->Solve("2*x=4", output.get(), kOutputRoom);
  EXPECT_EQ(engine->ReasonCount(), 0);
  EXPECT_EQ(engine->Reason(1).kind, StepKind::kNone);
  // Switching recording off after a recorded solve hides the old records.
  engine->SetRecording(true);
  output[0] = 0;
  engine->Solve("2*x=4", output.get(), kOutputRoom);
  EXPECT_EQ(engine->ReasonCount(), 3);
  engine->SetRecording(false);
  EXPECT_EQ(engine->ReasonCount(), 0);
}

TEST(Reasons, AnInputErrorHasOnlyItsFirstLine) {
  auto engine = std::make_unique<CEquationEngine>();
  auto output = std::make_unique<char[]>(kOutputRoom);
  engine->SetRecording(true);
  engine->Solve("2*x=", output.get(), kOutputRoom);
  EXPECT_EQ(engine->ReasonCount(), 0);
}

TEST(FinalValue, IsTheStoredValueOfTheLastLine) {
  auto engine = std::make_unique<CEquationEngine>();
  auto output = std::make_unique<char[]>(kOutputRoom);
  Complex x{};
  engine->Solve("sin(x)=2", output.get(), kOutputRoom);
  ASSERT_TRUE(engine->FinalValue(x));
  EXPECT_DOUBLE_EQ(x.re, 1.5707963267948966);  // the line shows 1.5708
  EXPECT_NE(x.im, 0.0);

  struct Row {
    const char* equation;
    bool value;
  };
  const Row rows[] = {
      {"x=2", true}, {"a*x=b", false}, {"x=1/0", false}, {"x-x=1", false}, {"2*x=", false},
      {"x=sin(x)*2", false},  // error 33 after the last equation line
  };
  for (const Row& r : rows) {
    output[0] = 0;
    engine->Solve(r.equation, output.get(), kOutputRoom);
    EXPECT_EQ(engine->FinalValue(x), r.value) << r.equation;
  }

  // An output cut short has no whole last line to stand for.
  char small[8] = {};
  engine->Solve("2*x=4", small, sizeof small);
  EXPECT_FALSE(engine->FinalValue(x));
}

TEST(RuleForm, UsesThePrintersNamesAndNumbers) {
  struct Row {
    TableId table;
    int number;
    const char* form;
  };
  const Row rows[] = {
      {TableId::kSimplification, 52, "a/x-b/x \xE2\x86\x92 (a-b)/x"},
      {TableId::kSimplification, 59, "x^-1 \xE2\x86\x92 1/x"},
      {TableId::kSimplification, 115, "2.71828^x \xE2\x86\x92 exp(x)"},
      {TableId::kSimplification, 153, "asn(cos(x)) \xE2\x86\x92 acs(0)-x"},
      {TableId::kSimplification, 60, "x^-2 \xE2\x86\x92 1/x^2"},
      {TableId::kExpansion, 16, "sin(2*x) \xE2\x86\x92 2*cos(x)*sin(x)"},
      {TableId::kCompletion, 1, "a+x^2+x \xE2\x86\x92 a+(x+1/2)^2-1/4"},
  };
  for (const Row& r : rows) {
    char form[512];
    FormatRule(RuleText(r.table, r.number), form, sizeof form);
    EXPECT_STREQ(form, r.form) << TableName(r.table) << " " << r.number;
  }
  char form[16] = "unchanged";
  EXPECT_EQ(FormatRule("noblank", form, sizeof form), 0u);
  EXPECT_STREQ(form, "");
  EXPECT_EQ(RuleText(TableId::kExpansion, 17), nullptr);
  EXPECT_EQ(RuleText(TableId::kCompletion, 0), nullptr);
}

// Every rule of every table reads back without a piece code or a slot byte,
// and a form cut to a small buffer stays terminated inside it.
TEST(RuleForm, EveryRuleHasAReadableForm) {
  const std::pair<TableId, int> tables[] = {{TableId::kSimplification, kSimplificationRules},
                                              {TableId::kExpansion, kExpansionRules},
                                              {TableId::kCompletion, kCompletionRules}};
  for (const auto& [table, count] : tables) {
    for (int n = 1; n <= count; ++n) {
      char form[512];
      ASSERT_GT(FormatRule(RuleText(table, n), form, sizeof form), 0u) << TableName(table) << " " << n;
      const std::string s = form;
      const std::size_t arrow = s.find(" \xE2\x86\x92 ");
      ASSERT_NE(arrow, std::string::npos) << s;
      EXPECT_EQ(s.find(" \xE2\x86\x92 ", arrow + 1), std::string::npos) << s;
      std::string rest = s.substr(0, arrow) + s.substr(arrow + 5);
      EXPECT_EQ(rest.find_first_of("!#$&,:;<>@[]{|}~ "), std::string::npos) << TableName(table) << " " << n
                                                                             << ": " << s;
      for (const char c : rest) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << s;
    }
  }
  char small[6];
  EXPECT_EQ(FormatRule(RuleText(TableId::kSimplification, 1), small, sizeof small), 5u);
  EXPECT_STREQ(small, "a+x+x");
}

}  // namespace
}  // namespace engine
