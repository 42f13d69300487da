// SPDX-License-Identifier: MIT
// What the command line prints for one equation.
#include "frontend/solution_writer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/rules.h"
#include "frontend/plot.h"
#include "frontend/reason_lines.h"
#include "storage/catalogue.h"
#include "storage/engine_texts.h"

namespace frontend {

// Solves one equation at a time and appends the result to the caller's string as a JSON object,
// raw engine lines or a solution block. SelectLanguage fills the text tables; Write then runs the
// engine, checks the result, evaluates the residuals, picks one output form and finally draws the
// picture. The engine, the buffers and the solution list are members reused for each equation, so
// what is read from them belongs to the latest solve. Step reasons stay in the engine, so they are
// read before m_All.Find. The free functions turn residuals, verdicts and causes into words.
std::string ResidualText(const engine::Residual& r, bool haveValue) {
  if (!haveValue) return "Residual: none (the last line is not x = one number)";
  char buf[64];
  switch (r.status) {
    case engine::ResidualStatus::kEvaluated:
      std::snprintf(buf, sizeof buf, "Residual: %.6g", std::hypot(r.value.re, r.value.im));
      return buf;
    case engine::ResidualStatus::kSymbolic:
      return "Residual: none (a side does not evaluate to a number)";
    case engine::ResidualStatus::kUndefined:
      return std::string("Residual: none (the equation is not defined at this value: ") +
             UndefinedText(r.undefined, CheckWords{}) + ")";
    case engine::ResidualStatus::kNotChecked:
      break;
  }
  return "Residual: none (not an equation)";
}

// The residual line of a numerical solution, which always has a value.
std::string NumericalResidualText(const engine::Residual& r) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "Residual of the numerical solution: %.6g", std::hypot(r.value.re, r.value.im));
  return buf;
}

nlohmann::json ResidualValue(const engine::Residual& r) {
  // Null stands for a residual that was not evaluated. A size that is infinite or not a number
  // also prints as null, because JSON has no form for it.
  return r.status == engine::ResidualStatus::kEvaluated ? nlohmann::json(std::hypot(r.value.re, r.value.im))
                                                        : nlohmann::json(nullptr);
}

// A null pointer means there was nothing to check, so callers must test it before making a string
// or a JSON value of it.
const char* CheckName(engine::CheckVerdict verdict) {
  switch (verdict) {
    case engine::CheckVerdict::kHolds: return "holds";
    case engine::CheckVerdict::kFails: return "fails";
    case engine::CheckVerdict::kUndefined: return "undefined";
    case engine::CheckVerdict::kNothingToCheck: break;
  }
  return nullptr;
}

const char* UndefinedName(engine::Undefined why) {
  switch (why) {
    case engine::Undefined::kDivisionByZero: return "division by zero";
    case engine::Undefined::kLogOfZero: return "logarithm of zero";
    case engine::Undefined::kAtnPole: return "pole of atn";
    case engine::Undefined::kAhtPole: return "pole of aht";
    case engine::Undefined::kZeroPower: return "zero to a non-positive power";
    case engine::Undefined::kOverflow: return "overflow";
    case engine::Undefined::kNone: break;
  }
  return "";
}

bool CSolutionWriter::SelectLanguage(const std::string& programFolder, const std::string& name) {
  storage::CEngineTexts texts([this](int slot, const std::string& text) { m_Engine.SetMessage(slot, text.c_str()); });
  // The keys are announced before the language is loaded, and texts.Text reads them back
  // afterwards.
  for (const CheckTextEntry& e : kCheckTexts) texts.WantText(e.key, e.defaultText);
  for (const engine::ReasonTextEntry& e : engine::kReasonTexts) texts.WantText(e.key, e.defaultText);
  storage::LanguageState state;
  storage::SelectLanguage(texts, programFolder, name, state);
  const bool found = state.m_acLanguageName == name;
  m_SolutionFormat = texts.SolutionFormat();
  // Write passes the template and the format to AppendBlock together, so the template must be
  // rebuilt whenever the format changes.
  m_Block = MakeBlockTemplate(m_SolutionFormat.c_str());
  // CheckWords holds bare pointers into m_CheckTexts. Each string is assigned first and its
  // pointer taken afterwards, since an assignment can move the characters. The reason texts below
  // follow the same rule.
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

bool CSolutionWriter::Write(const std::string& equation, std::string& out) {
  SolutionBuffers& b = m_Buffers;
  const char* text = equation.c_str();
  // Emptied first, so that a solve that writes nothing does not leave the previous equation's
  // lines to be printed.
  b.output[0] = 0;
  const int code = m_Engine.Solve(text, b.output, sizeof b.output);
  // The check and the numerical root in b are read below, so this must come before every use of
  // them.
  CheckSolved(m_Engine, text, b, code);
  const engine::CheckVerdict verdict = b.check.verdict;

  engine::Complex x{0.0, 0.0};
  // After an error code the last line is not read at all. x then stays 0, which is no result:
  // haveValue must be tested before x is used.
  const bool haveValue = code == 0 && m_Engine.FinalValue(x);
  engine::Residual residual;
  if (m_Options.verify && haveValue) residual = engine::EvaluateResidual(m_Check, text, x);
  engine::Residual numericalResidual;
  // This does not depend on haveValue, since a numerical root can exist where the steps ended
  // without a value.
  if (m_Options.verify && b.numerical) numericalResidual = engine::EvaluateResidual(m_Check, text, b.numericalRoot);

  if (m_Options.json) {
    nlohmann::json obj;
    obj["equation"] = equation;
    obj["code"] = code;
    obj["lines"] = SplitLines(b.output);
    obj["x"] = haveValue ? nlohmann::json{{"re", x.re}, {"im", x.im}} : nlohmann::json(nullptr);
    // Three outcomes: true when the check holds, false when it fails or the equation is undefined
    // there, null when there was nothing to check. "check" tells the two false cases apart.
    obj["verified"] = verdict == engine::CheckVerdict::kNothingToCheck
                          ? nlohmann::json(nullptr)
                          : nlohmann::json(verdict == engine::CheckVerdict::kHolds);
    const char* checked = CheckName(verdict);
    obj["check"] = checked != nullptr ? nlohmann::json(checked) : nlohmann::json(nullptr);
    if (verdict == engine::CheckVerdict::kUndefined) obj["undefined"] = UndefinedName(b.check.undefined);
    // The reasons are the first solve's: read before any other solve.
    nlohmann::json steps;
    if (m_Options.explain) steps = Steps(b.output);
    nlohmann::json solutions = nlohmann::json::array();
    if (verdict == engine::CheckVerdict::kHolds)
      solutions.push_back({{"re", b.check.root.re}, {"im", b.check.root.im}, {"found", "steps"}});
    if (b.numerical) {
      solutions.push_back({{"re", b.numericalRoot.re}, {"im", b.numericalRoot.im}, {"found", "numerical"}});
      // back() is the numerical entry just added. The residual of x goes into the object's own
      // "residual" instead.
      if (m_Options.verify) solutions.back()["residual"] = ResidualValue(numericalResidual);
    }
    if (m_Options.all) {
      const SolutionSet& set = m_All.Find(m_Engine, text, b, AllWords());
      obj["solutions"] = AllSolutionsJson(set);
      nlohmann::json refused = nlohmann::json::array();
      for (const RefusedValue& r : set.refused)
        refused.push_back({{"re", r.value.re}, {"im", r.value.im}, {"squared", r.squared}, {"block", r.block}});
      obj["refused"] = refused;
    } else {
      obj["solutions"] = solutions;
    }
    if (m_Options.verify) obj["residual"] = ResidualValue(residual);
    if (m_Options.explain) obj["steps"] = steps;
    // Indent -1 keeps the object on one line. The replace handler turns bytes that are not valid
    // UTF-8 into U+FFFD; the default handler would throw on such an equation.
    out += obj.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    out += '\n';
  } else if (m_Options.raw) {
    if (m_Options.explain) out += Explained(b.output);
    else out += b.output;
    if (m_Options.verify) {
      // Raw output keeps the engine's CR LF, so added lines end the same way; the block form below
      // uses LF.
      out += ResidualText(residual, haveValue) + "\r\n";
      if (b.numerical) out += NumericalResidualText(numericalResidual) + "\r\n";
    }
    if (m_Options.all) {
      m_All.Find(m_Engine, text, b, AllWords());
      out += m_All.Text();
    }
  } else {
    if (m_Options.explain) {
      // Fills b.formatted and b.block, so it runs before ExplainedBlock, which is given the same
      // b.
      FormatBlock(m_SolutionFormat.c_str(), text, b, m_CheckWords);
      AppendLines(out, ExplainedBlock(m_SolutionFormat.c_str(), text, b, m_CheckWords, m_Engine, m_Words,
                                      kRoundBrackets).c_str());
    } else {
      AppendBlock(out, m_Block, m_SolutionFormat.c_str(), text, b, m_CheckWords);
    }
    if (m_Options.verify) {
      out += ResidualText(residual, haveValue) + "\n";
      if (b.numerical) out += NumericalResidualText(numericalResidual) + "\n";
    }
    if (m_Options.all) {
      m_All.Find(m_Engine, text, b, AllWords());
      AppendLines(out, m_All.Text().c_str());
    }
  }
  if (m_Options.plot) {
    // The list gives the range and the marks: search it when --all has not.
    if (!m_Options.all) m_All.Find(m_Engine, text, b, AllWords());
    m_Picture = PlotSvg(MakePlot(b.program, m_All.Solutions()));
  }
  // With --all the list alone decides: one solution in it is success, even if the first solve
  // ended in an error.
  if (m_Options.all) return !m_All.Solutions().solutions.empty();
  // A numerical solution answers the equation where the steps did not.
  if (b.numerical) return true;
  // Nothing to check counts as success: code 0 with that verdict gives true, code 0 with a failed
  // check gives false.
  return code == 0 && verdict != engine::CheckVerdict::kFails && verdict != engine::CheckVerdict::kUndefined;
}

// The qualifier is needed because the member's name hides the free function of the same name.
std::string CSolutionWriter::ReasonText(int line) const { return frontend::ReasonText(m_Engine, m_Words, line); }

std::string CSolutionWriter::Explained(const char* lines) const {
  return ExplainedLines(m_Engine, m_Words, lines, kRoundBrackets);
}

nlohmann::json CSolutionWriter::Steps(const char* output) const {
  nlohmann::json steps = nlohmann::json::array();
  const std::vector<std::string> lines = SplitLines(output);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Line i of the output pairs with reason i of the engine, so the output must be that of the
    // engine's latest solve.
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
      // r.number changes meaning with the kind: a rule's number in its table, an iteration, or an
      // error code. Kinds not listed add nothing to the four common fields.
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

SolutionWords CSolutionWriter::AllWords() const {
  // The result points at members, so it must not outlive the writer. Without --explain the reason
  // words are null.
  return SolutionWords{&m_CheckWords, m_Options.explain ? &m_Words : nullptr};
}

nlohmann::json CSolutionWriter::AllSolutionsJson(const SolutionSet& set) const {
  // Indexed by the value of s.found, so the order must match that enumeration, and a new value
  // there needs a name here.
  static constexpr const char* kFound[] = {"steps", "branch", "numerical"};
  nlohmann::json list = nlohmann::json::array();
  for (const ListedSolution& s : set.solutions) {
    nlohmann::json one = {{"re", s.value.re}, {"im", s.value.im}, {"found", kFound[static_cast<int>(s.found)]}};
    one["block"] = s.block > 0 ? nlohmann::json(s.block) : nlohmann::json(nullptr);
    if (s.family) one["period"] = {{"re", s.period.re}, {"im", s.period.im}};
    if (m_Options.explain && s.block >= 2) {
      // Blocks are numbered from 1 and set.blocks starts with the second: block 2 is blocks[0],
      // block 3 is blocks[1]. Block 1 gets no steps here; Write puts the first solve's in the
      // object's own "steps".
      const BranchBlock& block = set.blocks[static_cast<std::size_t>(s.block - 2)];
      nlohmann::json steps = nlohmann::json::array();
      for (std::size_t i = 0; i < block.lines.size(); ++i) {
        // There may be fewer reasons than lines; a line without one gets an empty text and so a
        // null "why". The const reference keeps the temporary string alive for the pass.
        const std::string& why = i < block.reasons.size() ? block.reasons[i] : std::string();
        steps.push_back({{"line", block.lines[i]}, {"why", why.empty() ? nlohmann::json(nullptr) : nlohmann::json({{"text", why}})}});
      }
      one["steps"] = steps;
    }
    list.push_back(one);
  }
  return list;
}

}  // namespace frontend
