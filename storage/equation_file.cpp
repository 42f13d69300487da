// SPDX-License-Identifier: MIT
// Reading an equation file: the window's Open and the command line's -f share it.
#include "storage/equation_file.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace storage {

bool ReadEquationFileBytes(const std::string& path, std::string* text) {
  // A folder, a pipe or a device is no equation file; a pipe would also block the read.
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // The size can change between the look and the read, so the limit is applied to
  // what is read, never to what the file claims.
  std::string bytes(kMaxEquationFileBytes + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) return false;
  const auto got = static_cast<std::size_t>(in.gcount());
  if (got > kMaxEquationFileBytes) return false;
  bytes.resize(got);
  *text = std::move(bytes);
  return true;
}

bool ReadEquationFile(const std::string& path, std::string* text) {
  std::string bytes;
  if (!ReadEquationFileBytes(path, &bytes)) return false;
  const std::size_t zero = bytes.find('\0');
  if (zero != std::string::npos) bytes.resize(zero);
  *text = std::move(bytes);
  return true;
}

}  // namespace storage
