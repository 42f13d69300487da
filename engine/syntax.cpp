// SPDX-License-Identifier: MIT
// The syntax check of an equation text, reporting the first error with its position.
#include "engine/syntax.h"

#include <cstring>

#include "engine/messages.h"
#include "engine/number_syntax.h"

namespace engine {
namespace {

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool In(const char* set, char c) { return c != 0 && std::strchr(set, c) != nullptr; }

// What may start an operand, what may follow ')', an operand or a number.
bool IsOperandStart(char c) { return IsDigit(c) || IsLower(c) || In("(+-.", c); }
bool IsCloserFollower(char c) { return In(")*+-/=^", c); }
bool IsOperator(char c) { return In("*+-/=^", c); }
bool IsNumberStart(char c) { return In(".0123456789", c); }

// A function name is known when its three letters stand in a row in the lookup
// text; codes are never letters, so no match can straddle two names.
bool IsFunctionName(const char* name) {
  for (const char* p = kFunctionLookup; p[0] && p[1] && p[2]; ++p)
    if (p[0] == name[0] && p[1] == name[1] && p[2] == name[2]) return true;
  return false;
}

int Fail(WorkingState& st, int number) {
  AppendError(st, number);
  return number;
}

int Fail(WorkingState& st, int number, int position) {
  const MessageArg args[] = {NumberArg(position)};
  AppendMessage(st, number, args, 1);
  return number;
}

int Fail(WorkingState& st, int number, int position, char c) {
  const MessageArg args[] = {NumberArg(position), CharArg(c)};
  AppendMessage(st, number, args, 2);
  return number;
}

}  // namespace

int CheckSyntax(WorkingState& st, const char* text) {
  // The length is measured only as far as it matters, so a text of any length
  // is judged without reading or copying beyond the piece string's room.
  std::size_t length = 0;
  while (length <= static_cast<std::size_t>(kMaxPieces) && text[length]) ++length;
  char* s = reinterpret_cast<char*>(st.Pieces());
  std::memcpy(s, text, length);
  s[length] = 0;

  if (length == 0) return Fail(st, 2);
  if (length > static_cast<std::size_t>(kMaxPieces)) return Fail(st, 3);

  unsigned char open = 0;  // brackets opened and not yet closed
  for (int i = 0; s[i] != 0; ++i) {
    char c = s[i];
    char n = s[i + 1];

    if (i == 0 && !IsOperandStart(c)) {
      const MessageArg args[] = {CharArg(c)};
      AppendMessage(st, 4, args, 1);
      return 4;
    }
    if (c == '(') {
      ++open;
      if (n == 0) return Fail(st, 5, i + 1);
      if (!IsOperandStart(n)) return Fail(st, 6, i + 1, n);
    }
    if (c == ')') {
      if (open == 0) return Fail(st, 7, i);
      --open;
      if (n != 0 && !IsCloserFollower(n)) return Fail(st, 8, i + 1, n);
    }
    if (IsOperator(c)) {
      if (n == 0) return Fail(st, 9, i + 1, c);
      if (!IsOperandStart(n)) {
        const MessageArg args[] = {NumberArg(i + 1), CharArg(c), CharArg(n)};
        AppendMessage(st, 10, args, 3);
        return 10;
      }
    }
    if (IsNumberStart(c)) {
      double value = 0.0;
      const int last = ReadNumber(s, i, &value);
      if (last < 0 || value > 1e18 || (value > 0.0 && value < 1e-18)) return Fail(st, 11, i);
      i = last;
      n = s[i + 1];
      if (n != 0 && !IsCloserFollower(n)) return Fail(st, 12, i + 1, n);
    }
    // After a number, c is its last character, which may be an exponent mark.
    c = s[i];
    if (c == '=' && open != 0) return Fail(st, 13, i);
    if (IsLower(c) && IsLower(n)) {
      const char third = s[i + 2];
      if (third == 0) return Fail(st, 14, i + 2);
      if (!IsLower(third)) return Fail(st, 15, i + 2, third);
      if (!IsFunctionName(s + i)) {
        const char letters[4] = {s[i], s[i + 1], s[i + 2], 0};
        const MessageArg args[] = {NumberArg(i), LettersArg(letters)};
        AppendMessage(st, 16, args, 2);
        return 16;
      }
      const char bracket = s[i + 3];
      if (bracket == 0) return Fail(st, 17, i + 3);
      if (bracket != '(') return Fail(st, 18, i + 3, bracket);
      i += 2;  // the '(' is examined as the next character
    } else if (IsLower(c)) {
      if (n != 0 && !IsCloserFollower(n)) return Fail(st, 19, i + 1, n);
    }
  }

  if (open != 0) return Fail(st, 20);
  const char* equals = std::strchr(s, '=');
  if (std::strchr(s, 'x') == nullptr) return Fail(st, 21);
  if (equals == nullptr) return Fail(st, 22);
  if (std::strchr(equals + 1, '=') != nullptr) return Fail(st, 23);
  return 0;
}

}  // namespace engine
