// SPDX-License-Identifier: MIT
// The reasons of a solve's lines in words, each on a line of its own under its line.
#include "frontend/reason_lines.h"

#include <cstring>

namespace frontend {

std::string ReasonText(const CEquationEngine& engine, const engine::ReasonWords& words, int line) {
  char text[1024];
  engine::FormatReason(engine.Reason(line), words, text, sizeof text);
  return text;
}

std::string ExplainedLines(const CEquationEngine& engine, const engine::ReasonWords& words, const char* lines,
                           ReasonBrackets brackets) {
  std::string out;
  int line = 0;
  for (const char* p = lines; *p != 0; ++line) {
    const char* end = std::strstr(p, "\r\n");
    const std::size_t n = end != nullptr ? static_cast<std::size_t>(end - p) + 2 : std::strlen(p);
    out.append(p, n);
    p += n;
    const std::string why = line > 0 && end != nullptr ? ReasonText(engine, words, line) : std::string();
    if (why.empty()) continue;
    out += "      ";
    out += brackets.open;
    out += why;
    out += brackets.close;
    out += "\r\n";
  }
  return out;
}

std::string ExplainedBlock(const char* format, const char* equation, const SolutionBuffers& buffers,
                           const CheckWords& checkWords, const CEquationEngine& engine,
                           const engine::ReasonWords& words, ReasonBrackets brackets) {
  // The spaced copy has the engine's lines one for one, so each reason follows its line.
  const std::string lines = ExplainedLines(engine, words, buffers.formatted, brackets);
  std::string block(lines.size() + std::strlen(buffers.block) + 1024, '\0');
  block.resize(FormatSolutionBlock(format, equation, lines.c_str(), block.data(), block.size()));
  char check[4096];
  FormatCheckLines(buffers, checkWords, check, sizeof check);
  // As in FormatBlock: the check lines stand on lines of their own.
  if (check[0] != 0 && !block.empty() && block.back() != '\n') block += "\r\n";
  block += check;
  return block;
}

}  // namespace frontend
