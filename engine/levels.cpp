// SPDX-License-Identifier: MIT
// The level array: each piece's priority, 8 per enclosing bracket pair plus its kind.
#include "engine/levels.h"

namespace engine {

bool ComputeLevels(const Piece* s, Piece* levels) { return WalkLevels(s, levels) >= 0; }

int LevelsAndLength(const Piece* s, Piece* levels) { return WalkLevels(s, levels); }

}  // namespace engine
