// SPDX-License-Identifier: MIT
// Equation files, result files and the path pieces the file commands need.
#pragma once

#include <cstddef>
#include <string>

#include "storage/equation_file.h"

namespace window {

// The reader of equation files is storage's, shared with the command line.
using storage::kMaxEquationFileBytes;
using storage::ReadEquationFile;

// The equation field is saved with at most this many characters.
inline constexpr int kMaxSavedEquationChars = 1023;

// The text after the last backslash or slash. The scan never looks at the first
// character and passes over a separator that ends the path; without a separator
// the whole path is the name.
std::string FileNamePart(const std::string& path);

// The text from the last dot to the end, lower-cased; the first character is never
// taken as the dot. Empty when there is none.
std::string ExtensionPart(const std::string& path);

// The bytes a result file holds: the pane's text, whose line breaks are CR LF, without
// its last two bytes (the line break that ends the last line). The line breaks go into
// the file as they stand, one CR LF each.
std::string ResultFileBytes(const std::string& paneText);

// A catalogue message with its "%s" replaced by the path; "%%" stands for one "%".
// Anything else, a second "%s" included, is copied as it stands.
std::string FormatWithPath(const std::string& format, const std::string& path);

// Replaces the file with `bytes`, written as they are (no line-break translation),
// through a temporary file renamed over it; an existing file keeps its permission
// bits. False when it cannot be written or not every byte reached the disk; the
// old file is then unchanged.
bool WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace window
