// SPDX-License-Identifier: MIT
// Where an input error points.
#include "frontend/error_mark.h"

#include <cstring>
#include <string>

namespace frontend {

// Takes the literal text between the leading "%s" and the first "%d" as a key and reads the digits
// after its last occurrence in the output.
int MessageCharacter(const char* format, const char* output) {
  if (format == nullptr || output == nullptr || std::strncmp(format, "%s", 2) != 0) return 0;
  const char* number = std::strstr(format + 2, "%d");
  if (number == nullptr) return 0;
  const std::string before(format + 2, number);
  // An empty key would match at the end of any output.
  if (before.empty() || before.find('%') != std::string::npos) return 0;
  const std::string text(output);
  const std::size_t at = text.rfind(before);
  if (at == std::string::npos) return 0;
  long value = 0;
  std::size_t i = at + before.size();
  // Stops at six digits, at most 999999, so the cast fits.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 100000; ++i) value = value * 10 + (text[i] - '0');
  return i == at + before.size() ? 0 : static_cast<int>(value);
}

}  // namespace frontend
