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
#include "engine/rules.h"
#include "engine/verify.h"
#include "frontend/solution_text.h"
#include "storage/catalogue.h"
#include "storage/engine_texts.h"

namespace frontend {

// The output forms and additions of the command line's options.
struct WriterOptions {
  bool raw = false;      // the engine's lines as it wrote them (CR LF)
  bool json = false;     // one JSON object a line
  bool verify = false;   // the residual of x (and of a numerical solution)
  bool explain = false;  // the reason of every line after the first
};

// Appends engine text with each CR LF as a plain line feed, a line at a time.
void AppendLines(std::string& out, const char* text);

// The engine's lines, each without its CR LF.
std::vector<std::string> SplitLines(const char* output);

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
  explicit CSolutionWriter(const WriterOptions& options) : m_Options(options) {
    m_Engine.SetRecording(options.explain);
  }

  // Installs the texts of a language of the language list in `programFolder`;
  // false when the list has no language of that name (the built-in texts stay).
  bool SelectLanguage(const std::string& programFolder, const std::string& name) {
    storage::CEngineTexts texts([this](int slot, const std::string& text) { m_Engine.SetMessage(slot, text.c_str()); });
    for (const CheckTextEntry& e : kCheckTexts) texts.WantText(e.key, e.defaultText);
    for (const engine::ReasonTextEntry& e : engine::kReasonTexts) texts.WantText(e.key, e.defaultText);
    storage::LanguageState state;
    storage::SelectLanguage(texts, programFolder, name, state);
    const bool found = state.m_acLanguageName == name;
    m_SolutionFormat = texts.SolutionFormat();
    for (int i = 0; i < kCheckTextCount; ++i) {
      m_CheckTexts[static_cast<std::size_t>(i)] = texts.Text(kCheckTexts[i].key);
      m_CheckWords.text[i] = m_CheckTexts[static_cast<std::size_t>(i)].c_str();
    }
    for (int i = 0; i < engine::kReasonTextCount; ++i) {
      m_ReasonTexts[static_cast<std::size_t>(i)] = texts.Text(engine::kReasonTexts[i].key);
      m_Words.text[i] = m_ReasonTexts[static_cast<std::size_t>(i)].c_str();
    }
    return found;
  }

  // Solves `equation` (blanks removed) and appends what it prints to `out`;
  // false when the solve reported an error or ended on a value that does not
  // satisfy the equation (or where it is not defined), and no numerical
  // solution was found.
  bool Write(const std::string& equation, std::string& out) {
    SolutionBuffers& b = m_Buffers;
    const char* text = equation.c_str();
    b.output[0] = 0;
    const int code = m_Engine.Solve(text, b.output, sizeof b.output);
    CheckSolved(m_Engine, text, b, code);
    const engine::CheckVerdict verdict = b.check.verdict;

    engine::Complex x{0.0, 0.0};
    const bool haveValue = code == 0 && m_Engine.FinalValue(x);
    engine::Residual residual;
    if (m_Options.verify && haveValue) residual = engine::EvaluateResidual(m_Check, text, x);
    engine::Residual numericalResidual;
    if (m_Options.verify && b.numerical) numericalResidual = engine::EvaluateResidual(m_Check, text, b.numericalRoot);

    if (m_Options.json) {
      nlohmann::json obj;
      obj["equation"] = equation;
      obj["code"] = code;
      obj["lines"] = SplitLines(b.output);
      obj["x"] = haveValue ? nlohmann::json{{"re", x.re}, {"im", x.im}} : nlohmann::json(nullptr);
      obj["verified"] = verdict == engine::CheckVerdict::kNothingToCheck
                            ? nlohmann::json(nullptr)
                            : nlohmann::json(verdict == engine::CheckVerdict::kHolds);
      const char* checked = CheckName(verdict);
      obj["check"] = checked != nullptr ? nlohmann::json(checked) : nlohmann::json(nullptr);
      if (verdict == engine::CheckVerdict::kUndefined) obj["undefined"] = UndefinedName(b.check.undefined);
      nlohmann::json solutions = nlohmann::json::array();
      if (verdict == engine::CheckVerdict::kHolds)
        solutions.push_back({{"re", b.check.root.re}, {"im", b.check.root.im}, {"found", "steps"}});
      if (b.numerical) {
        solutions.push_back({{"re", b.numericalRoot.re}, {"im", b.numericalRoot.im}, {"found", "numerical"}});
        if (m_Options.verify) solutions.back()["residual"] = ResidualValue(numericalResidual);
      }
      obj["solutions"] = solutions;
      if (m_Options.verify) obj["residual"] = ResidualValue(residual);
      if (m_Options.explain) obj["steps"] = Steps(b.output);
      out += obj.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      out += '\n';
    } else if (m_Options.raw) {
      if (m_Options.explain) out += Explained(b.output);
      else out += b.output;
      if (m_Options.verify) {
        out += ResidualText(residual, haveValue) + "\r\n";
        if (b.numerical) out += NumericalResidualText(numericalResidual) + "\r\n";
      }
    } else {
      FormatBlock(m_SolutionFormat.c_str(), text, b, m_CheckWords);
      if (m_Options.explain) {
        // The block again with the reasons among its lines: the spaced copy
        // has the engine's lines one for one, so each reason follows its line.
        const std::string lines = Explained(b.formatted);
        std::string block(lines.size() + std::strlen(b.block) + 1024, '\0');
        block.resize(FormatSolutionBlock(m_SolutionFormat.c_str(), text, lines.c_str(), block.data(),
                                                 block.size()));
        char check[4096];
        FormatCheckLines(b, m_CheckWords, check, sizeof check);
        block += check;
        AppendLines(out, block.c_str());
      } else {
        AppendLines(out, b.block);
      }
      if (m_Options.verify) {
        out += ResidualText(residual, haveValue) + "\n";
        if (b.numerical) out += NumericalResidualText(numericalResidual) + "\n";
      }
    }
    // A numerical solution answers the equation where the steps did not.
    if (b.numerical) return true;
    return code == 0 && verdict != engine::CheckVerdict::kFails && verdict != engine::CheckVerdict::kUndefined;
  }

 private:
  const WriterOptions m_Options;
  engine::CEquationEngine m_Engine;
  SolutionBuffers m_Buffers;
  engine::WorkingState m_Check;
  std::string m_SolutionFormat = kDefaultSolutionFormat;
  std::array<std::string, kCheckTextCount> m_CheckTexts;
  CheckWords m_CheckWords;  // the language's check texts, or the defaults
  std::array<std::string, engine::kReasonTextCount> m_ReasonTexts;
  engine::ReasonWords m_Words;  // the language's reason texts, or the defaults

  // The reason of line `line` of the last solve in words; empty for the first line.
  std::string ReasonText(int line) const {
    char text[1024];
    engine::FormatReason(m_Engine.Reason(line), m_Words, text, sizeof text);
    return text;
  }

  // Lines ended by CR LF, each after the first followed by its reason; a last
  // line without its line end (cut by the output limit) by none.
  std::string Explained(const char* lines) const {
    std::string out;
    int line = 0;
    for (const char* p = lines; *p != 0; ++line) {
      const char* end = std::strstr(p, "\r\n");
      const std::size_t n = end != nullptr ? static_cast<std::size_t>(end - p) + 2 : std::strlen(p);
      out.append(p, n);
      p += n;
      // A line the output limit cut has no line end: its reason would read
      // as part of it, so it gets none.
      const std::string why = line > 0 && end != nullptr ? ReasonText(line) : std::string();
      if (!why.empty()) out += "      (" + why + ")\r\n";
    }
    return out;
  }

  // The "steps" of --json: every line with its reason as fields.
  nlohmann::json Steps(const char* output) const {
    nlohmann::json steps = nlohmann::json::array();
    const std::vector<std::string> lines = SplitLines(output);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const engine::StepReason& r = m_Engine.Reason(static_cast<int>(i));
      nlohmann::json why(nullptr);
      if (r.kind != engine::StepKind::kNone) {
        char piece[4];
        const nlohmann::json moved =
            r.piece != 0 ? nlohmann::json(engine::PieceName(r.piece, piece)) : nlohmann::json(nullptr);
        why = {{"kind", engine::KindName(r.kind)},
               {"text", ReasonText(static_cast<int>(i))},
               {"tidy", r.tidied},
               {"order", r.ordered}};
        switch (r.kind) {
          case engine::StepKind::kRule: {
            char form[512];
            engine::FormatRule(engine::RuleText(r.table, r.number), form, sizeof form);
            why["table"] = engine::TableName(r.table);
            why["number"] = r.number;
            why["rule"] = form;
            why["unknown"] = moved;
            break;
          }
          case engine::StepKind::kEvaluation:
            why["operation"] = engine::EvaluationName(r.evaluation);
            why["operator"] = moved;
            break;
          case engine::StepKind::kInversion:
          case engine::StepKind::kFunction:
          case engine::StepKind::kOperand: why["operator"] = moved; break;
          case engine::StepKind::kNumeric: why["iteration"] = r.number; break;
          case engine::StepKind::kError: why["error"] = r.number; break;
          default: break;
        }
      }
      steps.push_back({{"line", lines[i]}, {"why", why}});
    }
    return steps;
  }
};


}  // namespace frontend
