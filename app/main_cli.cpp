// SPDX-License-Identifier: MIT
// calvora-cli: solves equations given on the command line with the engine.
#include <cstdio>
#include <cstring>

#include "engine/engine.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: calvora-cli EQUATION...\n");
    return 2;
  }
  static char output[engine::kOutputRoom];
  engine::CEquationEngine eng;
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    output[0] = 0;
    if (eng.Solve(argv[i], output, sizeof output) != 0) status = 1;
    std::fputs(output, stdout);
  }
  return status;
}
