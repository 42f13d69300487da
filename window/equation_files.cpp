// SPDX-License-Identifier: MIT
// Equation files, result files and the path pieces the file commands need.
#include "window/equation_files.h"

#include <fstream>

#include "engine/format_text.h"
#include "storage/inifile.h"

namespace window {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string FileNamePart(const std::string& path) {
  if (path.empty()) return path;
  const std::size_t last = path.size() - 1;
  for (std::size_t i = last; i > 0; --i) {
    if (IsSeparator(path[i]) && i != last) return path.substr(i + 1);
  }
  return path;
}

std::string ExtensionPart(const std::string& path) {
  for (std::size_t i = path.size(); i-- > 1;) {
    if (path[i] == '.') {
      std::string ext = path.substr(i);
      for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      return ext;
    }
  }
  return std::string();
}

std::string ResultFileBytes(const std::string& paneText) {
  if (paneText.size() <= 2) return std::string();
  return paneText.substr(0, paneText.size() - 2);
}

std::string FormatWithPath(const std::string& format, const std::string& path) {
  const char* argument = path.c_str();
  std::string out(format.size() + path.size() + 1, '\0');
  engine::TextWriter w{out.data(), out.size()};
  engine::FillText(w, format.c_str(), &argument, 1);
  out.resize(w.Finish());
  return out;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  // As the configuration files are: a temporary file beside it, renamed over it
  // once every byte is on the disk, so a failed save leaves the old file whole.
  return storage::ReplaceFileBytes(path, bytes);
}

}  // namespace window
