// SPDX-License-Identifier: MIT
// The rewriting passes: sign and bracket tidying, operand ordering, inversion.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/passes.h"
#include "tests/engine/test_helpers.h"

namespace engine {
namespace {

using engine_test::ShowPieces;

// Turns one function code into a one-character string, so that rows can join it with literals by
// +. Slot bytes are written as hex escapes instead; such an escape swallows each hex digit that
// follows it, so a row with a digit or a to f right after a slot byte has to split the literal.
std::string Fn(Piece code) { return std::string(1, static_cast<char>(code)); }

// Piece string and level array belong together: the passes read both, and an edit to the pieces
// leaves the levels out of date until Relevel runs.
class Passes : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, but all rows of one test share this state, so
  // whatever a row leaves behind reaches the next one unless it is reset.
  std::unique_ptr<WorkingState> st = std::make_unique<WorkingState>();

  Piece* S() { return st->Pieces(); }
  Piece* L() { return st->Levels(); }
  // Reads up to the first zero byte, so the piece string must be terminated.
  std::string Text() { return std::string(reinterpret_cast<char*>(S())); }

  void Load(const std::string& pieces) {
    // Clearing does two jobs: it removes the previous row's pieces and levels, and it supplies the
    // terminator, since the copy below brings none.
    std::memset(st->pieceBuf, 0, sizeof st->pieceBuf);
    std::memset(st->levelBuf, 0, sizeof st->levelBuf);
    // The bound is inclusive: a string of exactly kPieceRoom pieces may be loaded.
    ASSERT_LE(pieces.size(), static_cast<std::size_t>(kPieceRoom));
    std::memcpy(S(), pieces.data(), pieces.size());
    Relevel();
  }
  void Relevel() { ASSERT_TRUE(ComputeLevels(S(), L())) << ShowPieces(Text()); }

  // Tidies until nothing changes, as the solve procedure does; every call
  // must change the text it reports as changed.
  std::string TidyAll() {
    // The cap turns two edits that keep undoing each other into a failure instead of an endless
    // loop.
    for (int calls = 0; calls < 100; ++calls) {
      const std::string before = Text();
      if (!TidyStep(*st, S(), L())) {
        EXPECT_EQ(Text(), before) << "a call without a change edited the string";
        return Text();
      }
      EXPECT_NE(Text(), before) << "a reported change left " << ShowPieces(before) << " as it was";
      // The next TidyStep would otherwise work with the levels of the text before the edit.
      Relevel();
    }
    // ASSERT macros need a function returning void, so this one reports without them and still
    // returns the text it reached.
    ADD_FAILURE() << "TidyStep did not settle";
    return Text();
  }
};

TEST_F(Passes, TidyStepRepeatedReachesNormalForm) {
  struct Case { std::string in, out; };
  // A minus before a bracketed sum flips the signs inside, and a division by a bracket flips its
  // operators: \x8b/(x/\x8c) becomes \x8b/x*\x8c. A minus inside a product moves to the front of
  // its term. Powers group from the left, so (\x8b^x)^\x8c loses its brackets while \x8b^(x^\x8c)
  // must keep them.
  const Case cases[] = {
      {"((\x8b)+(x)*\x82)=\x8c", "\x8b+x*\x82=\x8c"},
      {"+\x8b--x=\x8c", "\x8b+x=\x8c"},
      {"\x8b-+x=\x8c", "\x8b-x=\x8c"},
      {"y-(-\x8b+x)=\x8c", "y+\x8b-x=\x8c"},
      {"\x8b-(x-\x8c)=\x8d", "\x8b-x+\x8c=\x8d"},
      {"\x8b/(\x8c*x)=\x8d", "\x8b/\x8c/x=\x8d"},
      {"\x8b/(x/\x8c)=\x8d", "\x8b/x*\x8c=\x8d"},
      {"(\x8b^x)^\x8c=\x8d", "\x8b^x^\x8c=\x8d"},
      {"\x8b^(-x)=\x8c", "\x8b^-x=\x8c"},
      {"(-" + Fn(fn::kSin) + "((x)))=\x8c", "-" + Fn(fn::kSin) + "(x)=\x8c"},
      {"\x8b*-x=\x8c", "-\x8b*x=\x8c"},
      {"\x8b+\x8c*\x8d*-x=\x8e", "\x8b-\x8c*\x8d*x=\x8e"},
      {"\x8b*(-x)=\x8c", "-\x8b*x=\x8c"},
      {"x=+(\x8b)", "x=\x8b"},
      // Brackets that the level order needs stay.
      {"(-x)^\x82=\x8c", "(-x)^\x82=\x8c"},
      {"\x8b^(x^\x8c)=\x8d", "\x8b^(x^\x8c)=\x8d"},
      {"\x8b*(x+\x8c)=\x8d", "\x8b*(x+\x8c)=\x8d"},
      {"\x8b*(-x+\x8c)=\x8d", "\x8b*(-x+\x8c)=\x8d"},
      {"\x8b-x*\x82=\x8c", "\x8b-x*\x82=\x8c"},
      // After a function code only an inner pair goes.
      {Fn(fn::kSin) + "((x))=\x8c", Fn(fn::kSin) + "(x)=\x8c"},
      {Fn(fn::kLog) + "(x)=\x8c", Fn(fn::kLog) + "(x)=\x8c"},
  };
  for (const Case& c : cases) {
    Load(c.in);
    EXPECT_EQ(ShowPieces(TidyAll()), ShowPieces(c.out)) << "from " << ShowPieces(c.in);
  }
}

// Pins the order of the edits as well as the end result. In \x8b^(-x) the sign leaves the bracket
// first, and only then is the pair around the single x dropped.
TEST_F(Passes, TidyStepMakesOneChangePerCall) {
  struct Case { std::string in; std::vector<std::string> steps; };
  const Case cases[] = {
      {"((\x8b)+(x)*\x82)=\x8c",
       {"(\x8b)+(x)*\x82=\x8c", "\x8b+(x)*\x82=\x8c", "\x8b+x*\x82=\x8c"}},
      {"y-(-\x8b+x)=\x8c", {"y--\x8b-x=\x8c", "y+\x8b-x=\x8c"}},
      {"\x8b^(-x)=\x8c", {"\x8b^-(x)=\x8c", "\x8b^-x=\x8c"}},
      {"+\x8b--x=\x8c", {"\x8b--x=\x8c", "\x8b+x=\x8c"}},
      {"\x8b*\x8c/-x=\x8d", {"-\x8b*\x8c/x=\x8d"}},
  };
  for (const Case& c : cases) {
    Load(c.in);
    // Steps are chained: each starts from the text the previous call produced, not from a fresh
    // load.
    for (const std::string& want : c.steps) {
      ASSERT_TRUE(TidyStep(*st, S(), L())) << ShowPieces(c.in);
      EXPECT_EQ(ShowPieces(Text()), ShowPieces(want)) << "from " << ShowPieces(c.in);
      Relevel();
    }
    // The last listed text must be a fixed point, so a row that stops too early fails here.
    EXPECT_FALSE(TidyStep(*st, S(), L())) << ShowPieces(Text());
  }
}

TEST_F(Passes, OrderStep) {
  struct Case { std::string in; char unknown; std::string out; };  // out empty: no exchange
  // An operand moved to the front takes its sign along, and the one it passes gets a written
  // operator: x-\x82 becomes -\x82+x. A leading divisor needs a numerator, so x/\x82 becomes
  // \x81/\x82*x, two pieces longer. Of two factors with the unknown, the power or function goes
  // first; pairs already in order must report no change, or repeated calls would swap them
  // forever.
  const Case cases[] = {
      {"x*x^\x82=\x8b", 'x', "x^\x82*x=\x8b"},
      {"x^\x82*x^\x84=\x8b", 'x', ""},
      {"-x=\x8b", 'x', ""},
      {"x+\x82=\x8b", 'x', "+\x82+x=\x8b"},
      {"x-\x82=\x8b", 'x', "-\x82+x=\x8b"},
      {"y-x+\x82=\x8b", 'x', "y+\x82+-x=\x8b"},
      {"y*x/\x82=\x8b", 'x', "y/\x82*x=\x8b"},
      {"x*\x82=\x8b", 'x', "\x82*x=\x8b"},
      {"x/\x82=\x8b", 'x', "\x81/\x82*x=\x8b"},
      {"\x82*x+\x8b=\x8c", 'x', "+\x8b+\x82*x=\x8c"},
      {"\x8b=x+y", 'x', "\x8b=+y+x"},
      // Equal depths: the surroundings of the two occurrences decide.
      {"(x)*(x)^\x82=\x8b", 'x', "(x)^\x82*(x)=\x8b"},
      {"(x)^\x82*(x)=\x8b", 'x', ""},
      {"(x)*" + Fn(fn::kSin) + "(x)=\x8b", 'x', Fn(fn::kSin) + "(x)*(x)=\x8b"},
      {Fn(fn::kSin) + "(x)*(x)=\x8b", 'x', ""},
      {Fn(fn::kSin) + "(x)*(x)^\x82=\x8b", 'x', ""},
      // Another letter as the unknown.
      {"y+\x82=x", 'y', "+\x82+y=x"},
      {"x+\x82=\x8b", 'y', ""},
      {"\x82+\x8b=\x8c", 'x', ""},
  };
  for (const Case& c : cases) {
    Load(c.in);
    const bool changed = OrderStep(*st, S(), L(), static_cast<Piece>(c.unknown), st->scratch);
    EXPECT_EQ(changed, !c.out.empty()) << ShowPieces(c.in);
    EXPECT_EQ(ShowPieces(Text()), ShowPieces(c.out.empty() ? c.in : c.out)) << "from " << ShowPieces(c.in);
  }
}

// The other side, an exponent moved and what a function held go in brackets,
// except where they are a single operand.
TEST_F(Passes, InvertStep) {
  // pos is a zero-based index into the whole string, the equals sign included: in \x8c=\x8b+x,
  // position 2 is \x8b.
  struct Case { std::string in; int pos; bool result; std::string out; };
  // Where the unknown is the divisor, \x8b/x=\x8c gives x=\x8b/\x8c; where it is the exponent, the
  // result is a quotient of two logarithms, '{' being the log code. The result flag is not a sign
  // of an edit: (x+\x8b)=\x8c at 0 returns true with the text unchanged.
  const Case cases[] = {
      {"\x8b+x=\x8c", 0, true, "+x=\x8c-\x8b"},
      {"x-\x8b=\x8c", 2, true, "x=\x8c+\x8b"},
      {"-\x8b+x=\x8c", 1, true, "+x=\x8c+\x8b"},
      {"-x=\x8c", 1, true, "x=-\x8c"},
      {"-x=\x8c+y", 1, true, "x=-(\x8c+y)"},
      {"\x8b*x=\x8c", 0, true, "x=\x8c/\x8b"},
      {"\x8b*x=\x8c*y", 0, true, "x=(\x8c*y)/\x8b"},
      {"x/\x8b=\x8c", 2, true, "x=\x8c*\x8b"},
      {"\x8b/x=\x8c", 0, true, "x=\x8b/\x8c"},
      {"\x8b/x=y", 0, true, "x=\x8b/y"},
      {"\x8b/x*\x8d=\x8c", 0, true, "x/\x8d=\x8b/\x8c"},
      {"x^\x8b=\x8c", 2, true, "x=\x8c^(\x81/\x8b)"},
      {"x^(\x8b+y)=\x8c", 2, true, "x=\x8c^(\x81/((\x8b+y)))"},
      {"x^\x8b=-\x8c", 2, true, "x=(-\x8c)^(\x81/\x8b)"},
      {"\x8b^x=\x8c", 0, true, "x={(\x8c)/{(\x8b)"},
      {"\x8b^\x8d^x=\x8c", 0, true, "x={(\x8c)/{(\x8b^\x8d)"},
      {Fn(fn::kSin) + "(x)=\x8c", 0, true, "x=" + Fn(fn::kAsn) + "(\x8c)"},
      {Fn(fn::kSin) + "(-x)=\x8c", 0, true, "(-x)=" + Fn(fn::kAsn) + "(\x8c)"},
      {Fn(fn::kLgt) + "(x)=\x8c", 0, true, "x=\x83^\x8c"},
      {Fn(fn::kSqr) + "(x)=\x8c", 0, true, "x=\x8c^\x82"},
      // The unknown on the right.
      {"\x8c=\x8b+x", 2, true, "\x8c-\x8b=+x"},
      {"\x8c=\x8b*x", 2, true, "\x8c/\x8b=x"},
      {"\x8c=x^\x8b", 3, true, "\x8c^(\x81/\x8b)=x"},
      // Nothing to move.
      {"x=\x8c", 0, false, "x=\x8c"},
      {"\x8c=x", 2, false, "\x8c=x"},
      {"(x+\x8b)=\x8c", 0, true, "(x+\x8b)=\x8c"},
      {"x=\x8c", 1, false, "x=\x8c"},
      {"x=\x8c", 7, false, "x=\x8c"},
  };
  for (const Case& c : cases) {
    Load(c.in);
    EXPECT_EQ(InvertStep(*st, S(), L(), c.pos, st->scratch), c.result) << ShowPieces(c.in);
    EXPECT_EQ(ShowPieces(Text()), ShowPieces(c.out)) << "from " << ShowPieces(c.in) << " at " << c.pos;
  }
}

TEST_F(Passes, InvertStepUndoesEachFunctionByItsInverse) {
  struct Case { Piece f, inverse; };
  // lgt and sqr are absent because they are undone by a power, not by another function code; the
  // InvertStep rows cover them.
  const Case cases[] = {
      {fn::kAcs, fn::kCos}, {fn::kAhc, fn::kHcs}, {fn::kAhs, fn::kHsn}, {fn::kAht, fn::kHtn},
      {fn::kAsn, fn::kSin}, {fn::kAtn, fn::kTan}, {fn::kCos, fn::kAcs}, {fn::kExp, fn::kLog},
      {fn::kHcs, fn::kAhc}, {fn::kHsn, fn::kAhs}, {fn::kHtn, fn::kAht}, {fn::kLog, fn::kExp},
      {fn::kSin, fn::kAsn}, {fn::kTan, fn::kAtn},
  };
  for (const Case& c : cases) {
    // Argument and right side both hold more than one operand, so both pairs of brackets must
    // survive the inversion.
    Load(Fn(c.f) + "(x+\x8b)=\x8c*y");
    EXPECT_TRUE(InvertStep(*st, S(), L(), 0, st->scratch));
    EXPECT_EQ(ShowPieces(Text()), ShowPieces("(x+\x8b)=" + Fn(c.inverse) + "(\x8c*y)"));
  }
}

// A step that would outgrow the piece string's room flags the overflow and
// leaves the string as it was; one that just fits is made.
TEST_F(Passes, GrowthBeyondTheRoomIsAnOverflow) {
  using Step = bool (*)(WorkingState&, Piece*, const Piece*, Piece*);
  // growth is the net number of pieces added. For x^\x8b the left loses two, while the right gains
  // a bracket pair and the six pieces ^(\x81/\x8b), so 8-2=6.
  struct Case {
    const char* name;
    std::string left;  // the right side is a long sum of y that sets the length
    Step step;
    int growth;
  };
  // Step is a plain function pointer, so the lambdas cannot capture; each writes its unknown or
  // position out.
  const Case cases[] = {
      {"order x/2", "x/\x82",
       [](WorkingState& s, Piece* p, const Piece* l, Piece* w) { return OrderStep(s, p, l, 'x', w); }, 2},
      {"invert x^b", "x^\x8b",
       [](WorkingState& s, Piece* p, const Piece* l, Piece* w) { return InvertStep(s, p, l, 2, w); }, 6},
      {"invert b*x", "\x8b*x",
       [](WorkingState& s, Piece* p, const Piece* l, Piece* w) { return InvertStep(s, p, l, 0, w); }, 2},
  };
  for (const Case& c : cases) {
    // Tests both sides of the limit: a result that fills the room exactly, and one a single piece
    // longer.
    for (int after : {kPieceRoom, kPieceRoom + 1}) {
      const int length = after - c.growth;
      std::string text = c.left + "=";
      // The filler grows by two pieces at a time, so the first term settles the parity: "-y" for
      // an even remainder, "y" for an odd one.
      text += (length - static_cast<int>(text.size())) % 2 == 0 ? "-y" : "y";
      while (static_cast<int>(text.size()) < length) text += "+y";
      ASSERT_EQ(static_cast<int>(text.size()), length);
      Load(text);
      // Load does not clear this flag, and the preceding over-long case leaves it set.
      st->overflow = false;
      const bool changed = c.step(*st, S(), L(), st->scratch);
      if (after <= kPieceRoom) {
        EXPECT_TRUE(changed) << c.name;
        EXPECT_FALSE(st->overflow) << c.name;
        EXPECT_EQ(static_cast<int>(Text().size()), after) << c.name;
      } else {
        EXPECT_FALSE(changed) << c.name;
        EXPECT_TRUE(st->overflow) << c.name;
        // Holds only if the step checks the room before it changes the string.
        EXPECT_EQ(Text(), text) << c.name;
      }
    }
  }
}

}  // namespace
}  // namespace engine
