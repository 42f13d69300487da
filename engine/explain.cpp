// SPDX-License-Identifier: MIT
// Readable forms of the rules and of the reasons the engine records for its lines.
#include "engine/explain.h"

#include <cstdio>
#include <cstring>

#include "engine/format_text.h"
#include "engine/messages.h"
#include "engine/printer.h"
#include "engine/rules.h"
#include "engine/text_writer.h"
#include "engine/state.h"
#include "engine/values.h"

namespace engine {

// clang-format off
constexpr ReasonTextEntry kReasonTexts[kReasonTextCount] = {
    {ReasonText::kSwap, "FrmMain.EXPLAIN_SWAP",           "sides exchanged"},
    {ReasonText::kInversion, "FrmMain.EXPLAIN_INVERSION",      "inversion of %s"},
    {ReasonText::kEvaluation, "FrmMain.EXPLAIN_EVALUATION",     "evaluation: %s"},
    {ReasonText::kRule, "FrmMain.EXPLAIN_RULE",           "%s rule %d: %s"},
    {ReasonText::kLetter, "FrmMain.EXPLAIN_LETTER",         "with %c as x"},
    {ReasonText::kDivisor, "FrmMain.EXPLAIN_DIVISOR",        "divisor step"},
    {ReasonText::kFunction, "FrmMain.EXPLAIN_FUNCTION",       "function step"},
    {ReasonText::kOperand, "FrmMain.EXPLAIN_OPERAND",        "operand step"},
    {ReasonText::kNumeric, "FrmMain.EXPLAIN_NUMERIC",        "numeric step, iteration %d"},
    {ReasonText::kError, "FrmMain.EXPLAIN_ERROR",          "error %d ended the solve"},
    {ReasonText::kTidy, "FrmMain.EXPLAIN_TIDY",           "tidy pass"},
    {ReasonText::kOrder, "FrmMain.EXPLAIN_ORDER",          "order pass"},
    {ReasonText::kSimplification, "FrmMain.EXPLAIN_SIMPLIFICATION", "simplification"},
    {ReasonText::kExpansion, "FrmMain.EXPLAIN_EXPANSION",      "expansion"},
    {ReasonText::kCompletion, "FrmMain.EXPLAIN_COMPLETION",     "completion"},
    {ReasonText::kZero, "FrmMain.EXPLAIN_ZERO",           "a 0 next to %s"},
    {ReasonText::kOne, "FrmMain.EXPLAIN_ONE",            "a 1 next to %s"},
    {ReasonText::kSign, "FrmMain.EXPLAIN_SIGN",           "sign of a number"},
    {ReasonText::kSum, "FrmMain.EXPLAIN_SUM",            "sum of numbers (%s)"},
    {ReasonText::kProduct, "FrmMain.EXPLAIN_PRODUCT",        "product of numbers (%s)"},
    {ReasonText::kPower, "FrmMain.EXPLAIN_POWER",          "power of numbers"},
    {ReasonText::kExponents, "FrmMain.EXPLAIN_EXPONENTS",      "product of exponents"},
    {ReasonText::kFunctionValue, "FrmMain.EXPLAIN_FUNCTIONVALUE",  "%s of a number"},
};
// clang-format on

namespace {

// ReasonWords::Get uses the numeric value of a ReasonText as the index into kReasonTexts, so entry
// i must belong to reason i. Checking this at compile time stops the build when an entry is added
// or moved in only one of the two places; without it a step would be described with another
// reason's words.
constexpr bool ReasonTextsInOrder() {
  for (int i = 0; i < kReasonTextCount; ++i)
    if (static_cast<int>(kReasonTexts[i].which) != i) return false;
  return true;
}
static_assert(ReasonTextsInOrder(), "kReasonTexts follows the order of ReasonText");

// Arguments are passed as strings whatever the placeholder says, so a number has to be turned into
// text before it comes here, even for a format with %d. The one-argument form passes the address
// of its own parameter as an array of one, which is valid only during the call.
void Fill(TextWriter& w, const char* format, const char* const* args, int count) { FillText(w, format, args, count); }
void Fill(TextWriter& w, const char* format) { Fill(w, format, nullptr, 0); }
void Fill(TextWriter& w, const char* format, const char* a) { Fill(w, format, &a, 1); }

// A rule side as a piece string behind the guard byte, with its levels.
struct Side {
  // Index 0 is the guard byte and stays zero. The pieces start at index 1, and the last element
  // leaves room for the ending zero of a side that has the full kMaxPieces pieces. Both arrays
  // share this layout, so the same index names a piece and its level.
  Piece pieces[1 + kMaxPieces + 1] = {};
  Piece levels[1 + kMaxPieces + 1] = {};
};

// Copies the bytes [from, to) of a rule text into a side; false when they do
// not form a piece string the printer can read (too long, too deep).
bool ReadSide(const char* from, const char* to, Side& side) {
  const std::ptrdiff_t n = to - from;
  // Rejects an empty side, as in a rule text that starts or ends with its blank, and bounds n
  // before the copy, so that the pieces and their ending zero fit in the array.
  if (n <= 0 || n > kMaxPieces) return false;
  for (std::ptrdiff_t i = 0; i < n; ++i) side.pieces[1 + i] = static_cast<Piece>(from[i]);
  side.pieces[1 + n] = 0;
  return ComputeLevels(side.pieces + 1, side.levels + 1);
}

}  // namespace

// Splits the rule text at its first blank: with the blank at index 3 of a 7-byte text, bytes 0 to
// 2 are the pattern and bytes 4 to 6 the replacement. Both sides are read before anything is
// appended, so a null rule, a text without a blank or an unreadable side leaves an empty string
// and returns 0, never half a rule.
std::size_t FormatRule(const char* rule, char* dest, std::size_t capacity) {
  if (dest == nullptr || capacity == 0) return 0;
  dest[0] = 0;
  if (rule == nullptr) return 0;
  const char* blank = std::strchr(rule, ' ');
  if (blank == nullptr) return 0;

  Side pattern;
  Side replacement;
  if (!ReadSide(rule, blank, pattern) || !ReadSide(blank + 1, blank + std::strlen(blank), replacement))
    return 0;
  // A rule has no solve behind it, so this local table gets just the constant slots, for the
  // numbers that the rule's pieces refer to.
  ValueTables values{};
  WriteConstantSlots(values);
  OutputText out{dest, capacity, 0, false};
  AppendPieces(out, pattern.pieces + 1, pattern.levels + 1, values);
  AppendOutput(out, " \xE2\x86\x92 ");  // the arrow, in UTF-8
  AppendPieces(out, replacement.pieces + 1, replacement.levels + 1, values);
  return out.length;
}

// Falls back entry by entry: a caller may supply some texts and leave the others null, which then
// take the default. A value outside the enumeration gives an empty string, so the result can go
// straight to Fill.
const char* ReasonWords::Get(ReasonText which) const {
  const int i = static_cast<int>(which);
  if (i < 0 || i >= kReasonTextCount) return "";
  return text[i] != nullptr ? text[i] : kReasonTexts[i].defaultText;
}

const char* KindName(StepKind kind) {
  switch (kind) {
    case StepKind::kNone: return "none";
    case StepKind::kSwap: return "swap";
    case StepKind::kInversion: return "inversion";
    case StepKind::kEvaluation: return "evaluation";
    case StepKind::kRule: return "rule";
    case StepKind::kDivisor: return "divisor";
    case StepKind::kFunction: return "function";
    case StepKind::kOperand: return "operand";
    case StepKind::kNumeric: return "numeric";
    case StepKind::kError: return "error";
  }
  // Reached only by a value that is none of the enumerators, such as one cast from an integer.
  return "none";
}

const char* TableName(TableId table) {
  switch (table) {
    case TableId::kSimplification: return "simplification";
    case TableId::kExpansion: return "expansion";
    case TableId::kCompletion: return "completion";
  }
  return "simplification";
}

const char* EvaluationName(Evaluation evaluation) {
  switch (evaluation) {
    case Evaluation::kNone: return "none";
    case Evaluation::kZero: return "zero";
    case Evaluation::kOne: return "one";
    case Evaluation::kSign: return "sign";
    case Evaluation::kSum: return "sum";
    case Evaluation::kProduct: return "product";
    case Evaluation::kPower: return "power";
    case Evaluation::kExponents: return "exponents";
    case Evaluation::kFunction: return "function";
  }
  return "none";
}

// dest needs room for 4 characters: a function's three letters and the ending zero. In
// kFunctionLookup the name stands directly behind its function code, so every function code must
// occur there. Any other piece is its own one-character name, and piece 0 gives an empty string.
const char* PieceName(Piece piece, char* dest) {
  if (IsFunctionCode(piece)) {
    const char* name = std::strchr(kFunctionLookup, static_cast<char>(piece));
    std::memcpy(dest, name + 1, 3);
    dest[3] = 0;
  } else {
    dest[0] = static_cast<char>(piece);
    dest[1] = 0;
  }
  return dest;
}

// Writes the main text for the kind of step, then the passes that followed it. With the default
// words, a function step with piece '*' and the tidied flag reads "function step: inversion of *,
// tidy pass".
std::size_t FormatReason(const StepReason& reason, const ReasonWords& words, char* dest,
                         std::size_t capacity) {
  if (dest == nullptr || capacity == 0) return 0;
  TextWriter w{dest, capacity};
  char piece[4];
  char number[8];
  std::snprintf(number, sizeof number, "%d", reason.number);
  PieceName(reason.piece, piece);

  // A special step that moved something names what it moved.
  auto withInversion = [&](ReasonText kind) {
    Fill(w, words.Get(kind));
    // Piece 0 means that nothing was moved, so the text ends after the name of the step.
    if (reason.piece == 0) return;
    w.Put(": ");
    Fill(w, words.Get(ReasonText::kInversion), piece);
  };

  switch (reason.kind) {
    // Returns at once, so the tidy and order notes below are not added to a line without a reason.
    case StepKind::kNone: return w.Finish();
    case StepKind::kSwap: Fill(w, words.Get(ReasonText::kSwap)); break;
    case StepKind::kInversion: Fill(w, words.Get(ReasonText::kInversion), piece); break;
    case StepKind::kEvaluation: {
      // The detail is built in its own buffer because it becomes the argument of the outer text: a
      // zero fold at '*' first gives "a 0 next to *", then "evaluation: a 0 next to *". The inner
      // writer must be finished before the buffer is read.
      char what[128];
      TextWriter e{what, sizeof what};
      switch (reason.evaluation) {
        case Evaluation::kZero: Fill(e, words.Get(ReasonText::kZero), piece); break;
        case Evaluation::kOne: Fill(e, words.Get(ReasonText::kOne), piece); break;
        case Evaluation::kSign: Fill(e, words.Get(ReasonText::kSign)); break;
        case Evaluation::kSum: Fill(e, words.Get(ReasonText::kSum), piece); break;
        case Evaluation::kProduct: Fill(e, words.Get(ReasonText::kProduct), piece); break;
        case Evaluation::kPower: Fill(e, words.Get(ReasonText::kPower)); break;
        case Evaluation::kExponents: Fill(e, words.Get(ReasonText::kExponents)); break;
        case Evaluation::kFunction: Fill(e, words.Get(ReasonText::kFunctionValue), piece); break;
        case Evaluation::kNone: break;
      }
      e.Finish();
      Fill(w, words.Get(ReasonText::kEvaluation), what);
      break;
    }
    case StepKind::kRule: {
      // Indexed by the value of reason.table, so the order here must follow that of TableId.
      static constexpr ReasonText kTables[] = {ReasonText::kSimplification, ReasonText::kExpansion,
                                               ReasonText::kCompletion};
      char form[512];
      // The result needs no test: when the rule cannot be formatted, form is an empty string and
      // the line still names the table and the rule number.
      FormatRule(RuleText(reason.table, reason.number), form, sizeof form);
      const char* args[] = {words.Get(kTables[static_cast<int>(reason.table)]), number, form};
      Fill(w, words.Get(ReasonText::kRule), args, 3);
      // The letter is mentioned only when the rule was applied with something other than x in the
      // role of x: piece 'y' adds ", with y as x".
      if (reason.piece != 'x' && reason.piece != 0) {
        w.Put(", ");
        Fill(w, words.Get(ReasonText::kLetter), piece);
      }
      break;
    }
    case StepKind::kDivisor: Fill(w, words.Get(ReasonText::kDivisor)); break;
    case StepKind::kFunction: withInversion(ReasonText::kFunction); break;
    case StepKind::kOperand: withInversion(ReasonText::kOperand); break;
    case StepKind::kNumeric: Fill(w, words.Get(ReasonText::kNumeric), number); break;
    case StepKind::kError: Fill(w, words.Get(ReasonText::kError), number); break;
  }
  // Both notes can follow the same step, the tidy pass before the order pass.
  if (reason.tidied) {
    w.Put(", ");
    Fill(w, words.Get(ReasonText::kTidy));
  }
  if (reason.ordered) {
    w.Put(", ");
    Fill(w, words.Get(ReasonText::kOrder));
  }
  return w.Finish();
}

}  // namespace engine
