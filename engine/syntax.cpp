// SPDX-License-Identifier: MIT
// The syntax check of an equation text, reporting the first error with its position.
#include "engine/syntax.h"

#include <cstring>

#include "engine/messages.h"
#include "engine/number_syntax.h"

namespace engine {
namespace {

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

// The character classes of the check, one bit each, looked up per character.
enum : unsigned char {
  kOperandStart = 1,   // what may start an operand
  kCloserFollower = 2, // what may follow ')', an operand or a number
  kOperator = 4,
  kNumberStart = 8,
};

struct CharClasses {
  unsigned char bits[256] = {};
  constexpr void Mark(const char* set, unsigned char bit) {
    for (; *set; ++set) bits[static_cast<unsigned char>(*set)] |= bit;
  }
  constexpr CharClasses() {
    Mark("0123456789abcdefghijklmnopqrstuvwxyz(+-.", kOperandStart);
    Mark(")*+-/=^", kCloserFollower);
    Mark("*+-/=^", kOperator);
    Mark(".0123456789", kNumberStart);
  }
};
constexpr CharClasses kClasses{};

bool Is(char c, unsigned char bit) { return (kClasses.bits[static_cast<unsigned char>(c)] & bit) != 0; }
bool IsOperandStart(char c) { return Is(c, kOperandStart); }
bool IsCloserFollower(char c) { return Is(c, kCloserFollower); }
bool IsOperator(char c) { return Is(c, kOperator); }
bool IsNumberStart(char c) { return Is(c, kNumberStart); }

// Every number is followed by another character or ends the text, so a text of
// kMaxPieces characters holds at most (kMaxPieces + 1) / 2 numbers.
static_assert(kMaxNumbers >= (kMaxPieces + 1) / 2);

}  // namespace

int CheckSyntax(WorkingState& st, const char* text, NumbersRead* numbers) {
  // The length is measured only as far as it matters (one character past the limit), so
  // a text of any length is judged without reading or copying beyond the piece string's
  // room.
  const std::size_t length = strnlen(text, static_cast<std::size_t>(kMaxPieces) + 1);
  char* s = reinterpret_cast<char*>(st.Pieces());
  std::memcpy(s, text, length);
  s[length] = 0;

  if (length == 0) return Fail(st, Error::kEmpty);
  if (length > static_cast<std::size_t>(kMaxPieces)) return Fail(st, Error::kTooManyCharacters);

  if (numbers != nullptr) numbers->count = 0;
  unsigned char open = 0;  // brackets opened and not yet closed
  for (int i = 0; s[i] != 0; ++i) {
    char c = s[i];
    char n = s[i + 1];

    if (i == 0 && !IsOperandStart(c)) {
      return Fail(st, Error::kWrongFirst, {CharArg(c)});
    }
    if (c == '(') {
      ++open;
      if (n == 0) return Fail(st, Error::kNothingAfterOpen, {NumberArg(i + 1)});
      if (!IsOperandStart(n)) return Fail(st, Error::kIllegalAfterOpen, {NumberArg(i + 1), CharArg(n)});
    }
    if (c == ')') {
      if (open == 0) return Fail(st, Error::kUnopenedClose, {NumberArg(i)});
      --open;
      if (n != 0 && !IsCloserFollower(n)) return Fail(st, Error::kIllegalAfterClose, {NumberArg(i + 1), CharArg(n)});
    }
    if (IsOperator(c)) {
      if (n == 0) return Fail(st, Error::kNothingAfterOperator, {NumberArg(i + 1), CharArg(c)});
      if (!IsOperandStart(n))
        return Fail(st, Error::kIllegalAfterOperator, {NumberArg(i + 1), CharArg(c), CharArg(n)});
    }
    if (IsNumberStart(c)) {
      double value = 0.0;
      const int last = ReadNumber(s, i, &value);
      if (last < 0 || value > kValueLimit || (value > 0.0 && value < kValueFloor))
        return Fail(st, Error::kWrongNumber, {NumberArg(i)});
      if (numbers != nullptr && numbers->count < kMaxNumbers) {  // always room: see NumbersRead
        NumbersRead& read = *numbers;
        read.value[read.count] = value;
        read.first[read.count] = static_cast<unsigned char>(i);
        read.last[read.count] = static_cast<unsigned char>(last);
        ++read.count;
      }
      i = last;
      n = s[i + 1];
      if (n != 0 && !IsCloserFollower(n)) return Fail(st, Error::kIllegalAfterNumber, {NumberArg(i + 1), CharArg(n)});
    }
    // After a number, c is its last character, which may be an exponent mark.
    c = s[i];
    if (c == '=' && open != 0) return Fail(st, Error::kOpenBeforeEquals, {NumberArg(i)});
    if (IsLower(c) && IsLower(n)) {
      const char third = s[i + 2];
      if (third == 0) return Fail(st, Error::kNameWithoutThird, {NumberArg(i + 2)});
      if (!IsLower(third)) return Fail(st, Error::kNameThirdNotLetter, {NumberArg(i + 2), CharArg(third)});
      if (FunctionCode(s + i) == 0) {
        const char letters[4] = {s[i], s[i + 1], s[i + 2], 0};
        return Fail(st, Error::kUnknownFunction, {NumberArg(i), LettersArg(letters)});
      }
      const char bracket = s[i + 3];
      if (bracket == 0) return Fail(st, Error::kNothingAfterName, {NumberArg(i + 3)});
      if (bracket != '(') return Fail(st, Error::kNoOpenAfterName, {NumberArg(i + 3), CharArg(bracket)});
      i += 2;  // the '(' is examined as the next character
    } else if (IsLower(c)) {
      if (n != 0 && !IsCloserFollower(n)) return Fail(st, Error::kIllegalAfterLetter, {NumberArg(i + 1), CharArg(n)});
    }
  }

  if (open != 0) return Fail(st, Error::kOpenAtEnd);
  const char* equals = std::strchr(s, '=');
  if (std::strchr(s, 'x') == nullptr) return Fail(st, Error::kNoX);
  if (equals == nullptr) return Fail(st, Error::kNoEquals);
  if (std::strchr(equals + 1, '=') != nullptr) return Fail(st, Error::kSeveralEquals);
  return 0;
}

}  // namespace engine
