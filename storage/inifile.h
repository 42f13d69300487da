// SPDX-License-Identifier: MIT
// CIniFile: the key="value" store behind every configuration file, loaded and saved whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace storage {

// The largest configuration file that is read. Settings and records are a few
// KiB, a language file with long texts a few MiB; a file beyond this is taken
// as missing, so that a hostile one cannot claim the memory of the process.
inline constexpr std::size_t kMaxFileBytes = std::size_t{8} << 20;

// A configuration file is a flat run of entries key="value" ended by CR LF.
// The store keeps the whole file as one byte string and finds a key by the
// marker key=" anywhere in it; the value runs to the next double quote. There
// are no sections, comments or escapes, and keys are case-sensitive.
class CIniFile {
 public:
  // Replaces the text with the file's bytes up to the first zero byte. False,
  // text unchanged, when the path names no readable regular file, the file is
  // empty or larger than kMaxFileBytes. Opening never waits (a pipe or a device
  // is refused, not read), and in a folder that other users can write a
  // symbolic link is not followed.
  bool Load(const std::string& path);

  // Replaces the file with the text. The bytes go to a temporary file in the
  // same folder, which is flushed to disk and then renamed over the file, so a
  // failed or interrupted save leaves the old file whole. The new file keeps
  // the old one's permission bits. A symbolic link in a folder that only the
  // user can write is written through: the file it leads to is replaced, the
  // same way, beside itself; in a folder that others can write the link itself
  // is replaced. A file the user may not write, or one that is no regular
  // file, is not replaced. Temporaries that a crashed save left behind for the
  // same file are removed first. False on any failure.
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

// Replaces the file at `path` with `bytes` as CIniFile::Save does (temporary
// beside the file, flushed, renamed; mode kept; the user's own links written
// through; files the user may not write left alone). Every configuration file
// and every file the user saves is written so.
bool ReplaceFileBytes(const std::string& path, const std::string& bytes);

// Removes what saves of the file at `path` that were killed before their
// rename left behind (the user's own temporaries of ended processes), as the
// next save of that file does. For a start-up that will not save soon.
void RemoveStaleSaves(const std::string& path);

// A decimal value as the store converts it: leading white space, an optional
// sign, digits up to the first non-digit (none gives 0), saturated to 32 bits.
// The process's locale plays no part.
std::int32_t ToInt32(const std::string& value);

}  // namespace storage
