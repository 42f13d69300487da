// SPDX-License-Identifier: MIT
// calvora-cli: solves equations from the command line, equation files or standard input.
#include <CLI/CLI.hpp>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "cli_batch.h"
#include "calvora_version.h"
#include "frontend/solution_writer.h"
#include "storage/catalogue.h"
#include "storage/equation_file.h"
#include "storage/inifile.h"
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

// Equations per chunk of a batch on several threads: enough that handing a chunk over costs
// little beside solving it, few enough that the chunks in flight stay small.
constexpr std::size_t kChunkEquations = 32;

struct Options {
  bool raw = false;
  bool json = false;
  bool verify = false;
  bool explain = false;
  bool all = false;
  bool version = false;
  std::string plot;
  int jobs = 0;  // 0: as many as the machine has
  std::string language;
  std::vector<std::string> files;
  std::vector<std::string> equations;
};

constexpr const char* kFooter = R"footer(Input:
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
  --all     after the block, a further block for each other inverse the steps
            can take where they undo a square, a power or a periodic function
            ("Solution 2 of '<equation>'", ...), then "All solutions:" and one
            line per solution: "x = ... (steps)", "x = ... (solution N)",
            "x = ... (numerical)"; a periodic family once with its period
            ("x = 0.523599 + 2*k*pi (steps), for every integer k"); a value the
            steps reached that is no solution as such. With --json,
            "solutions" lists them all with "found": "steps", "branch" or
            "numerical", "block", "period" for a family, and with --explain the
            "steps" of a further block; "refused" lists the refused values.
  --plot FILE writes a picture of the first equation to FILE as SVG: the real
            parts of both sides (or of left - right where one side is constant)
            over a range that holds its real solutions, each marked and labelled;
            poles are gaps. The output is as without it.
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
  0  every equation was solved, by its steps or numerically (with --all: has
     at least one solution in its list)
  1  a solve reported an error or ended on a value of x that does not satisfy
     its equation (or where it is not defined) and no numerical solution was
     found, an equation file or standard input could not be read, or
     standard output could not be written
  2  usage error (an unknown option, --raw with --json))footer";

// Standard output through one buffer. A failed write is remembered with its
// errno; nothing is written after it.
class Output {
 public:
  // Room for all that gathers before a flush, reserved at once: only the pages written are
  // touched, and the text is never copied to grow.
  Output() : m_Terminal(isatty(STDOUT_FILENO) == 1) { m_Text.reserve(kFlushBytes + (1 << 16)); }

  void Put(const std::string& text) { m_Text += text; }
  // The text gathered so far, to append to.
  std::string& Text() { return m_Text; }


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

// Reads standard input line by line and hands each equation that is not blank to
// `solve`. Holds one read buffer and one kept equation, whatever the length of a
// line. Before it would wait for more input it writes out what is gathered, so a
// program that feeds one line and waits for its answer gets it. False on a read error.
template <typename Idle, typename Solve>
bool ReadStandardInput(Idle idle, Solve solve) {
  static char buffer[1 << 16];
  Equation line;
  for (;;) {
    pollfd ready{STDIN_FILENO, POLLIN, 0};
    if (poll(&ready, 1, 0) == 0) idle();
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
  app.add_flag("--all", options.all, "List every solution after the steps, each other inverse with its own steps");
  app.add_option("-f,--file", options.files, "Solve the equation held in an equation file (repeatable)")
      ->allow_extra_args(false)
      ->option_text("FILE");
  app.add_option("-j,--jobs", options.jobs, "Solve on N threads (default: as many as the machine has)")
      ->check(CLI::Range(1, 4096))
      ->option_text("N");
  app.add_option("--language", options.language, "Print messages in a language of the language list")
      ->option_text("NAME");
  app.add_option("--plot", options.plot, "Write a picture of the first equation as SVG to FILE")
      ->type_name("FILE");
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

  // The engine's buffers are large; each writer lives on the heap and serves many equations.
  const frontend::WriterOptions forms{options.raw,     options.json, options.verify,
                                      options.explain, options.all,  !options.plot.empty()};
  const std::string programFolder = storage::ProgramFolder(argv[0]);
  // Without --language, the language that serves the locale, as the window's first start does.
  const std::string language =
      !options.language.empty() ? options.language : storage::LanguageForLocale(programFolder, MessageLocale());
  auto build = [&](bool& found) {
    auto writer = std::make_unique<frontend::CSolutionWriter>(forms);
    found = language.empty() || writer->SelectLanguage(programFolder, language);
    return writer;
  };
  bool found = true;
  std::unique_ptr<frontend::CSolutionWriter> solver = build(found);
  if (!options.language.empty() && !found)
    std::fprintf(stderr, "calvora-cli: no language '%s' in the language list; the built-in English texts are used\n",
                 options.language.c_str());

  // A few equations on the command line need no more threads than they are.
  int jobs = options.jobs > 0 ? options.jobs : cli::AvailableCores();
  const std::size_t given = options.equations.size() + options.files.size();
  if (given > 0 && given < static_cast<std::size_t>(jobs)) jobs = static_cast<int>(given);
  // The picture is of the first equation, which one thread writes in order.
  if (!options.plot.empty()) jobs = 1;
  if (jobs > 1) {
    // The first worker takes the writer made above; the others make their own.
    std::mutex spareLock;
    auto makeWriter = [&]() -> std::unique_ptr<frontend::CSolutionWriter> {
      {
        const std::lock_guard<std::mutex> lock(spareLock);
        if (solver) return std::move(solver);
      }
      bool ignored = true;
      return build(ignored);
    };
    // Chunks of equations on `jobs` threads; a terminal gets each answer as it comes.
    cli::CParallelBatch batch(jobs, isatty(STDOUT_FILENO) == 1 ? 1 : kChunkEquations, makeWriter);
    auto add = [&batch](const Equation& equation) { return batch.Add(equation.Text()); };
    bool stopped = false;
    for (const std::string& text : options.equations)
      if (!stopped && !add(Equation::Of(text))) stopped = true;
    for (const std::string& path : options.files) {
      if (stopped) break;
      std::string text;
      if (!storage::ReadEquationFileBytes(path, &text)) {
        batch.AddError("calvora-cli: File '" + path + "' cannot be opened: " + FileProblem(path) + ".\n");
        continue;
      }
      if (!add(Equation::Of(text))) stopped = true;
    }
    bool readFailed = false;
    if (!stopped && options.equations.empty() && options.files.empty())
      readFailed = !ReadStandardInput([&batch] { batch.Submit(); }, add);
    batch.Finish();
    if (batch.WriteError() != 0) {
      std::fprintf(stderr, "calvora-cli: cannot write standard output: %s\n", std::strerror(batch.WriteError()));
      return kSomeFailed;
    }
    return batch.AnyFailed() || readFailed ? kSomeFailed : kAllSolved;
  }

  int status = kAllSolved;
  // Solves one equation; false once standard output has failed, so nothing more is solved.
  bool pictured = options.plot.empty();
  auto solve = [&](const Equation& equation) {
    if (!solver->Write(equation.Text(), out.Text())) status = kSomeFailed;
    if (!pictured) {
      // The first equation's picture; a file that cannot be written says why.
      pictured = true;
      if (solver->Picture().empty()) {
        std::fprintf(stderr, "calvora-cli: no picture of '%s': it has no value of x alone to show\n",
                     equation.Text().c_str());
        status = kSomeFailed;
      } else if (!storage::ReplaceFileBytes(options.plot, solver->Picture())) {
        std::fprintf(stderr, "calvora-cli: File '%s' cannot be written: %s.\n", options.plot.c_str(),
                     std::strerror(errno));
        status = kSomeFailed;
      }
    }
    out.EquationDone();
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
  if (options.equations.empty() && options.files.empty() &&
      !ReadStandardInput([&out] { out.Flush(); }, solve))
    status = kSomeFailed;
  return finish(status);
}
