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

// The keys of the settings file, each named once for reading and writing.
namespace key {
// The store finds key=" anywhere in the text, so no name here may end in another one: a key called
// LastRecent would also be found by a lookup of Recent.
constexpr char kAlwaysClearSolution[] = "AlwaysClearSolution";
constexpr char kDeactivate[] = "Deactivate";
constexpr char kWinRectLeft[] = "WinRectLeft";
constexpr char kWinRectTop[] = "WinRectTop";
constexpr char kWinRectRight[] = "WinRectRight";
constexpr char kWinRectBottom[] = "WinRectBottom";
constexpr char kWinMax[] = "WinMax";
constexpr char kRecent[] = "Recent";
constexpr char kUseBuildInFont[] = "UseBuildInFont";
constexpr char kUseFontSettings[] = "UseFontSettings";
constexpr char kFontDefName[] = "FontDefName";
constexpr char kFontDefCharset[] = "FontDefCharset";
constexpr char kFontDefHeight[] = "FontDefHeight";
constexpr char kFontDefPitch[] = "FontDefPitch";
constexpr char kLanguageName[] = "LanguageName";
constexpr char kShowReasons[] = "ShowReasons";
constexpr char kAllSolutions[] = "AllSolutions";
}  // namespace key

namespace {

// The value of an integer key, or nothing when the key is missing or empty.
std::optional<std::int32_t> OptionalInt(CIniFile& store, const char* key) {
  // The empty default makes a missing key and an empty value look alike, and both give nothing. A
  // value without digits, such as "abc", still counts as present and converts to 0.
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
  s.AlwaysClearSolution = store.GetBool(key::kAlwaysClearSolution, s.AlwaysClearSolution);
  s.Deactivate = store.GetBool(key::kDeactivate, s.Deactivate);
  s.WinRectLeft = store.GetInt(key::kWinRectLeft, s.WinRectLeft);
  s.WinRectTop = store.GetInt(key::kWinRectTop, s.WinRectTop);
  s.WinRectRight = store.GetInt(key::kWinRectRight, s.WinRectRight);
  s.WinRectBottom = store.GetInt(key::kWinRectBottom, s.WinRectBottom);
  s.WinMax = store.GetBool(key::kWinMax, s.WinMax);

  // GetString leaves the search position behind the first entry and FindNext goes on from there,
  // so no other lookup on this store may come between them. An empty entry ends the loop and hides
  // those after it. The count is not limited here; AddRecentFile cuts a longer list.
  for (std::string entry = store.GetString(key::kRecent, ""); !entry.empty(); entry = store.FindNext(key::kRecent))
    s.Recent.push_back(entry);

  s.UseBuildInFont = store.GetBool(key::kUseBuildInFont, s.UseBuildInFont);
  s.UseFontSettings = store.GetBool(key::kUseFontSettings, s.UseFontSettings);
  std::string face = store.GetString(key::kFontDefName, "");
  // The length counts bytes: 31 are accepted, while 32 leave the name unset, as if the key were
  // missing.
  if (!face.empty() && face.size() <= kMaxFaceName) s.FontDefName = face;
  s.FontDefCharset = OptionalInt(store, key::kFontDefCharset);
  s.FontDefHeight = OptionalInt(store, key::kFontDefHeight);
  s.FontDefPitch = OptionalInt(store, key::kFontDefPitch);

  s.LanguageName = store.GetString(key::kLanguageName, "");
  s.ShowReasons = store.GetBool(key::kShowReasons, s.ShowReasons);
  s.AllSolutions = store.GetBool(key::kAllSolutions, s.AllSolutions);
  return s;
}

bool SaveSettings(const std::string& path, const Settings& settings) {
  // The store starts empty instead of loading the old file, so a key that is not added below is
  // gone from the file after the save.
  CIniFile store;
  store.AddBool(key::kAlwaysClearSolution, settings.AlwaysClearSolution);
  store.AddBool(key::kDeactivate, settings.Deactivate);
  store.AddInt(key::kWinRectLeft, settings.WinRectLeft);
  store.AddInt(key::kWinRectTop, settings.WinRectTop);
  store.AddInt(key::kWinRectRight, settings.WinRectRight);
  store.AddInt(key::kWinRectBottom, settings.WinRectBottom);
  store.AddBool(key::kWinMax, settings.WinMax);
  store.AddString(key::kLanguageName, settings.LanguageName);
  // An empty entry would end the reading loop of LoadSettings early and lose the entries behind
  // it.
  for (const std::string& entry : settings.Recent)
    if (!entry.empty() && entry.find('"') == std::string::npos) store.AddString(key::kRecent, entry);
  // The options of the Edit menu follow the list.
  store.AddBool(key::kShowReasons, settings.ShowReasons);
  store.AddBool(key::kAllSolutions, settings.AllSolutions);
  return store.Save(path);
}

std::string RecentFileEntry(const std::string& path) {
  if (path.empty() || path.find('"') != std::string::npos) return {};
  if (path[0] == '/') return path;
  std::error_code ec;
  std::string folder = std::filesystem::current_path(ec).string();
  if (ec || folder.empty() || folder.find('"') != std::string::npos) return {};
  std::string_view rest = path;
  // In /home/u, ".//./a.txt" becomes "/./a.txt", then "./a.txt", then "a.txt", and the result is
  // /home/u/a.txt. Without the inner loop the extra slash would stop the stripping. A leading
  // "../" stays as it is.
  while (rest.substr(0, 2) == "./") {
    rest.remove_prefix(2);
    while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  }
  // The root folder already ends with a slash.
  if (folder.back() != '/') folder += '/';
  return folder + std::string(rest);
}

void AddRecentFile(std::vector<std::string>& entries, const std::string& path, bool atTop) {
  // Removing the old entry first lets a full list that holds the path keep its other 14. Only the
  // first match goes. The path must not refer to an element of the list, because erasing shifts
  // the elements.
  auto same = std::find(entries.begin(), entries.end(), path);
  if (same != entries.end()) entries.erase(same);
  // Cutting to 14 leaves room for the new entry and also shortens an overlong loaded list: 20
  // entries become 14, then 15.
  if (entries.size() >= kMaxRecentFiles) entries.resize(kMaxRecentFiles - 1);
  if (atTop)
    entries.insert(entries.begin(), path);
  else
    entries.push_back(path);
}

}  // namespace storage
