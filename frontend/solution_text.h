// SPDX-License-Identifier: MIT
// The solution block: blank removal, the spaced and arrow-marked copy of the engine's lines.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/limits.h"
#include "engine/verify.h"

namespace frontend {

using engine::CEquationEngine;
using engine::CheckVerdict;
using engine::Complex;
using engine::EquationProgram;
using engine::SolutionCheck;
using engine::Undefined;
using engine::WorkingState;
using engine::kOutputRoom;


// The equation field is read into this many bytes: at most 499 characters.
inline constexpr std::size_t kEquationRoom = 500;

// The separator line in front of every solution block in the pane.
inline constexpr int kSeparatorLength = 56;

// The built-in format of a solution block: the equation, then the engine's lines.
inline constexpr const char kDefaultSolutionFormat[] = "Solution of '%s'\r\n%s";

// The texts of the lines that follow the engine's lines of a block, each a
// format of the language files, in the order of kCheckTexts below.
enum class CheckText : unsigned char {
  kFails,        // x, then left minus right
  kExcluded,     // x, left minus right, the function, the value it never takes
  kUndefined,    // x, then why (one of the texts below)
  kNumerical,    // the root found numerically
  kDivisionByZero,
  kLogOfZero,
  kAtnPole,
  kAhtPole,
  kZeroPower,
  kOverflow,
  // What the list of every solution says (with all solutions asked for):
  kNumberedBlock,  // the number of a further block, the equation, its lines
  kAllSolutions,   // the heading of the list
  kFoundSteps,     // a value the steps reached
  kFoundBranch,    // a value and the number of the block that reached it
  kFoundNumerical, // a value found numerically
  kFamily,         // a found line, then the integer letter of its period
  kRefusedSquaring,  // a value a squaring step added
  kRefused,        // a value the steps reached that is no solution
  kNoSolution,
  kCount,
};
inline constexpr int kCheckTextCount = static_cast<int>(CheckText::kCount);

struct CheckTextEntry {
  CheckText which;
  const char* key;
  const char* defaultText;
};

// The built-in format of the line that follows a block whose final value does
// not satisfy its equation: the value of x, then left minus right there.
inline constexpr const char kDefaultCheckFormat[] =
    "Check: x = %s does not satisfy the equation (left - right = %s).";

// Every such text with its key and English default, in CheckText order.
inline constexpr CheckTextEntry kCheckTexts[kCheckTextCount] = {
    {CheckText::kFails, "FrmMain.m_acMCheck", kDefaultCheckFormat},
    {CheckText::kExcluded, "FrmMain.m_acMCheckExcluded",
     "Check: x = %s does not satisfy the equation (left - right = %s): %s never takes the value %s."},
    {CheckText::kUndefined, "FrmMain.m_acMCheckUndefined", "Check: the equation is not defined at x = %s (%s)."},
    {CheckText::kNumerical, "FrmMain.m_acMNumerical", "Numerical solution: x = %s (checked)."},
    {CheckText::kDivisionByZero, "FrmMain.m_acMUndefinedDivision", "division by 0"},
    {CheckText::kLogOfZero, "FrmMain.m_acMUndefinedLog", "logarithm of 0"},
    {CheckText::kAtnPole, "FrmMain.m_acMUndefinedAtn", "pole of atn"},
    {CheckText::kAhtPole, "FrmMain.m_acMUndefinedAht", "pole of aht"},
    {CheckText::kZeroPower, "FrmMain.m_acMUndefinedPower", "0 to a power whose real part is not positive"},
    {CheckText::kOverflow, "FrmMain.m_acMUndefinedOverflow", "a value beyond the range of the arithmetic"},
    {CheckText::kNumberedBlock, "FrmMain.m_acMSolutionNumber", "Solution %s of '%s'\r\n%s"},
    {CheckText::kAllSolutions, "FrmMain.m_acMAllSolutions", "All solutions:"},
    {CheckText::kFoundSteps, "FrmMain.m_acMFoundSteps", "x = %s (steps)"},
    {CheckText::kFoundBranch, "FrmMain.m_acMFoundBranch", "x = %s (solution %s)"},
    {CheckText::kFoundNumerical, "FrmMain.m_acMFoundNumerical", "x = %s (numerical)"},
    {CheckText::kFamily, "FrmMain.m_acMFamily", "%s, for every integer %s"},
    {CheckText::kRefusedSquaring, "FrmMain.m_acMRefusedSquaring",
     "x = %s does not satisfy the equation: squaring added it"},
    {CheckText::kRefused, "FrmMain.m_acMRefused", "x = %s does not satisfy the equation"},
    {CheckText::kNoSolution, "FrmMain.m_acMNoSolution", "No solution was found."},
};

constexpr bool CheckTextsInOrder() {
  for (int i = 0; i < kCheckTextCount; ++i)
    if (static_cast<int>(kCheckTexts[i].which) != i) return false;
  return true;
}
static_assert(CheckTextsInOrder(), "kCheckTexts follows the order of CheckText");

// The texts in use: a language's, or (null entries) the built-in ones.
struct CheckWords {
  const char* text[kCheckTextCount] = {};
  const char* Get(CheckText which) const;
};

// The text in `words` that says why an equation has no value (kNone: "").
const char* UndefinedText(Undefined why, const CheckWords& words);

// How many values of x from the engine's lines start the numerical search.
inline constexpr int kStepValueStarts = 8;

// The buffers of one Solve run: the equation without blanks, the engine's lines
// as it appended them, their spaced and arrow-marked copy, and the finished block.
struct SolutionBuffers {
  char equation[kEquationRoom];
  char output[kOutputRoom];
  char formatted[kOutputRoom];
  char block[kOutputRoom];

  // The check of the final value against the equation, the equation compiled
  // for it, and the state of its syntax check.
  SolutionCheck check{};
  Complex value{0.0, 0.0};
  EquationProgram program;
  WorkingState checkState;
  // When the steps end without a value that holds: a root of the equation
  // found numerically, if `numerical` is set.
  bool numerical = false;
  Complex numericalRoot{0.0, 0.0};
};

// Removes in place every byte outside 33..127 (blanks, tabs, control bytes and
// every byte from 128 up); the remaining bytes keep their order.
void RemoveBlanks(char* text);

// The same for the first `length` bytes of `text`, zero bytes among them (a zero
// byte is a control byte like the others). Terminates the rest and returns its length.
std::size_t RemoveBlanks(char* text, std::size_t length);

// Copies `source` into `dest` (capacity bytes, terminator included). With
// `markLines`, a line feed that is not the source's last byte becomes a line
// feed, "<=>" and a blank; with `spaceOperators`, one of + - * = ^ that is not
// the last byte is written with a blank on either side, and the byte after it
// is copied as it stands. Text that does not fit is cut; the result is always
// terminated. Returns the length written.
std::size_t FormatSolutionText(const char* source, char* dest, std::size_t capacity,
                               bool spaceOperators, bool markLines);

// Writes `format` into `dest` with its n-th conversion replaced by args[n]
// for n below `count` (engine::FillText): a further conversion gives nothing,
// so a translated format can never make the formatting read an argument that
// is not there. Cut to the capacity; always terminated. Returns the length written.
std::size_t FillFormat(const char* format, const char* const* args, int count, char* dest, std::size_t capacity);

// FillFormat with the equation and the formatted lines.
std::size_t FormatSolutionBlock(const char* format, const char* equation, const char* formatted,
                                char* dest, std::size_t capacity);

// Solves the equation field: reads at most 499 bytes of `field` into
// `buffers.equation`, removes the blanks and solves it into `buffers.output`,
// which then holds the engine's lines as it wrote them. Returns the engine's
// result code.
int SolveField(CEquationEngine& engine, const char* field, SolutionBuffers& buffers);

// Checks the final value of the engine's last solve, at full precision, against
// `equation` (the text it solved) into `buffers.check` and `buffers.value`;
// nothing to check when the last line is not x = one number. When that value
// does not hold (or there is none) and the equation has no letter but x, the
// equation is searched numerically from that value, the other values of x in
// the engine's lines and a few fixed points, into `buffers.numerical`.
// `code` is what the solve returned; after an input error (2 to 23) there is
// nothing to check. SolveField calls it with its own equation.
void CheckSolved(const CEquationEngine& engine, const char* equation, SolutionBuffers& buffers, int code);

// The input errors of the syntax check.
inline constexpr int kFirstInputError = 2;
inline constexpr int kLastInputError = 23;

// Writes a complex value as the printer writes a number standing alone
// ("2", "-0.5", "1-2*sqr(-1)"). Cut to the capacity; returns the length.
std::size_t FormatValue(Complex value, char* dest, std::size_t capacity);

// Writes the lines that follow the engine's lines of a block, each ended by
// CR LF: the check line when the final value does not satisfy the equation or
// the equation has no value there, then the numerical solution when there is
// one. Nothing when the value holds or there was nothing to check. Cut to the
// capacity; returns the length written.
std::size_t FormatCheckLines(const SolutionBuffers& buffers, const CheckWords& words, char* dest,
                             std::size_t capacity);

// The text a solve adds to the pane: a line break, the separator line, a line
// break and the block.
std::string PanePiece(const char* block);

// What a screen reader is told of a new block: its heading (the first line) and
// its final line (the value of x, the check or numerical solution line under it,
// or the error message), without the arrow in front, on two lines; the heading
// alone for a block of one line. Empty for an empty block.
std::string Announcement(const char* block);

// Formats the block of a solved equation: the engine's lines in `buffers.output`
// are spaced and arrow-marked into `buffers.formatted`, and `format` (a null
// format means the built-in one) is filled with `equation` and that copy into
// `buffers.block`; the lines of FormatCheckLines follow. `buffers.output` is
// left as it is. Returns the block's length.
std::size_t FormatBlock(const char* format, const char* equation, SolutionBuffers& buffers,
                        const CheckWords& words = CheckWords{});

// Appends engine text with each CR LF as a plain line feed, a line at a time.
void AppendLines(std::string& out, const char* text);

// A solution format taken apart once for AppendBlock: the format filled with a marker
// for the equation and one for the lines, split at them, each part with CR LF as LF.
// Not `usable` when the format does not place both once (fewer conversions, or
// the marker bytes 1 and 2 in its own text) or a part ends with a CR, which a
// line feed after it would take away: AppendBlock then goes the long way.
struct BlockTemplate {
  bool usable = false;
  std::string before;   // up to the equation
  std::string between;  // from the equation to the lines
  std::string after;    // after the lines
  std::size_t rawLength = 0;  // the three parts' bytes before CR LF became LF
};
BlockTemplate MakeBlockTemplate(const char* format);

// Appends to `out` what AppendLines(out, buffers.block) appends after
// FormatBlock(format, equation, buffers, words), where `block` was made from
// `format` (a null format means the built-in one), in one pass straight into
// `out` where the block cannot reach the buffers' capacity. `buffers.block` and
// `buffers.formatted` are left as they are.
void AppendBlock(std::string& out, const BlockTemplate& block, const char* format, const char* equation,
                 SolutionBuffers& buffers, const CheckWords& words = CheckWords{});

// The engine's lines, each without its CR LF.
std::vector<std::string> SplitLines(const char* output);

}  // namespace frontend
