// SPDX-License-Identifier: MIT
// Reading an equation file: the window's Open and the command line's -f share it.
#pragma once

#include <cstddef>
#include <string>

namespace storage {

// A real equation file holds one equation of a few hundred bytes. Anything larger is
// refused as unreadable, so that a huge or binary file chosen by mistake cannot stall
// the reader while it is read whole.
inline constexpr std::size_t kMaxEquationFileBytes = 64 * 1024;

// Reads an equation file's bytes into `text`. False, with `text` untouched, when the
// path is not a regular file, cannot be opened or holds more than
// kMaxEquationFileBytes. The text ends at the first zero byte, as a terminated string would.
bool ReadEquationFile(const std::string& path, std::string* text);

// The same, with every byte of the file, zero bytes among them: for a reader that
// removes control bytes itself, as the command line does with standard input.
bool ReadEquationFileBytes(const std::string& path, std::string* text);

}  // namespace storage
