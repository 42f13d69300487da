// SPDX-License-Identifier: MIT
// Shared piece-string operations, the real comparison and the level array.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/state.h"

namespace engine {
namespace {

// Checks the engine's basic operations on piece strings: the level array, the function name table,
// the tolerance for reals, and searching, inserting and deleting in place. Levels serves the tests
// whose walk succeeds: it starts the text at index 1, with a zero piece before it, and checks that
// the level behind the last piece is 0. Tests that expect a failure fill the arrays themselves.
std::vector<int> Levels(const std::string& pieces) {
  Piece s[1 + kPieceRoom + 1] = {};
  Piece l[1 + kPieceRoom + 1] = {};
  std::memcpy(s + 1, pieces.data(), pieces.size());
  EXPECT_TRUE(ComputeLevels(s + 1, l + 1));
  EXPECT_EQ(l[1 + pieces.size()], 0);
  return std::vector<int>(l + 1, l + 1 + pieces.size());
}

// Each bracket pair adds 8 and the rest ranks the piece: x is 7, so inside two pairs it gets
// 2*8+7=23. Both brackets of a pair carry the same level. A minus after '*' or '^' ranks one above
// that operator, 3 after 2 and 5 after 4, and a further minus keeps the 3.
TEST(ComputeLevels, KindsAndDepths) {
  EXPECT_EQ(Levels("((x))=\x81"), (std::vector<int>{8, 16, 23, 16, 8, 0, 7}));
  EXPECT_EQ(Levels("-x"), (std::vector<int>{1, 7}));
  EXPECT_EQ(Levels("\x82*-x"), (std::vector<int>{7, 2, 3, 7}));
  EXPECT_EQ(Levels("\x82^-x"), (std::vector<int>{7, 4, 5, 7}));
  EXPECT_EQ(Levels("a--b"), (std::vector<int>{7, 1, 1, 7}));
  EXPECT_EQ(Levels("\x82*--x"), (std::vector<int>{7, 2, 3, 3, 7}));
  EXPECT_EQ(Levels("|(x)"), (std::vector<int>{6, 8, 15, 8}));
}

TEST(ComputeLevels, ThirtyPairsPassThirtyOneFail) {
  Piece s[1 + kPieceRoom + 1] = {};
  Piece l[1 + kPieceRoom + 1] = {};
  std::string thirty = std::string(30, '(') + "x" + std::string(30, ')') + "=\x81";
  std::memcpy(s + 1, thirty.data(), thirty.size());
  EXPECT_TRUE(ComputeLevels(s + 1, l + 1));
  // The x lies inside all thirty pairs: 30*8+7=247.
  EXPECT_EQ(l[1 + 30], 247);
  EXPECT_EQ(LevelsAndLength(s + 1, l + 1), static_cast<int>(thirty.size()));
  // The first 61 pieces are the 30+1+30 before the '=', so this puts one more pair around them.
  std::string deeper = "(" + thirty.substr(0, 61) + ")=\x81";
  std::memset(s, 0, sizeof s);
  std::memcpy(s + 1, deeper.data(), deeper.size());
  EXPECT_FALSE(ComputeLevels(s + 1, l + 1));
  EXPECT_EQ(LevelsAndLength(s + 1, l + 1), -1);
}

// No string the engine makes has a ')' without its '('; should one arise, the
// depth goes round in its byte to 248, where only a '(' (back to 0) or the
// '=' (level 0) lets the walk go on.
TEST(ComputeLevels, UnmatchedCloseStopsTheWalkUnlessABracketOpens) {
  struct Case {
    const char* pieces;
    bool ok;
    std::vector<int> levels;  // up to the failing piece
  };
  // In ")x" the ')' gets 0, the depth goes round to 248, and x fails with 248+7=255. In ")(x" the
  // '(' brings the depth back to 0, so x gets its usual 7.
  const Case cases[] = {
      {")(x", true, {0, 0, 7}},
      {")=(x)", true, {0, 0, 0, 7, 0}},
      {")x", false, {0, 255}},
      {"x)-", false, {7, 0, 249}},
      {"))(", false, {0, 248}},
  };
  for (const Case& c : cases) {
    Piece s[1 + kPieceRoom + 1] = {};
    Piece l[1 + kPieceRoom + 1] = {};
    const std::size_t n = std::strlen(c.pieces);
    std::memcpy(s + 1, c.pieces, n);
    EXPECT_EQ(ComputeLevels(s + 1, l + 1), c.ok) << c.pieces;
    EXPECT_EQ(std::vector<int>(l + 1, l + 1 + c.levels.size()), c.levels) << c.pieces;
  }
}

// Every three lowercase letters: the sixteen names give their codes, and the
// code's name is the name again; every other triple gives 0.
TEST(FunctionNames, EachNameHasItsCodeAndNoOtherTripleHasOne) {
  int found = 0;
  for (char a = 'a'; a <= 'z'; ++a)
    for (char b = 'a'; b <= 'z'; ++b)
      for (char c = 'a'; c <= 'z'; ++c) {
        const char name[4] = {a, b, c, 0};
        // A plain search of the table answers independently of FunctionCode whether the triple is
        // a name; strstr needs the terminating 0 in name.
        const bool listed = std::strstr(kFunctionLookup, name) != nullptr;
        const Piece code = FunctionCode(name);
        EXPECT_EQ(code != 0, listed) << name;
        if (code == 0) continue;
        ++found;
        EXPECT_TRUE(IsFunctionCode(code)) << name;
        EXPECT_EQ(std::string(FunctionName(code), 3), name);
      }
  EXPECT_EQ(found, 16);
}

TEST(NearlyEqual, ReferenceIsTheFirstArgument) {
  struct Case { double a, b; bool equal; };
  // The allowed difference grows with the first argument: 1e-7 is too much for 1 but passes for
  // -3. A first argument of 0 therefore equals nothing but 0, not even 1e-300.
  const Case cases[] = {
      {0, 0, true},         {0, 1e-300, false},         {2, -2, false},
      {1, 1.00000005, true}, {1, 1.0000002, false},      {-3, -3.0000001, true},
      {1e-300, 0, false},   {1, 0.99999995, true},       {1, 0.9999999, false},
  };
  for (const Case& c : cases) EXPECT_EQ(NearlyEqual(c.a, c.b), c.equal) << c.a << " " << c.b;
}

TEST(PieceStrings, FindInsertDelete) {
  Piece text[16] = "abc";
  EXPECT_EQ(FindChar(text, 0), 3);
  EXPECT_EQ(FindChar(text, 'd'), -1);
  EXPECT_EQ(FindChar(text, 'b'), 1);

  const Piece empty[] = "";
  EXPECT_TRUE(InsertText(text + 1, empty, 0, text + 15));
  EXPECT_STREQ(reinterpret_cast<char*>(text), "abc");

  // A count of 2 inserts only "xy"; a count of 0 takes the source up to its terminator. The last
  // argument is the final place the terminator may occupy.
  const Piece xyz[] = "xyz";
  EXPECT_TRUE(InsertText(text + 1, xyz, 2, text + 15));
  EXPECT_STREQ(reinterpret_cast<char*>(text), "axybc");
  EXPECT_TRUE(InsertText(text, xyz, 0, text + 15));
  EXPECT_STREQ(reinterpret_cast<char*>(text), "xyzaxybc");

  DeleteChars(text + 1, 3);
  EXPECT_STREQ(reinterpret_cast<char*>(text), "xxybc");
}

TEST(PieceStrings, InsertBeyondRoomWritesNothing) {
  Piece text[8] = "abcd";  // room for 7 pieces and the terminator
  const Piece four[] = "wxyz";
  // Four more pieces would put the terminator at index 8, outside the array, so the call must fail
  // before it moves anything. Three put it exactly at index 7.
  EXPECT_FALSE(InsertText(text + 2, four, 0, text + 7));
  EXPECT_STREQ(reinterpret_cast<char*>(text), "abcd");
  const Piece three[] = "xyz";
  EXPECT_TRUE(InsertText(text + 2, three, 0, text + 7));
  EXPECT_STREQ(reinterpret_cast<char*>(text), "abxyzcd");
}

}  // namespace
}  // namespace engine
