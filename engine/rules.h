// SPDX-License-Identifier: MIT
// The three rewrite-rule tables: simplification, expansion and completion.
#pragma once

#include "engine/state.h"

namespace engine {

inline constexpr int kSimplificationRules = 189;
inline constexpr int kExpansionRules = 16;
inline constexpr int kCompletionRules = 80;

// Fills the three tables of the working state, each ended by an empty text.
void BuildRuleTables(WorkingState& st);

}  // namespace engine
