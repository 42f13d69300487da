// SPDX-License-Identifier: MIT
// Reading and writing the settings file, and the recent-file list rules.
#include "storage/settings.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "storage/inifile.h"
#include "storage/locations.h"

namespace storage {

namespace {

// The value of an integer key, or nothing when the key is missing or empty.
std::optional<std::int32_t> OptionalInt(CIniFile& store, const char* key) {
  // Missing and empty keys both come back as "", so one test covers them. Text without digits is
  // not empty and converts to 0, which counts as a stored value.
  std::string value = store.GetString(key, "");
  if (value.empty()) return std::nullopt;
  return ToInt32(value);
}

}  // namespace

std::string SettingsPath(const std::string& storageFolder) {
  return storageFolder.empty() ? std::string() : storageFolder + kSettingsName;
}

Settings LoadSettings(const std::string& path) {
  Settings s;
  CIniFile store;
  store.Load(path);  // a failure leaves the store empty: every key its default
  // Each lookup passes the field's own initial value as the default, so the defaults stand only in
  // the Settings struct.
  s.AlwaysClearSolution = store.GetBool("AlwaysClearSolution", s.AlwaysClearSolution);
  s.Deactivate = store.GetBool("Deactivate", s.Deactivate);
  s.WinRectLeft = store.GetInt("WinRectLeft", s.WinRectLeft);
  s.WinRectTop = store.GetInt("WinRectTop", s.WinRectTop);
  s.WinRectRight = store.GetInt("WinRectRight", s.WinRectRight);
  s.WinRectBottom = store.GetInt("WinRectBottom", s.WinRectBottom);
  s.WinMax = store.GetBool("WinMax", s.WinMax);

  // GetString starts at the top and leaves the search position behind the first entry; FindNext
  // goes on from there. Another lookup on this store inside the loop would move that position. An
  // empty value ends the loop.
  for (std::string entry = store.GetString("Recent", ""); !entry.empty(); entry = store.FindNext("Recent"))
    s.Recent.push_back(entry);

  s.UseBuildInFont = store.GetBool("UseBuildInFont", s.UseBuildInFont);
  s.UseFontSettings = store.GetBool("UseFontSettings", s.UseFontSettings);
  std::string face = store.GetString("FontDefName", "");
  // 31 bytes are accepted; at 32 the name stays unset, as if the key were missing.
  if (!face.empty() && face.size() <= kMaxFaceName) s.FontDefName = face;
  s.FontDefCharset = OptionalInt(store, "FontDefCharset");
  s.FontDefHeight = OptionalInt(store, "FontDefHeight");
  s.FontDefPitch = OptionalInt(store, "FontDefPitch");

  s.LanguageName = store.GetString("LanguageName", "");
  return s;
}

bool SaveSettings(const std::string& path, const Settings& settings) {
  CIniFile store;
  store.AddBool("AlwaysClearSolution", settings.AlwaysClearSolution);
  store.AddBool("Deactivate", settings.Deactivate);
  store.AddInt("WinRectLeft", settings.WinRectLeft);
  store.AddInt("WinRectTop", settings.WinRectTop);
  store.AddInt("WinRectRight", settings.WinRectRight);
  store.AddInt("WinRectBottom", settings.WinRectBottom);
  store.AddBool("WinMax", settings.WinMax);
  store.AddString("LanguageName", settings.LanguageName);
  // An empty entry would stop the loop in LoadSettings and hide the entries behind it.
  for (const std::string& entry : settings.Recent)
    if (!entry.empty() && entry.find('"') == std::string::npos) store.AddString("Recent", entry);
  return store.Save(path);
}

std::string RecentFileEntry(const std::string& path) {
  if (path.empty() || path.find('"') != std::string::npos) return {};
  if (path[0] == '/') return path;
  std::error_code ec;
  std::string folder = std::filesystem::current_path(ec).string();
  // The folder becomes part of the entry, so it must pass the same quote test as the path.
  if (ec || folder.empty() || folder.find('"') != std::string::npos) return {};
  std::string_view rest = path;
  // With the current folder /data, ".//./a.txt" loses "./", then "/", then "./" and becomes
  // /data/a.txt. A leading "../" does not match and is kept.
  while (rest.substr(0, 2) == "./") {
    rest.remove_prefix(2);
    while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  }
  // The root folder already ends with a slash.
  if (folder.back() != '/') folder += '/';
  return folder + std::string(rest);
}

void AddRecentFile(std::vector<std::string>& entries, const std::string& path, bool atTop) {
  // Removing the duplicate before the size test means that re-adding a path to a full list of 15
  // costs no other entry.
  auto same = std::find(entries.begin(), entries.end(), path);
  if (same != entries.end()) entries.erase(same);
  // LoadSettings sets no limit, so the list can be longer than 15: 20 entries are cut to 14, and
  // the new one makes 15.
  if (entries.size() >= kMaxRecentFiles) entries.resize(kMaxRecentFiles - 1);
  if (atTop)
    entries.insert(entries.begin(), path);
  else
    entries.push_back(path);
}

}  // namespace storage
