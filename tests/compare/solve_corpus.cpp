// SPDX-License-Identifier: MIT
// Solves every line of a file N times on one engine, for counting instructions
// under callgrind: the difference between two values of N is Solve alone.
//
//   solve_corpus FILE N
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FILE N\n", argv[0]);
    return 2;
  }
  std::vector<std::string> equations;
  std::ifstream in(argv[1]);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) equations.push_back(line);
  auto engine = std::make_unique<engine::CEquationEngine>();
  auto output = std::make_unique<char[]>(engine::kOutputRoom);
  long codes = 0;
  for (int r = std::atoi(argv[2]); r > 0; --r) {
    for (const std::string& e : equations) {
      output[0] = 0;
      codes += engine->Solve(e.c_str(), output.get(), engine::kOutputRoom);
    }
  }
  std::printf("%ld\n", codes);  // keeps the solves from being optimised away
  return 0;
}
