// SPDX-License-Identifier: MIT
// calvora-cli: solves equations from the command line, equation files or standard input.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/solution_text.h"
#include "engine/verify.h"
#include "storage/engine_texts.h"
#include "storage/locations.h"

namespace {

enum ExitStatus { kAllSolved = 0, kSomeFailed = 1, kUsageError = 2 };

struct Options {
  bool raw = false;
  bool json = false;
  bool verify = false;
  std::string language;
  std::vector<std::string> files;
  std::vector<std::string> equations;
};

constexpr const char* kFooter = R"(Input:
  Each EQUATION argument is solved in turn, then each equation file given with
  -f (a .vql file holds the equation text and nothing else). With neither, one
  equation per line is read from standard input and blank lines are skipped.
  Blanks, control characters and bytes from 128 up are removed from an equation
  before it is solved; at most 499 characters of it are read. Put -- in front of
  equations that begin with a minus sign: calvora-cli -- '-x=4'.

Output:
  default   the solution block as the window shows it: Solution of '<equation>',
            then the engine's lines, operators spaced, every line after the
            first starting with "<=> ".
  --raw     the engine's output exactly as it was appended (lines end in CR LF).
  --json    one JSON object per line per equation: "equation" (without blanks),
            "code" (the result of the solve), "lines" (the engine's lines) and "x",
            {"re": ..., "im": ...} when the last line is x= followed by one number,
            else null; with --verify also "residual".
  --verify  puts the final value of x into the original equation, evaluates both
            sides with the engine's complex arithmetic and prints the size of
            left minus right on one extra line, "Residual: ...". The value used
            is the one printed, rounded to six significant digits.

Language:
  --language NAME prints the engine's messages and the block's heading in the
  language NAME of the language list beside the program; an unknown name keeps
  the built-in English texts.

Exit status:
  0  every solve returned 0
  1  a solve reported an error, or an equation file could not be read
  2  usage error (an unknown option, --raw with --json, a FILE that does not exist))";

// Writes engine text to stdout, each CR LF as a plain line feed.
void WriteLines(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
}

std::vector<std::string> SplitLines(const char* output) {
  std::vector<std::string> lines;
  std::string line;
  for (const char* p = output; *p; ++p) {
    if (p[0] == '\r' && p[1] == '\n') {
      lines.push_back(line);
      line.clear();
      ++p;
    } else {
      line += *p;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string ResidualText(const engine::Residual& r, bool haveValue) {
  if (!haveValue) return "Residual: none (the last line is not x = one number)";
  char buf[64];
  switch (r.status) {
    case engine::ResidualStatus::kEvaluated:
      std::snprintf(buf, sizeof buf, "Residual: %.6g",
                    std::hypot(r.value.re, r.value.im));
      return buf;
    case engine::ResidualStatus::kSymbolic:
      return "Residual: none (a side does not evaluate to a number)";
    case engine::ResidualStatus::kUndefined:
      return "Residual: none (the equation is undefined at this value)";
    case engine::ResidualStatus::kNotChecked:
      break;
  }
  return "Residual: none (not an equation)";
}

class Solver {
 public:
  explicit Solver(const Options& options) : m_Options(options) {}

  // Installs the texts of a language of the language list in `programFolder`.
  void SelectLanguage(const std::string& programFolder, const std::string& name) {
    storage::CEngineTexts texts([this](int slot, const std::string& text) { m_Engine.SetMessage(slot, text.c_str()); });
    storage::LanguageState state;
    storage::SelectLanguage(texts, programFolder, name, state);
    m_SolutionFormat = texts.SolutionFormat();
  }

  // Solves one equation text and prints its result; false when Solve reported an error.
  bool Run(const std::string& field) {
    engine::SolutionBuffers& b = m_Buffers;
    const std::size_t n = field.size() < engine::kEquationRoom - 1 ? field.size() : engine::kEquationRoom - 1;
    field.copy(b.equation, n);
    b.equation[n] = 0;
    engine::RemoveBlanks(b.equation);
    b.output[0] = 0;
    const int code = m_Engine.Solve(b.equation, b.output, sizeof b.output);

    engine::Complex x{0.0, 0.0};
    const bool haveValue = engine::FinalValue(b.output, x);
    engine::Residual residual{engine::ResidualStatus::kNotChecked, {0.0, 0.0}};
    if (m_Options.verify && haveValue) residual = engine::EvaluateResidual(m_Check, b.equation, x);

    if (m_Options.json) {
      nlohmann::json obj;
      obj["equation"] = b.equation;
      obj["code"] = code;
      obj["lines"] = SplitLines(b.output);
      obj["x"] = haveValue ? nlohmann::json{{"re", x.re}, {"im", x.im}} : nlohmann::json(nullptr);
      if (m_Options.verify) {
        obj["residual"] = residual.status == engine::ResidualStatus::kEvaluated
                              ? nlohmann::json(std::hypot(residual.value.re, residual.value.im))
                              : nlohmann::json(nullptr);
      }
      const std::string text = obj.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
      std::fwrite(text.data(), 1, text.size(), stdout);
    } else {
      if (m_Options.raw) {
        std::fputs(b.output, stdout);
      } else {
        engine::FormatSolutionText(b.output, b.formatted, sizeof b.formatted, true, true);
        engine::FormatSolutionBlock(m_SolutionFormat.c_str(), b.equation, b.formatted, b.output,
                                    sizeof b.output);
        WriteLines(b.output);
      }
      if (m_Options.verify) std::printf("%s\n", ResidualText(residual, haveValue).c_str());
    }
    return code == 0;
  }

 private:
  const Options& m_Options;
  engine::CEquationEngine m_Engine;
  engine::SolutionBuffers m_Buffers;
  engine::WorkingState m_Check;
  std::string m_SolutionFormat = engine::kDefaultSolutionFormat;
};

// A line that holds nothing once its blanks are gone is skipped.
bool IsBlank(const std::string& line) {
  for (const char c : line)
    if (static_cast<signed char>(c) > 32) return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  CLI::App app{
      "Solves equations in x step by step and prints the way to the value of x.",
      "calvora-cli"};
  app.footer(kFooter);
  auto* raw = app.add_flag("--raw", options.raw, "Print the engine's output unformatted");
  auto* json = app.add_flag("--json", options.json, "Print one JSON object per equation");
  raw->excludes(json);
  app.add_flag("--verify", options.verify, "Check the final value of x against the equation");
  app.add_option("-f,--file", options.files, "Solve the equation held in an equation file (repeatable)")
      ->check(CLI::ExistingFile)
      ->allow_extra_args(false)
      ->option_text("FILE");
  app.add_option("--language", options.language, "Print messages in a language of the language list")
      ->option_text("NAME");
  app.add_option("equations", options.equations, "Equations to solve")->type_name("EQUATION");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? kAllSolved : kUsageError;
  }

  // The engine's buffers are large; one solver on the heap serves every equation.
  const auto solver = std::make_unique<Solver>(options);
  if (!options.language.empty()) solver->SelectLanguage(storage::ProgramFolder(argv[0]), options.language);
  int status = kAllSolved;
  auto solve = [&](const std::string& text) {
    if (!solver->Run(text)) status = kSomeFailed;
  };

  for (const std::string& equation : options.equations) solve(equation);
  for (const std::string& path : options.files) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "calvora-cli: File '%s' cannot be opened.\n", path.c_str());
      status = kSomeFailed;
      continue;
    }
    solve(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
  }
  if (options.equations.empty() && options.files.empty()) {
    std::string line;
    while (std::getline(std::cin, line)) {
      if (!IsBlank(line)) solve(line);
    }
  }
  std::fflush(stdout);
  return status;
}
