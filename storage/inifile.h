// SPDX-License-Identifier: MIT
// CIniFile: the key="value" store behind every configuration file, loaded and saved whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace storage {

// A configuration file is a flat run of entries key="value" ended by CR LF.
// The store keeps the whole file as one byte string and finds a key by the
// marker key=" anywhere in it; the value runs to the next double quote. There
// are no sections, comments or escapes, and keys are case-sensitive.
class CIniFile {
 public:
  // Replaces the text with the file's bytes up to the first zero byte. False,
  // text unchanged, when the path names no readable regular file or the file
  // is empty.
  bool Load(const std::string& path);

  // Replaces the file with the text. The bytes go to a temporary file in the
  // same folder, which is flushed to disk and then renamed over the file, so a
  // failed or interrupted save leaves the old file whole. False on any failure.
  bool Save(const std::string& path) const;

  void Clear();

  // Lookups from the start of the text; a missing key or an empty value gives
  // the default. A successful lookup moves the search position behind it.
  std::string GetString(const std::string& key, const std::string& defaultValue);
  std::int32_t GetInt(const std::string& key, std::int32_t defaultValue);
  bool GetBool(const std::string& key, bool defaultValue);

  // The key's value searched from the search position, which is behind the
  // value that any lookup found last; empty when there is no further entry.
  std::string FindNext(const std::string& key);

  void AddString(const std::string& key, const std::string& value);
  void AddInt(const std::string& key, std::int32_t value);
  void AddBool(const std::string& key, bool value);

  const std::string& Text() const { return m_Text; }

 private:
  std::string FindValue(const std::string& key, std::size_t start);

  std::string m_Text;
  std::size_t m_SearchPosition = 0;
};

// Replaces the file at `path` with `bytes`: they go to a temporary file in the
// same folder, which is flushed to disk and then renamed over the file, so a
// failed or interrupted save leaves the old file whole. A file that existed
// keeps its permission bits. False on any failure. Every configuration file
// and every file the user saves is written so.
bool ReplaceFileBytes(const std::string& path, const std::string& bytes);

// A decimal value as the store converts it: leading white space, an optional
// sign, digits up to the first non-digit (none gives 0), saturated to 32 bits.
std::int32_t ToInt32(const std::string& value);

}  // namespace storage
