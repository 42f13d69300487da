// SPDX-License-Identifier: MIT
// calvora-cli: solves equations from the command line, equation files or standard input.
#include <CLI/CLI.hpp>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "calvora_version.h"
#include "engine/engine.h"
#include "engine/explain.h"
#include "engine/rules.h"
#include "frontend/solution_text.h"
#include "engine/verify.h"
#include "storage/engine_texts.h"
#include "storage/equation_file.h"
#include "storage/locations.h"

namespace {

enum ExitStatus { kAllSolved = 0, kSomeFailed = 1, kUsageError = 2 };

// Of an equation, this many bytes are kept once its blanks are gone: the size of
// the largest equation file. Anything longer is far beyond the engine's 255
// characters, so the kept start gets the same answer (error 3) as the whole.
constexpr std::size_t kKeptBytes = storage::kMaxEquationFileBytes;

// Standard output is collected and written in one piece per batch: when a
// terminal shows it, after every equation; otherwise when the input would make
// the program wait, when much has gathered, and at the end.
constexpr std::size_t kFlushBytes = 1 << 20;

struct Options {
  bool raw = false;
  bool json = false;
  bool verify = false;
  bool explain = false;
  bool version = false;
  std::string language;
  std::vector<std::string> files;
  std::vector<std::string> equations;
};

constexpr const char* kFooter = R"(Input:
  Each EQUATION argument is solved in turn, then each equation file given with
  -f (a .vql file holds the equation text and nothing else). With neither, one
  equation per line is read from standard input and blank lines are skipped.
  Blanks, control characters (a zero byte too) and bytes from 128 up are
  removed from an equation before it is solved; the rest goes to the solver
  whole, which answers error 3 for more than 255 characters. Of a longer
  equation the first 65,536 characters are kept and echoed. Put -- in front of
  equations that begin with a minus sign: calvora-cli -- '-x=4'.

Output:
  default   the solution block as the window shows it: Solution of '<equation>',
            then the engine's lines, operators spaced, every line after the
            first starting with "<=> ". When the final value of x, put back
            into the equation at full precision, does not satisfy it, the line
            "Check: x = ... does not satisfy the equation (left - right = ...)."
            follows (or "Check: the equation is not defined at x = ... (...)."),
            and where the steps stop short, a root found numerically:
            "Numerical solution: x = ... (checked)."
  --raw     the engine's output exactly as it was appended (lines end in CR LF).
  --json    one JSON object per line per equation: "equation" (without blanks),
            "code" (the result of the solve), "lines" (the engine's lines) and "x",
            {"re": ..., "im": ...} when the solve ended with x= one number, else
            null. "x" is that number at full double precision; the last of
            "lines" shows it rounded to six significant digits; "verified",
            true or false when that value was checked against the equation,
            null when there was nothing to check; "check", "holds", "fails",
            "undefined" or null; "solutions", each root at full precision with
            "found": "steps" or "numerical". With --verify also "residual";
            with --explain also "steps".
  --explain each line after the first is followed by its reason on a line of
            its own, indented and in brackets: the rule with its table,
            number and readable form, the inversion, the evaluation, the
            special step, the numeric step with its iteration, or the error
            that ended the solve. With --json: "steps", one object per line,
            {"line": the engine's line, "why": null for the first line, else
            {"kind": ..., "text": the reason in words, "tidy": bool,
            "order": bool, and the fields of its kind}}; kinds and fields:
            "rule" (table, number, rule, unknown), "inversion" (operator),
            "evaluation" (operation, operator), "swap", "divisor",
            "function" and "operand" (operator: what was moved, or null),
            "numeric" (iteration), "error" (error).
  --verify  puts the final value of x, at full precision, into the original
            equation, evaluates both sides at full double precision on the
            engine's branches and prints the size of left minus right on one
            extra line, "Residual: ...", and for a numerical solution a second,
            "Residual of the numerical solution: ...".

Language:
  --language NAME prints the engine's messages and the block's heading in the
  language NAME of the language list beside the program; an unknown name keeps
  the built-in English texts.

Exit status:
  0  every equation was solved, by its steps or numerically
  1  a solve reported an error or ended on a value of x that does not satisfy
     its equation (or where it is not defined) and no numerical solution was
     found, an equation file or standard input could not be read, or
     standard output could not be written
  2  usage error (an unknown option, --raw with --json))";

// Standard output through one buffer. A failed write is remembered with its
// errno; nothing is written after it.
class Output {
 public:
  Output() : m_Terminal(isatty(STDOUT_FILENO) == 1) { m_Text.reserve(1 << 16); }

  void Put(const char* text, std::size_t n) { m_Text.append(text, n); }
  void Put(const std::string& text) { m_Text += text; }

  // Appends engine text with each CR LF as a plain line feed, a line at a time.
  void PutLines(const char* text) {
    const char* p = text;
    while (const char* cr = std::strstr(p, "\r\n")) {
      m_Text.append(p, static_cast<std::size_t>(cr - p));
      m_Text += '\n';
      p = cr + 2;
    }
    m_Text.append(p);
  }

  // After each equation: written at once to a terminal, else when much has gathered.
  void EquationDone() {
    if (m_Terminal || m_Text.size() >= kFlushBytes) Flush();
  }

  bool Flush() {
    std::size_t done = 0;
    while (m_Error == 0 && done < m_Text.size()) {
      const ssize_t n = write(STDOUT_FILENO, m_Text.data() + done, m_Text.size() - done);
      if (n > 0) done += static_cast<std::size_t>(n);
      else if (n < 0 && errno == EINTR) continue;
      else m_Error = n < 0 ? errno : EIO;
    }
    m_Text.clear();
    return m_Error == 0;
  }

  bool Failed() const { return m_Error != 0; }
  int Error() const { return m_Error; }

 private:
  std::string m_Text;
  bool m_Terminal;
  int m_Error = 0;
};

// Keeps standard input, output and error open, so that no file the program opens
// takes their numbers. A closed output becomes one that refuses every write, so
// the first write fails as it would have.
void KeepStandardDescriptors() {
  const int modes[3] = {O_RDONLY, O_RDONLY, O_WRONLY};
  for (int fd = 0; fd < 3; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int got = open("/dev/null", modes[fd]);
    if (got >= 0 && got != fd) {
      dup2(got, fd);
      close(got);
    }
  }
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
      std::snprintf(buf, sizeof buf, "Residual: %.6g", std::hypot(r.value.re, r.value.im));
      return buf;
    case engine::ResidualStatus::kSymbolic:
      return "Residual: none (a side does not evaluate to a number)";
    case engine::ResidualStatus::kUndefined:
      return std::string("Residual: none (the equation is not defined at this value: ") +
             frontend::UndefinedText(r.undefined, frontend::CheckWords{}) + ")";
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
  return r.status == engine::ResidualStatus::kEvaluated ? nlohmann::json(std::hypot(r.value.re, r.value.im))
                                                        : nlohmann::json(nullptr);
}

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

// The locale whose language the messages take without --language: LC_ALL,
// else LC_MESSAGES, else LANG, as the window's first start reads them.
std::string MessageLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != 0) return value;
  }
  return std::string();
}

// Why an equation file could not be read, in the system's words where it has some.
std::string FileProblem(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  if (access(path.c_str(), R_OK) != 0) return std::strerror(errno);
  if (static_cast<unsigned long long>(st.st_size) > storage::kMaxEquationFileBytes) return "larger than 64 KiB";
  return "it could not be read";
}

// An equation as the solver gets it: without blanks, at most kKeptBytes long.
class Equation {
 public:
  // Adds bytes of the equation's text; blanks and bytes past the bound are dropped.
  void Add(const char* bytes, std::size_t n) {
    const std::size_t start = m_Text.size();
    if (start >= kKeptBytes) return;
    m_Text.append(bytes, n);
    m_Text.resize(start + frontend::RemoveBlanks(m_Text.data() + start, n));
    if (m_Text.size() > kKeptBytes) m_Text.resize(kKeptBytes);
  }
  const std::string& Text() const { return m_Text; }
  void Clear() { m_Text.clear(); }

  static Equation Of(const std::string& text) {
    Equation e;
    for (std::size_t at = 0; at < text.size() && e.m_Text.size() < kKeptBytes; at += kKeptBytes)
      e.Add(text.data() + at, std::min(kKeptBytes, text.size() - at));
    return e;
  }

 private:
  std::string m_Text;
};

class Solver {
 public:
  Solver(const Options& options, Output& out) : m_Options(options), m_Out(out) {
    m_Engine.SetRecording(options.explain);
  }

  // Installs the texts of a language of the language list in `programFolder`;
  // false when the list has no language of that name (the built-in texts stay).
  bool SelectLanguage(const std::string& programFolder, const std::string& name) {
    storage::CEngineTexts texts([this](int slot, const std::string& text) { m_Engine.SetMessage(slot, text.c_str()); });
    for (const frontend::CheckTextEntry& e : frontend::kCheckTexts) texts.WantText(e.key, e.defaultText);
    for (const engine::ReasonTextEntry& e : engine::kReasonTexts) texts.WantText(e.key, e.defaultText);
    storage::LanguageState state;
    storage::SelectLanguage(texts, programFolder, name, state);
    const bool found = state.m_acLanguageName == name;
    m_SolutionFormat = texts.SolutionFormat();
    for (int i = 0; i < frontend::kCheckTextCount; ++i) {
      m_CheckTexts[static_cast<std::size_t>(i)] = texts.Text(frontend::kCheckTexts[i].key);
      m_CheckWords.text[i] = m_CheckTexts[static_cast<std::size_t>(i)].c_str();
    }
    for (int i = 0; i < engine::kReasonTextCount; ++i) {
      m_ReasonTexts[static_cast<std::size_t>(i)] = texts.Text(engine::kReasonTexts[i].key);
      m_Words.text[i] = m_ReasonTexts[static_cast<std::size_t>(i)].c_str();
    }
    return found;
  }

  // Solves one equation and prints its result; false when Solve reported an error.
  bool Run(const Equation& equation) {
    frontend::SolutionBuffers& b = m_Buffers;
    const char* text = equation.Text().c_str();
    b.output[0] = 0;
    const int code = m_Engine.Solve(text, b.output, sizeof b.output);
    frontend::CheckSolved(m_Engine, text, b, code);
    const engine::CheckVerdict verdict = b.check.verdict;

    engine::Complex x{0.0, 0.0};
    const bool haveValue = code == 0 && m_Engine.FinalValue(x);
    engine::Residual residual;
    if (m_Options.verify && haveValue) residual = engine::EvaluateResidual(m_Check, text, x);
    engine::Residual numericalResidual;
    if (m_Options.verify && b.numerical) numericalResidual = engine::EvaluateResidual(m_Check, text, b.numericalRoot);

    if (m_Options.json) {
      nlohmann::json obj;
      obj["equation"] = equation.Text();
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
      m_Out.Put(obj.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
      m_Out.Put("\n", 1);
    } else if (m_Options.raw) {
      if (m_Options.explain) m_Out.Put(Explained(b.output));
      else m_Out.Put(b.output, std::strlen(b.output));
      if (m_Options.verify) {
        m_Out.Put(ResidualText(residual, haveValue) + "\r\n");
        if (b.numerical) m_Out.Put(NumericalResidualText(numericalResidual) + "\r\n");
      }
    } else {
      frontend::FormatBlock(m_SolutionFormat.c_str(), text, b, m_CheckWords);
      if (m_Options.explain) {
        // The block again with the reasons among its lines: the spaced copy
        // has the engine's lines one for one, so each reason follows its line.
        const std::string lines = Explained(b.formatted);
        std::string block(lines.size() + std::strlen(b.block) + 1024, '\0');
        block.resize(frontend::FormatSolutionBlock(m_SolutionFormat.c_str(), text, lines.c_str(), block.data(),
                                                 block.size()));
        char check[4096];
        frontend::FormatCheckLines(b, m_CheckWords, check, sizeof check);
        block += check;
        m_Out.PutLines(block.c_str());
      } else {
        m_Out.PutLines(b.block);
      }
      if (m_Options.verify) {
        m_Out.Put(ResidualText(residual, haveValue) + "\n");
        if (b.numerical) m_Out.Put(NumericalResidualText(numericalResidual) + "\n");
      }
    }
    m_Out.EquationDone();
    // A numerical solution answers the equation where the steps did not.
    if (b.numerical) return true;
    return code == 0 && verdict != engine::CheckVerdict::kFails && verdict != engine::CheckVerdict::kUndefined;
  }

 private:
  const Options& m_Options;
  Output& m_Out;
  engine::CEquationEngine m_Engine;
  frontend::SolutionBuffers m_Buffers;
  engine::WorkingState m_Check;
  std::string m_SolutionFormat = frontend::kDefaultSolutionFormat;
  std::array<std::string, frontend::kCheckTextCount> m_CheckTexts;
  frontend::CheckWords m_CheckWords;  // the language's check texts, or the defaults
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

// Reads standard input line by line and hands each equation that is not blank to
// `solve`. Holds one read buffer and one kept equation, whatever the length of a
// line. Before it would wait for more input it writes out what is gathered, so a
// program that feeds one line and waits for its answer gets it. False on a read error.
template <typename Solve>
bool ReadStandardInput(Output& out, Solve solve) {
  static char buffer[1 << 16];
  Equation line;
  for (;;) {
    pollfd ready{STDIN_FILENO, POLLIN, 0};
    if (poll(&ready, 1, 0) == 0) out.Flush();
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      std::fprintf(stderr, "calvora-cli: cannot read standard input: %s\n", std::strerror(errno));
      return false;
    }
    if (n == 0) break;
    const char* p = buffer;
    const char* end = buffer + n;
    while (p < end) {
      const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      line.Add(p, static_cast<std::size_t>((nl ? nl : end) - p));
      if (nl == nullptr) break;
      if (!line.Text().empty() && !solve(line)) return true;
      line.Clear();
      p = nl + 1;
    }
  }
  if (!line.Text().empty()) solve(line);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  KeepStandardDescriptors();
  Output out;
  auto finish = [&out](int status) {
    if (!out.Flush()) {
      std::fprintf(stderr, "calvora-cli: cannot write standard output: %s\n", std::strerror(out.Error()));
      return static_cast<int>(kSomeFailed);
    }
    return status;
  };

  Options options;
  CLI::App app{
      "Solves equations in x step by step and prints the way to the value of x.",
      "calvora-cli"};
  app.footer(kFooter);
  // Usage errors name the program first, as other command-line tools do.
  app.failure_message([](const CLI::App* /*app*/, const CLI::Error& e) {
    return std::string("calvora-cli: ") + e.what() + "\nRun 'calvora-cli --help' for more information.\n";
  });
  auto* raw = app.add_flag("--raw", options.raw, "Print the engine's output unformatted");
  auto* json = app.add_flag("--json", options.json, "Print one JSON object per equation");
  raw->excludes(json);
  app.add_flag("--verify", options.verify, "Check the final value of x against the equation");
  app.add_flag("--explain", options.explain, "Give the reason of every line after the first");
  app.add_option("-f,--file", options.files, "Solve the equation held in an equation file (repeatable)")
      ->allow_extra_args(false)
      ->option_text("FILE");
  app.add_option("--language", options.language, "Print messages in a language of the language list")
      ->option_text("NAME");
  app.add_flag("--version", options.version, "Print the version and exit");
  app.add_option("equations", options.equations, "Equations to solve")->type_name("EQUATION");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out.Put(app.help());
    return finish(kAllSolved);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? kAllSolved : kUsageError;
  }
  if (options.version) {
    out.Put(std::string("calvora-cli ") + calvora::kVersion + "\n");
    return finish(kAllSolved);
  }

  // The engine's buffers are large; one solver on the heap serves every equation.
  const auto solver = std::make_unique<Solver>(options, out);
  const std::string programFolder = storage::ProgramFolder(argv[0]);
  if (!options.language.empty()) {
    if (!solver->SelectLanguage(programFolder, options.language))
      std::fprintf(stderr, "calvora-cli: no language '%s' in the language list; the built-in English texts are used\n",
                   options.language.c_str());
  } else if (const std::string language = storage::LanguageForLocale(programFolder, MessageLocale());
             !language.empty()) {
    // As the window's first start does: the language that serves the locale.
    solver->SelectLanguage(programFolder, language);
  }
  int status = kAllSolved;
  // Solves one equation; false once standard output has failed, so nothing more is solved.
  auto solve = [&](const Equation& equation) {
    if (!solver->Run(equation)) status = kSomeFailed;
    return !out.Failed();
  };

  for (const std::string& text : options.equations)
    if (!solve(Equation::Of(text))) return finish(status);
  for (const std::string& path : options.files) {
    std::string text;
    // A zero byte is a control byte like any other, removed as on standard input.
    if (!storage::ReadEquationFileBytes(path, &text)) {
      out.Flush();
      std::fprintf(stderr, "calvora-cli: File '%s' cannot be opened: %s.\n", path.c_str(), FileProblem(path).c_str());
      status = kSomeFailed;
      continue;
    }
    if (!solve(Equation::Of(text))) return finish(status);
  }
  if (options.equations.empty() && options.files.empty() && !ReadStandardInput(out, solve))
    status = kSomeFailed;
  return finish(status);
}
