// SPDX-License-Identifier: MIT
// The reasons of a solve's lines in words, each on a line of its own under its line, in
// the brackets the front end shows them in.
#pragma once

#include <string>

#include "engine/engine.h"
#include "engine/explain.h"
#include "frontend/solution_text.h"

namespace frontend {

// What a reason stands in: round brackets on the command line, square brackets in
// the pane, whose scanner leaves text between them plain.
struct ReasonBrackets {
  char open;
  char close;
};
inline constexpr ReasonBrackets kRoundBrackets{'(', ')'};
inline constexpr ReasonBrackets kSquareBrackets{'[', ']'};

// The reason of line `line` of the engine's last solve in words; empty for the
// first line and for a line without a record (the engine recorded none).
std::string ReasonText(const CEquationEngine& engine, const engine::ReasonWords& words, int line);

// `lines` (the engine's lines or their spaced copy, one for one, each ended by
// CR LF) with the reason of every line after the first on a line of its own
// below it: six blanks, the brackets around the reason, CR LF. A last line
// without its line end (cut by the output limit) gets none, as its reason
// would read as part of it.
std::string ExplainedLines(const CEquationEngine& engine, const engine::ReasonWords& words, const char* lines,
                           ReasonBrackets brackets);

// The block FormatBlock made into `buffers.block`, with the reasons among its
// lines: the format filled with the equation and the explained copy of
// `buffers.formatted`, then the check lines. FormatBlock must have run.
std::string ExplainedBlock(const char* format, const char* equation, const SolutionBuffers& buffers,
                           const CheckWords& checkWords, const CEquationEngine& engine,
                           const engine::ReasonWords& words, ReasonBrackets brackets);

}  // namespace frontend
