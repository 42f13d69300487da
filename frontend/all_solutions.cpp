// SPDX-License-Identifier: MIT
// Every solution of an equation.
#include "frontend/all_solutions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/branches.h"
#include "engine/verify.h"
#include "frontend/reason_lines.h"

namespace frontend {

namespace {

using engine::BranchKind;
using engine::BranchLog;
using engine::BranchPlan;

double Size(Complex z) { return std::hypot(z.re, z.im); }
Complex Less(Complex a, Complex b) { return {a.re - b.re, a.im - b.im}; }

// Two values are one solution as the search takes them.
bool Same(Complex a, Complex b) { return engine::SameRoot(a, b); }

bool IsReal(Complex z) { return z.im == 0.0; }

// Whether r is base + n*period for an integer n.
bool InFamily(Complex r, Complex base, Complex period) {
  const double d = period.re * period.re + period.im * period.im;
  if (d == 0.0) return false;
  const Complex diff = Less(r, base);
  const Complex q{(diff.re * period.re + diff.im * period.im) / d, (diff.im * period.re - diff.re * period.im) / d};
  const double n = std::round(q.re);
  const double miss = std::hypot(q.re - n, q.im) * std::sqrt(d);
  return miss <= 1e-6 * std::fmax(1.0, Size(r));
}

bool HasSquaring(const BranchLog& log) {
  for (int k = 0; k < log.count; ++k)
    if (log.points[k].kind == BranchKind::kSquare) return true;
  return false;
}

// The last point of a log whose inverses repeat with a period, -1 for none.
int PeriodicPoint(const BranchLog& log) {
  for (int k = log.count - 1; k >= 0; --k) {
    const engine::BranchPeriod p = engine::PeriodOf(log.points[k].kind);
    if (p.re != 0.0 || p.im != 0.0) return k;
  }
  return -1;
}

// Real solutions ascending, then complex ones by real part, then imaginary part.
bool ListedBefore(const ListedSolution& a, const ListedSolution& b) {
  const bool ra = IsReal(a.value);
  const bool rb = IsReal(b.value);
  if (ra != rb) return ra;
  // Conjugates and other values of one real part, within rounding, go by
  // their imaginary parts.
  if (std::fabs(a.value.re - b.value.re) > 1e-9 * std::fmax(1.0, std::fmax(Size(a.value), Size(b.value))))
    return a.value.re < b.value.re;
  return a.value.im < b.value.im;
}

// p/q with 1 <= q <= 12 within a billionth of v, if there is one.
bool SmallFraction(double v, long& p, long& q) {
  for (q = 1; q <= 12; ++q) {
    p = std::lround(v * static_cast<double>(q));
    const double scaled = v * static_cast<double>(q);
    if (p != 0 && std::fabs(scaled - static_cast<double>(p)) <= 1e-9 * std::fabs(scaled)) return true;
  }
  return false;
}

std::string Number(Complex v) {
  char text[2 * engine::kNumberTextRoom + 16];
  FormatValue(v, text, sizeof text);
  return text;
}

// A period with the letter: a multiple of pi as such ("2*k*pi", "k*pi/2",
// "2*k*pi*sqr(-1)"), any other as a number times the letter.
std::string PeriodText(Complex period) {
  constexpr double kPi = 3.14159265358979323846;
  const std::string k(1, kPeriodLetter);
  const bool imaginary = period.re == 0.0;
  const double along = imaginary ? period.im : period.re;
  long p = 0;
  long q = 0;
  if ((imaginary || period.im == 0.0) && SmallFraction(std::fabs(along) / kPi, p, q)) {
    std::string text = (p == 1 ? std::string() : std::to_string(p) + "*") + k + "*pi";
    if (q > 1) text += "/" + std::to_string(q);
    if (imaginary) text += "*sqr(-1)";
    return text;
  }
  const Complex size = along < 0 && (imaginary || period.im == 0.0) ? Complex{-period.re, -period.im} : period;
  std::string number = Number(size);
  if (std::strchr(number.c_str() + 1, '+') != nullptr || std::strchr(number.c_str() + 1, '-') != nullptr)
    number = "(" + number + ")";
  return number + "*" + k;
}

std::string Line(const char* format, const char* a, const char* b = nullptr) {
  const char* args[2] = {a, b};
  char line[2048];
  FillFormat(format, args, b != nullptr ? 2 : 1, line, sizeof line);
  return line;
}

}  // namespace

std::string ValueText(const ListedSolution& solution) {
  std::string text = Number(solution.value);
  if (solution.family) text += " + " + PeriodText(solution.period);
  return text;
}

CAllSolutions::CAllSolutions() = default;
CAllSolutions::~CAllSolutions() = default;

const SolutionSet& CAllSolutions::Find(CEquationEngine& engine, const char* equation, const SolutionBuffers& first,
                                       const SolutionWords& words) {
  m_Set = SolutionSet{};
  SolutionSet& set = m_Set;
  m_Words = words.check != nullptr ? *words.check : CheckWords{};
  const CheckWords& check = m_Words;
  const EquationProgram& program = first.program;
  if (!program.valid || program.symbolic || !program.hasX) return set;
  set.checkable = true;

  // Solves under a plan: the final value and the log, or false. The buffers
  // are made on the first search, so that a program that never lists costs nothing.
  if (m_Scratch == nullptr) m_Scratch = std::make_unique<SolutionBuffers>();
  SolutionBuffers& b = *m_Scratch;
  auto solve = [&](const BranchPlan& plan, Complex& value, BranchLog& log) {
    engine.SetBranchPlan(&plan);
    b.output[0] = 0;
    const int code = engine.Solve(equation, b.output, sizeof b.output);
    engine.SetBranchPlan(nullptr);
    log = engine.Branches();
    return code == 0 && !log.lost && engine.FinalValue(value);
  };

  // The family of a value reached under `plan`: a turn of the period more
  // and less at the last periodic point must give solutions an equal step
  // away on either side.
  auto familyOf = [&](const BranchPlan& plan, const BranchLog& log, Complex root, Complex& period) {
    const int j = PeriodicPoint(log);
    if (j < 0) return false;
    Complex ends[2];
    for (int side = 0; side < 2; ++side) {
      BranchPlan turned = plan;
      for (int k = turned.count; k <= j; ++k) turned.choice[k] = 0, turned.turn[k] = 0;
      turned.count = std::max(turned.count, j + 1);
      turned.turn[j] = static_cast<signed char>(side == 0 ? 1 : -1);
      Complex v{};
      BranchLog turnedLog;
      if (!solve(turned, v, turnedLog)) return false;
      const SolutionCheck c = engine::JudgeValue(program, v);
      if (c.verdict != CheckVerdict::kHolds) return false;
      // A turn that leads back to the same value (a numerical step that finds it from
      // either inverse) shows no period: the difference is rounding, not a step.
      if (Same(c.root, root)) return false;
      ends[side] = c.root;
    }
    period = Less(ends[0], root);
    const Complex other = Less(root, ends[1]);
    return Size(period) > 0.0 && Size(Less(period, other)) <= 1e-6 * std::fmax(1.0, Size(period));
  };
  // A family is written from its member nearest to 0 along its period, when
  // that member holds too (5.75959 + 2*k*pi as -0.523599 + 2*k*pi).
  auto nearestMember = [&](Complex root, Complex period) {
    const double d = period.re * period.re + period.im * period.im;
    const double turns = std::round((root.re * period.re + root.im * period.im) / d);
    if (turns == 0.0) return root;
    const Complex moved{root.re - turns * period.re, root.im - turns * period.im};
    const SolutionCheck c = engine::JudgeValue(program, moved);
    return c.verdict == CheckVerdict::kHolds ? c.root : root;
  };

  // Adds a value the steps reached (with its family), or refuses it.
  auto take = [&](Complex value, bool holds, Complex root, Found found, int block, bool squared,
                  bool family, Complex period) {
    if (holds && family) root = nearestMember(root, period);
    if (!holds) {
      for (const RefusedValue& r : set.refused)
        if (Same(r.value, value)) return;
      set.refused.push_back({value, squared, block});
      return;
    }
    for (ListedSolution& s : set.solutions) {
      if (Same(s.value, root) || (s.family && InFamily(root, s.value, s.period))) {
        if (family && !s.family) {
          s.family = true;
          s.period = period;
        }
        return;
      }
    }
    set.solutions.push_back({root, found, block, family, period});
  };

  // The first block, as the caller solved it.
  const BranchLog firstLog = engine.Branches();
  struct Pending {
    BranchPlan plan;
    int fixed;  // the points the plan decides
  };
  std::vector<Pending> queue;
  auto branchOut = [&](const BranchPlan& plan, int fixed, const BranchLog& log) {
    for (int j = fixed; j < log.count && j < engine::kMaxBranchPoints; ++j) {
      for (int c = 1; c < log.points[j].choices; ++c) {
        Pending next{plan, j + 1};
        for (int k = next.plan.count; k <= j; ++k) next.plan.choice[k] = 0, next.plan.turn[k] = 0;
        next.plan.count = j + 1;
        next.plan.choice[j] = static_cast<unsigned char>(c);
        queue.push_back(next);
      }
    }
  };
  int solves = 0;
  if (first.check.verdict != CheckVerdict::kNothingToCheck) {
    Complex period{};
    const BranchPlan none;
    const bool holds = first.check.verdict == CheckVerdict::kHolds;
    const bool family = holds && familyOf(none, firstLog, first.check.root, period);
    solves += 2;
    take(first.value, holds, first.check.root, Found::kSteps, 1, HasSquaring(firstLog), family, period);
  }
  branchOut(BranchPlan{}, 0, firstLog);

  for (std::size_t next = 0; next < queue.size() && solves < kMaxBranchSolves; ++next) {
    const Pending p = queue[next];
    Complex value{};
    BranchLog log;
    ++solves;
    if (!solve(p.plan, value, log)) continue;
    branchOut(p.plan, p.fixed, log);
    const SolutionCheck c = engine::JudgeValue(program, value);
    const bool holds = c.verdict == CheckVerdict::kHolds;
    bool known = false;
    for (const ListedSolution& s : set.solutions)
      known = known || Same(s.value, holds ? c.root : value) || (s.family && holds && InFamily(c.root, s.value, s.period));
    for (const RefusedValue& r : set.refused) known = known || Same(r.value, value);
    if (known || static_cast<int>(set.blocks.size()) >= kMaxFurtherBlocks) continue;

    // A block of its own, numbered after the first.
    BranchBlock block;
    FormatSolutionText(b.output, b.formatted, sizeof b.formatted, true, true);
    const std::string lines =
        words.reasons != nullptr ? ExplainedLines(engine, *words.reasons, b.formatted, words.brackets)
                                 : std::string(b.formatted);
    const std::string number = std::to_string(set.blocks.size() + 2);
    const char* args[3] = {number.c_str(), equation, lines.c_str()};
    std::string text(lines.size() + std::strlen(equation) + 1024, '\0');
    text.resize(FillFormat(check.Get(CheckText::kNumberedBlock), args, 3, text.data(), text.size()));
    b.check = c;
    b.value = value;
    b.numerical = false;
    char checkLines[4096];
    if (FormatCheckLines(b, check, checkLines, sizeof checkLines) > 0) {
      if (!text.empty() && text.back() != '\n') text += "\r\n";
      text += checkLines;
    }
    block.text = std::move(text);
    block.lines = SplitLines(b.output);
    if (words.reasons != nullptr)
      for (std::size_t i = 0; i < block.lines.size(); ++i)
        block.reasons.push_back(i == 0 ? std::string() : ReasonText(engine, *words.reasons, static_cast<int>(i)));
    set.blocks.push_back(std::move(block));

    const int blockNumber = static_cast<int>(set.blocks.size()) + 1;
    Complex period{};
    const bool family = holds && familyOf(p.plan, log, c.root, period);
    solves += 2;
    take(value, holds, c.root, Found::kBranch, blockNumber, HasSquaring(log), family, period);
  }

  // What the steps cannot reach.
  std::vector<Complex> known;
  for (const ListedSolution& s : set.solutions) known.push_back(s.value);
  Complex roots[engine::kMaxSearchedRoots];
  const int found = engine::SearchSolutions(program, known.data(), static_cast<int>(known.size()), roots,
                                            engine::kMaxSearchedRoots);
  for (int k = 0; k < found; ++k) take(roots[k], true, roots[k], Found::kNumerical, 0, false, false, {});
  std::stable_sort(set.solutions.begin(), set.solutions.end(), ListedBefore);
  return set;
}

std::string CAllSolutions::Text() const {
  const CheckWords& words = m_Words;
  std::string text;
  if (!m_Set.checkable) return text;
  for (const BranchBlock& block : m_Set.blocks) text += block.text;
  text += words.Get(CheckText::kAllSolutions);
  text += "\r\n";
  const std::string letter(1, kPeriodLetter);
  for (const ListedSolution& s : m_Set.solutions) {
    const std::string value = ValueText(s);
    const std::string number = std::to_string(s.block);
    std::string line = s.found == Found::kNumerical ? Line(words.Get(CheckText::kFoundNumerical), value.c_str())
                       : s.block <= 1 ? Line(words.Get(CheckText::kFoundSteps), value.c_str())
                                      : Line(words.Get(CheckText::kFoundBranch), value.c_str(), number.c_str());
    if (s.family) line = Line(words.Get(CheckText::kFamily), line.c_str(), letter.c_str());
    text += line + "\r\n";
  }
  for (const RefusedValue& r : m_Set.refused) {
    const std::string value = Number(r.value);
    text += Line(words.Get(r.squared ? CheckText::kRefusedSquaring : CheckText::kRefused), value.c_str()) + "\r\n";
  }
  if (m_Set.solutions.empty()) text += std::string(words.Get(CheckText::kNoSolution)) + "\r\n";
  return text;
}

}  // namespace frontend
