// SPDX-License-Identifier: MIT
// The numbered messages: default texts, installed texts, and appending one to the output.
#pragma once

#include <cstddef>
#include <initializer_list>

#include "engine/errors.h"
#include "engine/state.h"

namespace engine {

// The built-in English text of a message slot (empty for slots without one).
const char* DefaultMessage(int slot);

// Whether a text may stand in a slot: its placeholders (every '%' conversion
// but "%%") must be exactly those of the slot's default text, in the same
// order. Anything else could make the formatting read an argument that was
// never passed, so such a text is refused; "%n" never matches.
bool PlaceholdersMatch(int slot, const char* text);

// Appends raw text to the output, keeping as much as fits (see OutputText).
void AppendOutput(OutputText& out, const char* text, std::size_t n);

// Appends a zero-terminated text to the output.
void AppendOutput(OutputText& out, const char* text);

// One argument of a message, in the order of the placeholders that follow the
// leading "%s" (which receives the output so far).
struct MessageArg {
  enum Kind : unsigned char { kNumber, kChar, kLetters };
  Kind kind;
  int number;           // kNumber: a position, for "%d"
  char c;               // kChar: a character, for "%c"
  const char* letters;  // kLetters: the three letters of a name, for "%.3s"
};

inline MessageArg NumberArg(int n) { return {MessageArg::kNumber, n, 0, nullptr}; }
inline MessageArg CharArg(char c) { return {MessageArg::kChar, 0, c, nullptr}; }
inline MessageArg LettersArg(const char* s) { return {MessageArg::kLetters, 0, 0, s}; }

// Formats the message of error `number` (the owning engine's installed text,
// or the default when the state has no table) with its arguments and adds it
// to the output: the text before the leading "%s" goes in front of the output
// so far, the rest behind it, exactly as formatting the message with the
// output as its first argument would give, but without copying the output.
void AppendMessage(WorkingState& st, int number, const MessageArg* args, int count);

// Reports an error: appends its message with its arguments and returns its
// number, which the solve then returns. Every error is reported through here.
int Fail(WorkingState& st, Error e, std::initializer_list<MessageArg> args = {});

}  // namespace engine
