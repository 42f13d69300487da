// SPDX-License-Identifier: MIT
// The settings file "Calvora.ini": the window's state between runs, and the recent-file rules.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace storage {

// Every key of the settings file with its default. The font values have no
// default of their own: absent means "keep the base font's value".
struct Settings {
  bool AlwaysClearSolution = true;
  bool Deactivate = false;
  std::int32_t WinRectLeft = 0;
  std::int32_t WinRectTop = 0;
  std::int32_t WinRectRight = 600;
  std::int32_t WinRectBottom = 480;
  bool WinMax = false;
  std::string LanguageName;         // empty: the language list's default
  std::vector<std::string> Recent;  // in file order; not checked for existence
  bool UseBuildInFont = false;
  bool UseFontSettings = true;
  std::optional<std::string> FontDefName;  // at most kMaxFaceName bytes
  std::optional<std::int32_t> FontDefCharset;
  std::optional<std::int32_t> FontDefHeight;
  std::optional<std::int32_t> FontDefPitch;
  bool ShowReasons = false;  // Edit > Show reasons: each step's reason under its line
  bool AllSolutions = false;  // Edit > All solutions: every solution under each block
};

// A face name longer than this is ignored (the font description holds 31
// characters and a terminator).
inline constexpr std::size_t kMaxFaceName = 31;

// The recent-file list holds at most this many entries.
inline constexpr std::size_t kMaxRecentFiles = 15;

// storageFolder (ending with '/') joined with "Calvora.ini"; empty without a
// storage folder, and an empty path reads as defaults and is never saved.
std::string SettingsPath(const std::string& storageFolder);

// The settings stored at `path`; a missing, empty or unreadable file, a
// missing key and an empty value give the defaults above.
Settings LoadSettings(const std::string& path);

// Rewrites the file whole with AlwaysClearSolution, Deactivate, the four
// WinRect values, WinMax, LanguageName, one Recent per entry, ShowReasons and
// AllSolutions, in this order; the font keys are not written, nor a recent entry that is empty or
// holds a double quote. True when the file was replaced.
bool SaveSettings(const std::string& path, const Settings& settings);

// The path as the recent-file list keeps it: a relative path made absolute
// against the current folder ("./" steps dropped), an absolute one unchanged.
// Empty when the settings file cannot carry it: a double quote ends a value
// there, and the rest of the name would read back as keys of its own.
std::string RecentFileEntry(const std::string& path);

// Puts a path into the recent-file list: an entry with exactly the same bytes
// is removed first, a full list loses its last entry, and the path goes to the
// top (atTop) or behind the last entry. Whether the list is switched off and
// whether the file exists are the caller's checks.
void AddRecentFile(std::vector<std::string>& entries, const std::string& path, bool atTop);

}  // namespace storage
