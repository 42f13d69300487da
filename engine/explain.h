// SPDX-License-Identifier: MIT
// Readable forms of the rules and of the reasons the engine records for its lines.
#pragma once

#include <cstddef>

#include "engine/reasons.h"

namespace engine {

// Writes a rule text (pattern, blank, replacement) as "pattern → replacement",
// each side as the printer writes an equation side: function names, numbers in
// the printer's format, the pattern letters as they stand. Cut to the
// capacity, always terminated; returns the length written (0 for a text that
// is not a rule).
std::size_t FormatRule(const char* rule, char* dest, std::size_t capacity);

// The words of a reason, each with the key a language file gives it under.
enum class ReasonText : unsigned char {
  kSwap,
  kInversion,   // format: the operator or function moved
  kEvaluation,  // format: what was evaluated
  kRule,        // format: table, number, the rule's readable form
  kLetter,      // format: the letter that stood for x in the rule
  kDivisor,
  kFunction,
  kOperand,
  kNumeric,     // format: the iteration
  kError,       // format: the error number
  kTidy,
  kOrder,
  kSimplification,
  kExpansion,
  kCompletion,
  kZero,
  kOne,
  kSign,
  kSum,
  kProduct,
  kPower,
  kExponents,
  kFunctionValue,  // format: the function's name
  kCount,
};

inline constexpr int kReasonTextCount = static_cast<int>(ReasonText::kCount);

struct ReasonTextEntry {
  ReasonText which;
  const char* key;
  const char* defaultText;
};

// Every reason text with its key and English default, in ReasonText order.
extern const ReasonTextEntry kReasonTexts[kReasonTextCount];

// The texts a reason is written with; each entry null or a text whose
// placeholders are those of its default (the caller checks translations).
struct ReasonWords {
  const char* text[kReasonTextCount] = {};
  const char* Get(ReasonText which) const;
};

// The kind of a reason, the name of its rule table and of its evaluation, as
// fixed English words for machine-readable output ("rule", "simplification",
// "product", ...).
const char* KindName(StepKind kind);
const char* TableName(TableId table);
const char* EvaluationName(Evaluation evaluation);

// The name of a piece for a reason: a function's three letters, or the
// operator itself. `dest` has room for 4 bytes.
const char* PieceName(Piece piece, char* dest);

// Writes the reason of one line in words, without brackets or line end, e.g.
// "simplification rule 52: a/x-b/x → (a-b)/x" or "inversion of *, tidy pass".
// Empty for a record of kind kNone. Cut to the capacity, always terminated;
// returns the length written.
std::size_t FormatReason(const StepReason& reason, const ReasonWords& words, char* dest,
                         std::size_t capacity);

}  // namespace engine
