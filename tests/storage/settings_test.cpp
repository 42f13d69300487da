// SPDX-License-Identifier: MIT
// The settings file: defaults, reading every key, the written order, the recent-file rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "storage/settings.h"
#include "tests/storage/fixture.h"

namespace {

using storage::Settings;

// Checks key="value" text against the Settings structure in both directions. The fixture's Write
// puts raw bytes under a name, LoadSettings turns them into a Settings, and SaveSettings goes the
// other way, with Read fetching the written bytes for an exact comparison. Several tests reuse the
// name Calvora.ini, so within one test each load sees what the latest write or save left there.
// The RecentList cases at the end touch no file: they run AddRecentFile on lists in memory and
// compare the whole result.
class SettingsFile : public storage_test::TempFolder {};

TEST_F(SettingsFile, MissingEmptyOrForeignFilesGiveEveryDefault) {
  Write("empty.ini", "");
  // The explicit length of 12 keeps the zero bytes; built from the literal alone, the string would
  // stop after "W". The result is "WinMax" with two bytes a letter, which must not be taken for
  // the key.
  Write("utf16.ini", std::string("W\0i\0n\0M\0a\0x\0", 12));
  for (const char* name : {"missing.ini", "empty.ini", "utf16.ini"}) {
    Settings s = storage::LoadSettings(PathOf(name));
    EXPECT_TRUE(s.AlwaysClearSolution) << name;
    EXPECT_FALSE(s.Deactivate) << name;
    EXPECT_EQ(s.WinRectLeft, 0) << name;
    EXPECT_EQ(s.WinRectTop, 0) << name;
    EXPECT_EQ(s.WinRectRight, 600) << name;
    EXPECT_EQ(s.WinRectBottom, 480) << name;
    EXPECT_FALSE(s.WinMax) << name;
    EXPECT_EQ(s.LanguageName, "") << name;
    EXPECT_TRUE(s.Recent.empty()) << name;
    EXPECT_FALSE(s.UseBuildInFont) << name;
    EXPECT_TRUE(s.UseFontSettings) << name;
    // FontDefName is an optional, so this asks whether a value is present, not whether it is
    // blank.
    EXPECT_FALSE(s.FontDefName || s.FontDefCharset || s.FontDefHeight || s.FontDefPitch) << name;
  }
  // The file name is appended to a folder that already ends in a slash.
  EXPECT_EQ(storage::SettingsPath("/home/u/.config/Ostrelle/Calvora/"), "/home/u/.config/Ostrelle/Calvora/Calvora.ini");
}

TEST_F(SettingsFile, EveryKeyIsRead) {
  // Recent is the one key that repeats: each line adds an entry, and the order of the lines is the
  // order of the list. Negative numbers are covered by the window position and the font height.
  Write("Calvora.ini",
        "AlwaysClearSolution=\"0\"\r\nDeactivate=\"1\"\r\nWinRectLeft=\"-1200\"\r\nWinRectTop=\"30\"\r\n"
        "WinRectRight=\"900\"\r\nWinRectBottom=\"700\"\r\nWinMax=\"1\"\r\nLanguageName=\"Deutsch\"\r\n"
        "Recent=\"/a/one.vql\"\r\nRecent=\"/b/two.vql\"\r\nRecent=\"/c/three.vql\"\r\n"
        "UseBuildInFont=\"1\"\r\nUseFontSettings=\"0\"\r\nFontDefName=\"DejaVu Sans\"\r\n"
        "FontDefCharset=\"0\"\r\nFontDefHeight=\"-13\"\r\nFontDefPitch=\"34\"\r\n");
  Settings s = storage::LoadSettings(PathOf("Calvora.ini"));
  EXPECT_FALSE(s.AlwaysClearSolution);
  EXPECT_TRUE(s.Deactivate);
  EXPECT_EQ(s.WinRectLeft, -1200);
  EXPECT_EQ(s.WinRectTop, 30);
  EXPECT_EQ(s.WinRectRight, 900);
  EXPECT_EQ(s.WinRectBottom, 700);
  EXPECT_TRUE(s.WinMax);
  EXPECT_EQ(s.LanguageName, "Deutsch");
  EXPECT_EQ(s.Recent, (std::vector<std::string>{"/a/one.vql", "/b/two.vql", "/c/three.vql"}));
  EXPECT_TRUE(s.UseBuildInFont);
  EXPECT_FALSE(s.UseFontSettings);
  EXPECT_EQ(s.FontDefName, "DejaVu Sans");
  EXPECT_EQ(s.FontDefCharset, 0);
  EXPECT_EQ(s.FontDefHeight, -13);
  EXPECT_EQ(s.FontDefPitch, 34);
}

TEST_F(SettingsFile, WrongKindsReadAsZeroAndOverlongFaceNamesAreIgnored) {
  // A value of the wrong kind does not fall back to the default: "yes" turns AlwaysClearSolution
  // off although it defaults to on, and "wide" gives 0, not 600.
  Write("Calvora.ini",
        "AlwaysClearSolution=\"yes\"\r\nWinRectRight=\"wide\"\r\nWinMax=\"\"\r\nFontDefHeight=\"big\"\r\n"
        "FontDefName=\"" + std::string(32, 'F') + "\"\r\n");
  Settings s = storage::LoadSettings(PathOf("Calvora.ini"));
  EXPECT_FALSE(s.AlwaysClearSolution);
  EXPECT_EQ(s.WinRectRight, 0);
  EXPECT_FALSE(s.WinMax);  // empty: the default
  EXPECT_EQ(s.FontDefHeight, 0);
  EXPECT_FALSE(s.FontDefName);

  // 31 characters is the longest face name accepted, one fewer than the name ignored above. The
  // line also has no CR LF, so a value at the very end of the file must still be read.
  Write("Calvora.ini", "FontDefName=\"" + std::string(31, 'F') + "\"");
  EXPECT_EQ(storage::LoadSettings(PathOf("Calvora.ini")).FontDefName, std::string(31, 'F'));
}

TEST_F(SettingsFile, SaveWritesTheKeysInTheirOrderAndNothingElse) {
  // Both lines must be gone after the save, which shows that the file is replaced and not merged
  // with its old content.
  Write("Calvora.ini", "Extra=\"1\"\r\nFontDefName=\"Serif\"\r\n");
  Settings s;
  s.AlwaysClearSolution = false;
  s.Deactivate = true;
  s.WinRectLeft = -5;
  s.WinRectTop = 10;
  s.WinRectRight = 610;
  s.WinRectBottom = 490;
  s.WinMax = true;
  s.LanguageName = "Deutsch";
  s.AllSolutions = true;
  s.Recent = {"/x/a.vql", "/y/b.vql"};
  // Set on purpose although it is not expected in the output: the font keys are read but not
  // written.
  s.FontDefName = "Serif";
  s.ShowReasons = true;
  ASSERT_TRUE(storage::SaveSettings(PathOf("Calvora.ini"), s));
  EXPECT_TRUE(storage::LoadSettings(PathOf("Calvora.ini")).ShowReasons);
  // A comparison of the whole text catches a changed order, a stray key or a bare LF, which
  // loading the file back would not show.
  EXPECT_EQ(Read("Calvora.ini"),
            "AlwaysClearSolution=\"0\"\r\nDeactivate=\"1\"\r\nWinRectLeft=\"-5\"\r\nWinRectTop=\"10\"\r\n"
            "WinRectRight=\"610\"\r\nWinRectBottom=\"490\"\r\nWinMax=\"1\"\r\nLanguageName=\"Deutsch\"\r\n"
            "Recent=\"/x/a.vql\"\r\nRecent=\"/y/b.vql\"\r\nShowReasons=\"1\"\r\nAllSolutions=\"1\"\r\n");
  EXPECT_TRUE(storage::LoadSettings(PathOf("Calvora.ini")).AllSolutions);

  // The defaults written and read back are the defaults; an empty language
  // name is written as an empty value.
  ASSERT_TRUE(storage::SaveSettings(PathOf("Calvora.ini"), Settings{}));
  // An empty recent list writes no Recent line at all, unlike the empty language name.
  EXPECT_EQ(Read("Calvora.ini"),
            "AlwaysClearSolution=\"1\"\r\nDeactivate=\"0\"\r\nWinRectLeft=\"0\"\r\nWinRectTop=\"0\"\r\n"
            "WinRectRight=\"600\"\r\nWinRectBottom=\"480\"\r\nWinMax=\"0\"\r\nLanguageName=\"\"\r\n"
            "ShowReasons=\"0\"\r\nAllSolutions=\"0\"\r\n");
  Settings back = storage::LoadSettings(PathOf("Calvora.ini"));
  EXPECT_TRUE(back.AlwaysClearSolution);
  EXPECT_EQ(back.WinRectRight, 600);
  EXPECT_EQ(back.LanguageName, "");
  EXPECT_FALSE(back.ShowReasons);

  // The folder does not exist; the save reports failure and does not create it.
  EXPECT_FALSE(storage::SaveSettings(PathOf("no/folder/Calvora.ini"), s));
}

// Paths the settings file cannot carry stay out of the list, and a relative
// path is kept as the full path it names now.
TEST_F(SettingsFile, RecentEntriesAreFullPathsWithoutQuotes) {
  // The expected entries are built from the working directory, because relative paths are resolved
  // against it.
  const std::string here = std::filesystem::current_path().string();
  struct Case {
    const char* name;
    std::string path;
    std::string entry;  // "" when the path is not stored
  };
  // The first case must stay first, since its path is used again below. Only relative paths are
  // tidied: the "/./" inside the absolute path is kept.
  const Case cases[] = {
      {"a quote would end the value and add keys", "/home/u/q\"FontDefName=\"Z003\"x.vql", ""},
      {"a relative path is made absolute", "eq.vql", here + "/eq.vql"},
      {"a leading ./ is dropped", ".//sub/eq.vql", here + "/sub/eq.vql"},
      {"an absolute path stays as it is", "/home/u/./a b.vql", "/home/u/./a b.vql"},
      {"an empty path", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(storage::RecentFileEntry(c.path), c.entry) << c.name;

  // Even an entry that reaches the save unchecked is not written.
  Settings s;
  // The bad path stands between two good ones to show that skipping it does not lose the entry
  // after it.
  s.Recent = {"/home/u/one.vql", cases[0].path, "/home/u/two.vql"};
  ASSERT_TRUE(storage::SaveSettings(PathOf("Calvora.ini"), s));
  const Settings back = storage::LoadSettings(PathOf("Calvora.ini"));
  EXPECT_EQ(back.Recent, (std::vector<std::string>{"/home/u/one.vql", "/home/u/two.vql"}));
  // Written as it is, the path's first quote would close the Recent value and the rest would be
  // read as FontDefName="Z003".
  EXPECT_FALSE(back.FontDefName.has_value());
}

// One call of AddRecentFile with the list before and after it. The name becomes part of the test's
// name, so GoogleTest needs it to be unique and made of letters and digits.
struct RecentCase {
  const char* name;
  std::vector<std::string> before;
  std::string path;
  bool atTop;
  std::vector<std::string> after;
};

// Both ends are included: Numbered(1, 15) gives 15 entries, "/f1.vql" to "/f15.vql".
std::vector<std::string> Numbered(int from, int to) {
  std::vector<std::string> v;
  for (int i = from; i <= to; ++i) v.push_back("/f" + std::to_string(i) + ".vql");
  return v;
}

// Works on its own copy of the list. The position may equal the size, which appends: position 14
// in a list of 14 puts the path last. A larger one is out of range.
std::vector<std::string> With(std::vector<std::string> v, std::size_t at, const std::string& path) {
  v.insert(v.begin() + static_cast<std::ptrdiff_t>(at), path);
  return v;
}

class RecentList : public ::testing::TestWithParam<RecentCase> {};

TEST_P(RecentList, DedupesCapsAndOrders) {
  // A copy, because AddRecentFile changes the list in place and the parameter is const.
  std::vector<std::string> entries = GetParam().before;
  storage::AddRecentFile(entries, GetParam().path, GetParam().atTop);
  EXPECT_EQ(entries, GetParam().after);
}

// The full-list cases fix the limit at 15. A new path at the top pushes out "/f15.vql"; a new path
// appended takes that entry's place instead of being refused. Reusing "/f15.vql" keeps all 15, so
// the old occurrence has to go before the limit is applied.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecentList,
    ::testing::Values(
        RecentCase{"IntoEmpty", {}, "/a.vql", true, {"/a.vql"}},
        RecentCase{"NewestFirst", {"/a.vql", "/b.vql"}, "/c.vql", true, {"/c.vql", "/a.vql", "/b.vql"}},
        RecentCase{"AppendKeepsStoredOrder", {"/a.vql"}, "/b.vql", false, {"/a.vql", "/b.vql"}},
        RecentCase{"ReusedEntryMovesToTheTop", {"/a.vql", "/b.vql", "/c.vql"}, "/c.vql", true,
                   {"/c.vql", "/a.vql", "/b.vql"}},
        RecentCase{"OnlyExactBytesAreTheSame", {"/A.vql"}, "/a.vql", true, {"/a.vql", "/A.vql"}},
        RecentCase{"FullListDropsItsLast", Numbered(1, 15), "/new.vql", true, With(Numbered(1, 14), 0, "/new.vql")},
        RecentCase{"FullListAppendReplacesItsLast", Numbered(1, 15), "/new.vql", false,
                   With(Numbered(1, 14), 14, "/new.vql")},
        RecentCase{"FullListReuseDropsNothing", Numbered(1, 15), "/f15.vql", true,
                   With(Numbered(1, 14), 0, "/f15.vql")}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
