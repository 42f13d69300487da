// SPDX-License-Identifier: MIT
// What several engine tests read and show alike: the golden trace files, the
// engine's output as lines, and piece strings as readable text.
#pragma once

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/pieces.h"

namespace engine_test {

// One case of a trace file: a line "EQ " + equation, the lines the engine
// prints for it, and a line "CODE " + its result code.
struct Trace {
  int line = 0;  // where the case starts in the file
  std::string equation;
  std::vector<std::string> lines;
  int code = -1;  // -1 when the case has no CODE line
};

// The cases of a trace file of tests/data/golden/, in file order.
inline std::vector<Trace> ReadTraces(const char* name) {
  std::ifstream in(std::string(CALVORA_TEST_DATA) + "/golden/" + name, std::ios::binary);
  std::vector<Trace> traces;
  std::string line;
  int number = 0;
  bool open = false;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("EQ ", 0) == 0) {
      traces.push_back(Trace{number, line.substr(3), {}, -1});
      open = true;
    } else if (open && line.rfind("CODE ", 0) == 0) {
      traces.back().code = std::stoi(line.substr(5));
      open = false;
    } else if (open) {
      traces.back().lines.push_back(line);
    }
  }
  return traces;
}

// The lines of an engine output, each ended by CR LF; a last line without one counts too.
inline std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string_view::npos; start = end + 2)
    lines.emplace_back(text.substr(start, end - start));
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

// A piece string as text: every function code by its name, every number slot
// as `slotText` writes it, everything else as itself.
template <typename SlotText>
std::string ShowPieces(std::string_view pieces, SlotText slotText) {
  std::string out;
  for (const char c : pieces) {
    const auto p = static_cast<engine::Piece>(c);
    if (engine::IsNumberSlot(p)) {
      out += slotText(p);
      continue;
    }
    const char* at = p != 0 && engine::IsFunctionCode(p) ? std::strchr(engine::kFunctionLookup, c) : nullptr;
    if (at != nullptr) out.append(at + 1, 3);
    else out += c;
  }
  return out;
}

// The same with every slot written as \xNN.
inline std::string ShowPieces(std::string_view pieces) {
  return ShowPieces(pieces, [](engine::Piece p) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02x", p);
    return std::string(hex);
  });
}

}  // namespace engine_test
