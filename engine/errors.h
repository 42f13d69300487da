// SPDX-License-Identifier: MIT
// The numbered errors of a solve: each number is also the message slot of its text.
#pragma once

namespace engine {

enum class Error : int {
  kNone = 0,  // the solve ran to its end

  // The syntax check of the equation text; a position counts characters from 0.
  kEmpty = 2,                    // the text is empty
  kTooManyCharacters = 3,        // more than 255 characters
  kWrongFirst = 4,               // the first character cannot start an operand
  kNothingAfterOpen = 5,         // '(' ends the text
  kIllegalAfterOpen = 6,         // '(' followed by what cannot start an operand
  kUnopenedClose = 7,            // a ')' without its '('
  kIllegalAfterClose = 8,        // ')' followed by what cannot follow an operand
  kNothingAfterOperator = 9,     // an operator or '=' ends the text
  kIllegalAfterOperator = 10,    // an operator followed by what cannot start an operand
  kWrongNumber = 11,             // a number without digits, above 10^18 or below 10^-18 (but not 0)
  kIllegalAfterNumber = 12,      // a number followed by what cannot follow an operand
  kOpenBeforeEquals = 13,        // '=' inside an open bracket
  kNameWithoutThird = 14,        // two letters end the text
  kNameThirdNotLetter = 15,      // two letters followed by a non-letter
  kUnknownFunction = 16,         // three letters that name no function
  kNothingAfterName = 17,        // a function name ends the text
  kNoOpenAfterName = 18,         // a function name not followed by '('
  kIllegalAfterLetter = 19,      // a letter followed by what cannot follow an operand
  kOpenAtEnd = 20,               // brackets still open at the end of the text
  kNoX = 21,                     // the text holds no x
  kNoEquals = 22,                // the text holds no '='
  kSeveralEquals = 23,           // more than one '='

  // The solve procedure's check points.
  kTooLong = 25,      // more than 255 pieces, or a rewrite that found no room in its buffer
  kTooDeep = 26,      // more than 30 nested bracket pairs

  // The numeric evaluation step (and the tokeniser, for a number without a slot).
  kOverflow = 27,         // a part beyond 10^18 in magnitude, or every number slot taken
  kDivisionByZero = 28,   // a division by the zero slot, or a reciprocal of zero
  kLogOfZero = 29,        // log(0), also a power of a base that is exactly 0
  kLgtOfZero = 30,        // lgt(0)
  kAtnPole = 31,          // atn(sqr(-1)) or atn(-sqr(-1))
  kAhtPole = 32,          // aht(1) or aht(-1)

  // The printer.
  kTooManyLines = 33,  // the 255th line of one solve
};

// The number a solve returns and the slot of the error's message text.
constexpr int Number(Error e) { return static_cast<int>(e); }

}  // namespace engine
