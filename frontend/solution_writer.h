// SPDX-License-Identifier: MIT
// What the command line prints for one equation: the solution block as the window shows it,
// the engine's raw lines, or one JSON object, each with the check, the numerical solution,
// the residual and the reasons of the steps as asked.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/explain.h"
#include "engine/verify.h"
#include "frontend/all_solutions.h"
#include "frontend/solution_text.h"

namespace frontend {

// The output forms and additions of the command line's options.
struct WriterOptions {
  bool raw = false;      // the engine's lines as it wrote them (CR LF)
  bool json = false;     // one JSON object a line
  bool verify = false;   // the residual of x (and of a numerical solution)
  bool explain = false;  // the reason of every line after the first
  bool all = false;      // every solution: the other inverses' blocks and the list
  bool plot = false;     // keep a picture of each equation (PlotSvg)
};

// The line of --verify for the final value: "Residual: ..." or why there is none.
std::string ResidualText(const engine::Residual& r, bool haveValue);

// The line of --verify for a numerical solution.
std::string NumericalResidualText(const engine::Residual& r);

// The residual's size for --json, or null.
nlohmann::json ResidualValue(const engine::Residual& r);

// The names of a verdict and of why an equation has no value, for --json
// (null for nothing to check).
const char* CheckName(engine::CheckVerdict verdict);
const char* UndefinedName(engine::Undefined why);

// Solves equations one by one with an engine of its own and writes what they print.
class CSolutionWriter {
 public:
  explicit CSolutionWriter(const WriterOptions& options)
      : m_Options(options), m_Block(MakeBlockTemplate(m_SolutionFormat.c_str())) {
    m_Engine.SetRecording(options.explain);
  }

  // Installs the texts of a language of the language list in `programFolder`;
  // false when the list has no language of that name (the built-in texts stay).
  bool SelectLanguage(const std::string& programFolder, const std::string& name);

  // Solves `equation` (blanks removed) and appends what it prints to `out`;
  // false when the solve reported an error or ended on a value that does not
  // satisfy the equation (or where it is not defined), and no numerical
  // solution was found.
  bool Write(const std::string& equation, std::string& out);

  // With `plot`, the picture of the last equation written as SVG (empty when
  // it has none: an error, letters other than x).
  const std::string& Picture() const { return m_Picture; }

 private:
  const WriterOptions m_Options;
  engine::CEquationEngine m_Engine;
  SolutionBuffers m_Buffers;
  engine::WorkingState m_Check;
  std::string m_SolutionFormat = kDefaultSolutionFormat;
  BlockTemplate m_Block;  // m_SolutionFormat taken apart for AppendBlock
  std::array<std::string, kCheckTextCount> m_CheckTexts;
  CheckWords m_CheckWords;  // the language's check texts, or the defaults
  std::array<std::string, engine::kReasonTextCount> m_ReasonTexts;
  engine::ReasonWords m_Words;  // the language's reason texts, or the defaults
  CAllSolutions m_All;
  std::string m_Picture;

  // The texts of the list of every solution.
  SolutionWords AllWords() const;

  // The "solutions" of --json with --all.
  nlohmann::json AllSolutionsJson(const SolutionSet& set) const;

  // The reason of line `line` of the last solve in words; empty for the first line.
  std::string ReasonText(int line) const;

  // Lines ended by CR LF, each after the first followed by its reason; a last
  // line without its line end (cut by the output limit) by none.
  std::string Explained(const char* lines) const;

  // The "steps" of --json: every line with its reason as fields.
  nlohmann::json Steps(const char* output) const;
};

}  // namespace frontend
