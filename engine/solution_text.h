// SPDX-License-Identifier: MIT
// The solution block: blank removal, the spaced and arrow-marked copy of the engine's lines.
#pragma once

#include <cstddef>

#include "engine/engine.h"
#include "engine/limits.h"
#include "engine/verify.h"

namespace engine {

// The equation field is read into this many bytes: at most 499 characters.
inline constexpr std::size_t kEquationRoom = 500;

// The separator line in front of every solution block in the pane.
inline constexpr int kSeparatorLength = 56;

// The built-in format of a solution block: the equation, then the engine's lines.
inline constexpr const char kDefaultSolutionFormat[] = "Solution of '%s'\r\n%s";

// The built-in format of the line that follows a block whose final value does
// not satisfy its equation: the value of x, then left minus right there.
inline constexpr const char kDefaultCheckFormat[] =
    "Check: x = %s does not satisfy the equation (left - right = %s).";

// The buffers of one Solve run: the equation without blanks, the engine's lines
// as it appended them, their spaced and arrow-marked copy, and the finished block.
struct SolutionBuffers {
  char equation[kEquationRoom];
  char output[kOutputRoom];
  char formatted[kOutputRoom];
  char block[kOutputRoom];

  // The check of the final value against the equation, and the state it
  // folds both sides in.
  SolutionCheck check{CheckVerdict::kNothingToCheck, {0.0, 0.0}};
  Complex value{0.0, 0.0};
  WorkingState checkState;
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

// Writes `format` into `dest` with its first "%s" replaced by `equation` and
// its second by `formatted`; "%%" gives one "%". A third "%s" gives nothing and
// every other "%" is copied as it stands, so a translated format can never make
// the formatting read an argument that is not there. Cut to the capacity;
// always terminated. Returns the length written.
std::size_t FormatSolutionBlock(const char* format, const char* equation, const char* formatted,
                                char* dest, std::size_t capacity);

// Solves the equation field: reads at most 499 bytes of `field` into
// `buffers.equation`, removes the blanks and solves it into `buffers.output`,
// which then holds the engine's lines as it wrote them. Returns the engine's
// result code.
int SolveField(CEquationEngine& engine, const char* field, SolutionBuffers& buffers);

// Checks the final value of the engine's last solve, at full precision, against
// `equation` (the text it solved) into `buffers.check` and `buffers.value`;
// nothing to check when the last line is not x = one number. SolveField calls
// it with its own equation.
void CheckSolved(const CEquationEngine& engine, const char* equation, SolutionBuffers& buffers);

// Writes a complex value as the printer writes a number standing alone
// ("2", "-0.5", "1-2*sqr(-1)"). Cut to the capacity; returns the length.
std::size_t FormatValue(Complex value, char* dest, std::size_t capacity);

// Writes the check line (without its line end) with `format` (null: the
// built-in one): its first "%s" receives x, its second left minus right.
std::size_t FormatCheckLine(const char* format, const SolutionCheck& check, Complex value, char* dest,
                            std::size_t capacity);

// Formats the block of a solved equation: the engine's lines in `buffers.output`
// are spaced and arrow-marked into `buffers.formatted`, and `format` (a null
// format means the built-in one) is filled with `equation` and that copy into
// `buffers.block`. When `buffers.check` found that the final value does not
// satisfy the equation, the check line (`checkFormat`, null for the built-in
// one) follows on a line of its own. `buffers.output` is left as it is.
// Returns the block's length.
std::size_t FormatBlock(const char* format, const char* equation, SolutionBuffers& buffers,
                        const char* checkFormat = nullptr);

}  // namespace engine
