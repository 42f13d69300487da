// SPDX-License-Identifier: MIT
// Every solution of an equation: the blocks of the other inverses the steps may take, the roots
// the steps cannot reach found numerically, and one list of them all with their periods.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/explain.h"
#include "frontend/reason_lines.h"
#include "frontend/solution_text.h"

namespace frontend {

// How a listed solution was found.
enum class Found : unsigned char {
  kSteps,      // the steps as specified (the first block)
  kBranch,     // the steps with another inverse at an inversion (a further block)
  kNumerical,  // a numerical search of the equation
};

struct ListedSolution {
  Complex value{0.0, 0.0};  // the root to the last bit the arithmetic allows
  Found found = Found::kNumerical;
  int block = 0;            // the block that reaches it (1 is the first), 0 for none
  bool family = false;      // value + k*period is a solution for every integer k
  Complex period{0.0, 0.0};
};

// A value the steps reached that is no solution.
struct RefusedValue {
  Complex value{0.0, 0.0};
  bool squared = false;  // a square root was undone by squaring on the way
  int block = 0;
};

// A further block: its text (CR LF lines, reasons among them when asked for),
// and the engine's lines with the reason of each, for the JSON form.
struct BranchBlock {
  std::string text;
  std::vector<std::string> lines;
  std::vector<std::string> reasons;
};

struct SolutionSet {
  std::vector<BranchBlock> blocks;  // numbered from 2 in this order
  std::vector<ListedSolution> solutions;  // real ones ascending, then complex by real part
  std::vector<RefusedValue> refused;
  // Whether the equation could be searched at all: it passed the syntax
  // check and has x and no other letter. Otherwise there is no list.
  bool checkable = false;
};

// How many solves the other inverses may take at most, and how many further
// blocks are shown.
inline constexpr int kMaxBranchSolves = 32;
inline constexpr int kMaxFurtherBlocks = 12;

// The texts a search writes with.
struct SolutionWords {
  const CheckWords* check = nullptr;          // null: the built-in texts
  const engine::ReasonWords* reasons = nullptr;  // null: no reasons among the lines
  ReasonBrackets brackets = kRoundBrackets;   // what the reasons stand in
};

// Finds every solution of one equation. It solves on the engine that has just
// solved the equation (its branch log is read first) and leaves a plan-free
// engine behind; `first` holds that solve's buffers with CheckSolved done.
class CAllSolutions {
 public:
  CAllSolutions();
  ~CAllSolutions();

  const SolutionSet& Find(CEquationEngine& engine, const char* equation, const SolutionBuffers& first,
                          const SolutionWords& words);

  // The further blocks and the list in the texts given to Find, CR LF lines,
  // as the pane shows them after the first block; nothing for an equation
  // that could not be searched.
  std::string Text() const;

  // What the last Find found.
  const SolutionSet& Solutions() const { return m_Set; }

 private:
  std::unique_ptr<SolutionBuffers> m_Scratch;
  SolutionSet m_Set;
  CheckWords m_Words;
};

// The integer of the periods: an equation that can be searched has no letter
// but x (and those of function names, none of which is k).
inline constexpr char kPeriodLetter = 'k';

// The value of a listed solution as the list writes it: the number, and for a
// family " + " and its period with the letter ("0.523599 + 2*k*pi").
std::string ValueText(const ListedSolution& solution);

}  // namespace frontend
