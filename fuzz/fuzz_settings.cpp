// SPDX-License-Identifier: MIT
// Any bytes as the settings file: the record that LoadSettings reads must hold
// only values the file format can carry, the recent-file rules must keep the
// list within its bounds, and a record saved and read again must come back
// unchanged wherever its strings cannot be mistaken for markers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/scratch_file.h"
#include "storage/settings.h"

namespace {

using fuzzing::Fail;

void CheckString(const std::string& s) {
  if (s.find('"') != std::string::npos || s.find('\0') != std::string::npos)
    Fail("a value can hold neither a quote nor a zero byte");
}

// A value that holds an equals sign can end in a key's marker (a language
// name ending in "Recent=" reads back as an empty Recent entry, a recent path
// ending in "FontDefName=" as a face name), so those records are not expected
// to survive a round trip.
bool Plain(const storage::Settings& s) {
  if (s.LanguageName.find('=') != std::string::npos) return false;
  for (const std::string& r : s.Recent)
    if (r.find('=') != std::string::npos) return false;
  return true;
}

bool SameWritten(const storage::Settings& a, const storage::Settings& b) {
  return a.AlwaysClearSolution == b.AlwaysClearSolution && a.Deactivate == b.Deactivate &&
         a.WinRectLeft == b.WinRectLeft && a.WinRectTop == b.WinRectTop &&
         a.WinRectRight == b.WinRectRight && a.WinRectBottom == b.WinRectBottom && a.WinMax == b.WinMax &&
         a.LanguageName == b.LanguageName && a.Recent == b.Recent;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzzing::WriteScratch("Calvora.ini", data, size);
  const storage::Settings s = storage::LoadSettings(path);

  CheckString(s.LanguageName);
  for (const std::string& r : s.Recent) {
    if (r.empty()) Fail("an empty Recent value ends the list");
    CheckString(r);
  }
  if (s.FontDefName) {
    if (s.FontDefName->empty() || s.FontDefName->size() > storage::kMaxFaceName)
      Fail("a face name must fit the font description");
    CheckString(*s.FontDefName);
  }

  // The window feeds the stored list through the recent-file rules.
  std::vector<std::string> list;
  for (const std::string& r : s.Recent) {
    storage::AddRecentFile(list, r, false);
    if (list.size() > storage::kMaxRecentFiles || list.back() != r) Fail("AddRecentFile broke the list");
  }
  for (std::size_t a = 0; a < list.size(); ++a)
    for (std::size_t b = a + 1; b < list.size(); ++b)
      if (list[a] == list[b]) Fail("the recent-file list holds a path twice");

  // Saved over the file it came from and read again.
  if (!storage::SaveSettings(path, s)) Fail("SaveSettings failed in the scratch folder");
  const storage::Settings again = storage::LoadSettings(path);
  if (!Plain(s)) return 0;
  if (!SameWritten(s, again)) Fail("a saved record must read back unchanged");
  // The font keys are not written, so they come back as their defaults.
  if (again.FontDefName || again.FontDefCharset || again.FontDefHeight || again.FontDefPitch ||
      again.UseBuildInFont || !again.UseFontSettings)
    Fail("a saved file must hold no font keys");
  return 0;
}
