// SPDX-License-Identifier: MIT
// The piece encoding: one byte per piece of an equation.
#pragma once

namespace engine {

using Piece = unsigned char;

// Each function code is followed by its three-letter name; the tokeniser and
// the printer both read this text, so input and output names cannot disagree.
inline constexpr char kFunctionLookup[] =
    "!acs#ahc$ahs&aht,asn:atn;cos<exp>hcs@hsn[htn]lgt{log|sin}sqr~tan";

// All function codes, in code order.
inline constexpr char kFunctionCodes[] = "!#$&,:;<>@[]{|}~";

// The three-letter name of a function code (not terminated), nullptr for any
// other piece.
constexpr const char* FunctionName(Piece code) {
  for (const char* p = kFunctionLookup; *p; p += 4)
    if (static_cast<Piece>(*p) == code) return p + 1;
  return nullptr;
}

// The function names in 32 entries, placed by a hash of their three letters
// under which each of the sixteen names has an entry of its own.
struct FunctionNameTable {
  static constexpr int Hash(const char* name) {
    return (static_cast<unsigned char>(name[0]) * 3 + static_cast<unsigned char>(name[1]) * 14 +
            static_cast<unsigned char>(name[2])) %
           32;
  }
  char name[32][3] = {};
  Piece code[32] = {};
  bool distinct = true;  // no two names share an entry

  constexpr FunctionNameTable() {
    for (const char* p = kFunctionLookup; *p; p += 4) {
      const int h = Hash(p + 1);
      if (code[h] != 0) distinct = false;
      code[h] = static_cast<Piece>(*p);
      for (int k = 0; k < 3; ++k) name[h][k] = p[1 + k];
    }
  }
};
inline constexpr FunctionNameTable kFunctionNameTable{};
static_assert(kFunctionNameTable.distinct);

// The code of the function whose name is the three letters at name (all three
// are read), 0 when no function has that name.
constexpr Piece FunctionCode(const char* name) {
  const int h = FunctionNameTable::Hash(name);
  const char* entry = kFunctionNameTable.name[h];
  return entry[0] == name[0] && entry[1] == name[1] && entry[2] == name[2] ? kFunctionNameTable.code[h] : 0;
}

// The function codes by name, for code that names one.
namespace fn {
inline constexpr Piece kAcs = '!';
inline constexpr Piece kAhc = '#';
inline constexpr Piece kAhs = '$';
inline constexpr Piece kAht = '&';
inline constexpr Piece kAsn = ',';
inline constexpr Piece kAtn = ':';
inline constexpr Piece kCos = ';';
inline constexpr Piece kExp = '<';
inline constexpr Piece kHcs = '>';
inline constexpr Piece kHsn = '@';
inline constexpr Piece kHtn = '[';
inline constexpr Piece kLgt = ']';
inline constexpr Piece kLog = '{';
inline constexpr Piece kSin = '|';
inline constexpr Piece kSqr = '}';
inline constexpr Piece kTan = '~';
}  // namespace fn

// The constant number slots, written at the start of every solve.
namespace slot {
inline constexpr Piece kZero = 0x80;
inline constexpr Piece kOne = 0x81;
inline constexpr Piece kTwo = 0x82;
inline constexpr Piece kTen = 0x83;
inline constexpr Piece kFour = 0x84;
inline constexpr Piece kHalf = 0x85;
inline constexpr Piece kE = 0x86;
inline constexpr Piece kESquared = 0x87;
inline constexpr Piece kSqrtE = 0x88;
inline constexpr Piece kMinusOne = 0x89;
inline constexpr Piece kMinusTwo = 0x8A;
}  // namespace slot

// A level is 8 per enclosing bracket pair plus the piece's kind, so a piece's
// level modulo 8 is its kind.
inline constexpr int kBracketStep = 8;

// Above every level a piece can have: the lowest level of an empty run, the
// depth of the unknown in an operand that does not hold it.
inline constexpr int kNoLevel = 255;

namespace kind {
inline constexpr int kNone = 0;      // brackets, '=', the zero bytes around the string
inline constexpr int kSum = 1;       // infix + or -, or a sign not after * / ^
inline constexpr int kProduct = 2;   // * and /
inline constexpr int kProductSign = 3;  // a sign directly after * or /
inline constexpr int kPower = 4;     // ^
inline constexpr int kPowerSign = 5; // a sign directly after ^
inline constexpr int kFunction = 6;  // function code
inline constexpr int kOperand = 7;   // letter or number slot
}  // namespace kind

constexpr int Kind(int level) { return level % kBracketStep; }

constexpr bool IsNumberSlot(Piece p) { return p >= 0x80; }
constexpr bool IsLetter(Piece p) { return p >= 'a' && p <= 'z'; }
// A piece of kind operand: a letter or a number slot.
constexpr bool IsOperandPiece(Piece p) { return IsLetter(p) || IsNumberSlot(p); }

// The letters a rule pattern uses for sub-expressions; y and z are not among them.
constexpr bool IsPatternLetter(Piece p) { return p >= 'a' && p <= 'x'; }
// Whether a piece is a function code, looked up in a table built at compile time.
struct FunctionCodeSet {
  bool member[256] = {};
  constexpr FunctionCodeSet() {
    for (const char* c = kFunctionCodes; *c; ++c) member[static_cast<Piece>(*c)] = true;
  }
};
inline constexpr FunctionCodeSet kFunctionCodeSet{};
constexpr bool IsFunctionCode(Piece p) { return kFunctionCodeSet.member[p]; }

}  // namespace engine
