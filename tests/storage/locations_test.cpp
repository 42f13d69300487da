// SPDX-License-Identifier: MIT
// Program folder, storage folder and redirection file, the installation record.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "storage/inifile.h"
#include "storage/locations.h"
#include "tests/storage/fixture.h"

namespace {

namespace fs = std::filesystem;

// Checks where the program looks for its data and keeps its settings, using real folders built
// below a temporary one. Most functions get their folders as arguments; the environment tests swap
// variables through ScopedEnv, which restores them at the end of the scope. The last tests run
// ResolveStorage whole: it picks the storage folder, writes the installation record only when no
// redirection applies, and clears temporaries of ended processes. Returned folders are expected to
// end in a slash, so a file name can be appended directly.
class Locations : public storage_test::TempFolder {
 protected:
  void MakeFolder(const std::string& name) const { fs::create_directories(PathOf(name)); }
};

// Sets an environment variable for one scope and restores it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : m_Name(name) {
    // Copied at once, because the text behind getenv's pointer may be gone after the variable is
    // changed below.
    if (const char* old = std::getenv(name)) m_Old = old;
    if (value != nullptr)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  // When two of these hold the same variable in one scope, they are destroyed in reverse order:
  // the later one puts back the value of the earlier, then the earlier one the original.
  ~ScopedEnv() {
    if (m_Old)
      ::setenv(m_Name, m_Old->c_str(), 1);
    else
      ::unsetenv(m_Name);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object, as the string literals used
  // here do. The value may be a temporary, since setenv copies it.
  const char* m_Name;
  std::optional<std::string> m_Old;
};

std::tm LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so October 2015 is stored as 115 and 9.
  // Weekday, day of the year and summer time stay 0, so the result serves only for printing date
  // and clock time.
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

TEST_F(Locations, ExistenceTestsTellFilesFromFolders) {
  Write("file.txt", "x");
  MakeFolder("dir");
  EXPECT_TRUE(storage::FileExists(PathOf("file.txt")));
  EXPECT_FALSE(storage::FolderExists(PathOf("file.txt")));
  EXPECT_TRUE(storage::FolderExists(PathOf("dir")));
  EXPECT_TRUE(storage::FolderExists(PathOf("dir/")));
  EXPECT_FALSE(storage::FileExists(PathOf("dir")));
  for (const std::string& none : {PathOf("missing"), std::string()}) {
    EXPECT_FALSE(storage::FileExists(none)) << none;
    EXPECT_FALSE(storage::FolderExists(none)) << none;
  }
}

TEST_F(Locations, TheExecutableFolderIsWhereTheRunningProgramIs) {
  // Whatever the first argument says, the running file is asked for.
  std::string folder = storage::ExecutableFolder("calvora-by-bare-name");
  // back() on an empty string is undefined, so the test must stop here if no folder was found.
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  // Ties the test to the name of its own program: built under another name than storage_tests, it
  // fails here.
  EXPECT_TRUE(storage::FileExists(folder + "storage_tests")) << folder;
}

TEST_F(Locations, DataFolderIsBesideTheProgramOrInTheInstalledShareFolder) {
  MakeFolder("build/bin");
  Write("build/bin/Languages.ini", "DefautltLanguage=\"English\"");
  MakeFolder("build/share/calvora");  // ignored: the list beside the program wins
  EXPECT_EQ(storage::DataFolderOf(PathOf("build/bin/")), PathOf("build/bin/"));

  MakeFolder("usr/bin");
  MakeFolder("usr/share/calvora");
  // There is no Languages.ini in usr/bin, so share/calvora one level up is chosen. The path is
  // compared as text, so it may not come back as usr/bin/../share/calvora/.
  EXPECT_EQ(storage::DataFolderOf(PathOf("usr/bin/")), PathOf("usr/share/calvora/"));

  MakeFolder("bare/bin");
  EXPECT_EQ(storage::DataFolderOf(PathOf("bare/bin/")), PathOf("bare/bin/"));
}

struct RedirectCase {
  const char* name;
  std::optional<std::string> savePath;  // content of "SavePath.ini", none when missing
  std::string storage;                  // expected, relative to the temp folder
  bool redirected;
};

class Redirection : public Locations, public ::testing::WithParamInterface<RedirectCase> {};

TEST_P(Redirection, ChoosesTheStorageFolder) {
  const RedirectCase& c = GetParam();
  MakeFolder("prog/mine");
  MakeFolder("other");
  Write("prog/afile", "x");
  if (c.savePath) {
    // The loop below searches from the start after each replacement, so it ends only if the
    // temporary folder's path does not itself contain "@/". That path must end in a slash for
    // "@/other" to name a folder inside it.
    std::string text = *c.savePath;
    // "@/" stands for the temp folder, to test absolute values.
    for (std::size_t at; (at = text.find("@/")) != std::string::npos;) text.replace(at, 2, Folder());
    Write("prog/SavePath.ini", text);
  }
  storage::StorageLocation where = storage::ResolveStorageFolder(PathOf("prog/"), PathOf("config"));
  // Compared as text: "../other" must come back as other/ with the dots resolved, and "mine" with
  // a slash added.
  EXPECT_EQ(where.m_acStorageFolder, PathOf(c.storage));
  EXPECT_EQ(where.m_bStorageRedirected, c.redirected);
  EXPECT_TRUE(storage::FolderExists(where.m_acStorageFolder));
  // A redirected folder is used as it is; the default one is created.
  EXPECT_EQ(storage::FolderExists(PathOf("config/Ostrelle/Calvora")), !c.redirected);
}

// A redirection counts only if it names an existing folder; a missing folder, a file and an empty
// value lead to the default. The empty value needs its own case: joined to the program folder it
// would name that folder, which exists.
INSTANTIATE_TEST_SUITE_P(
    Cases, Redirection,
    ::testing::Values(
        RedirectCase{"NoFile", std::nullopt, "config/Ostrelle/Calvora/", false},
        RedirectCase{"RelativeToTheProgramFolder", "ApplicationStorage=\"mine\"\r\n", "prog/mine/", true},
        RedirectCase{"RelativeWithSlash", "ApplicationStorage=\"mine/\"\r\n", "prog/mine/", true},
        RedirectCase{"RelativeUpwards", "ApplicationStorage=\"../other\"\r\n", "other/", true},
        RedirectCase{"Absolute", "ApplicationStorage=\"@/other\"\r\n", "other/", true},
        RedirectCase{"FolderMissing", "ApplicationStorage=\"gone\"\r\n", "config/Ostrelle/Calvora/", false},
        RedirectCase{"NamesAFile", "ApplicationStorage=\"afile\"\r\n", "config/Ostrelle/Calvora/", false},
        RedirectCase{"EmptyValue", "ApplicationStorage=\"\"\r\n", "config/Ostrelle/Calvora/", false},
        RedirectCase{"EmptyFile", "", "config/Ostrelle/Calvora/", false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(LastRun, IsYearMonthDayAndHourMinuteSecondWithDots) {
  EXPECT_EQ(storage::FormatLastRun(LocalTime(2015, 10, 4, 9, 5, 7)), "2015/10/04 09.05.07");
  EXPECT_EQ(storage::FormatLastRun(LocalTime(1999, 12, 31, 23, 59, 59)), "1999/12/31 23.59.59");
  EXPECT_EQ(storage::FormatLastRun(LocalTime(2024, 1, 1, 0, 0, 0)), "2024/01/01 00.00.00");
}

TEST_F(Locations, TheRecordCountsRunsAndIsRewrittenWhole) {
  const std::string record = "shared/Ostrelle/Calvora/Installation.ini";
  auto expected = [](int runs, const char* lastRun) {
    return "InstallationDirectory=\"/opt/calvora/\"\r\nLanguageFile=\"Languages.ini\"\r\n"
           "Version=\"" + std::string(storage::kVersionText) + "\"\r\nProgramRuns=\"" +
           std::to_string(runs) + "\"\r\nLastRun=\"" + lastRun + "\"\r\n";
  };
  ASSERT_TRUE(storage::UpdateInstallationRecord(PathOf("shared"), "/opt/calvora/", LocalTime(2015, 10, 4, 9, 5, 7)));
  // Without an earlier record the count starts at 0, so it tells how often the program ran before
  // this run.
  EXPECT_EQ(Read(record), expected(0, "2015/10/04 09.05.07"));
  ASSERT_TRUE(storage::UpdateInstallationRecord(PathOf("shared/"), "/opt/calvora/", LocalTime(2015, 10, 5, 10, 0, 0)));
  EXPECT_EQ(Read(record), expected(1, "2015/10/05 10.00.00"));

  // Extra lines are lost, the count goes on.
  Write(record, Read(record) + "Extra=\"1\"\r\n");
  ASSERT_TRUE(storage::UpdateInstallationRecord(PathOf("shared"), "/opt/calvora/", LocalTime(2015, 10, 6, 0, 0, 1)));
  EXPECT_EQ(Read(record), expected(2, "2015/10/06 00.00.01"));

  // A record without a count (or an empty one) goes on with 1.
  for (const char* old : {"LastRun=\"x\"\r\n", ""}) {
    // An empty file gives 1 where a missing one gives 0. CIniFile::Load fails for both, so a
    // failed load alone does not tell a first run from a record without a count.
    Write(record, old);
    ASSERT_TRUE(storage::UpdateInstallationRecord(PathOf("shared"), "/opt/calvora/", LocalTime(2015, 10, 7, 1, 2, 3)));
    EXPECT_EQ(Read(record), expected(1, "2015/10/07 01.02.03")) << old;
  }

  // A count at its limit stays there instead of overflowing.
  Write(record, "ProgramRuns=\"2147483647\"");
  ASSERT_TRUE(storage::UpdateInstallationRecord(PathOf("shared"), "/opt/calvora/", LocalTime(2015, 10, 8, 1, 2, 3)));
  EXPECT_EQ(Read(record), expected(2147483647, "2015/10/08 01.02.03"));
}

TEST_F(Locations, ARecordThatCannotBeWrittenIsSkipped) {
  Write("blocked", "a file where the folder should be");
  EXPECT_FALSE(storage::UpdateInstallationRecord(PathOf("blocked"), "/opt/calvora/", LocalTime(2015, 1, 1, 0, 0, 0)));
  EXPECT_EQ(Read("blocked"), "a file where the folder should be");
}

TEST_F(Locations, TheEnvironmentNamesTheUserAndAllUsersFolders) {
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg/config");
    EXPECT_EQ(storage::UserConfigFolder(), "/xdg/config/");
  }
  {
    ScopedEnv home("HOME", "/home/someone");
    ScopedEnv relative("XDG_CONFIG_HOME", "relative/config");  // not absolute: ignored
    EXPECT_EQ(storage::UserConfigFolder(), "/home/someone/.config/");
    ScopedEnv unset("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(storage::UserConfigFolder(), "/home/someone/.config/");
  }
  {
    ScopedEnv shared("CALVORA_SHARED_DIR", "/srv/shared");
    EXPECT_EQ(storage::AllUsersFolder(), "/srv/shared/");
    ScopedEnv empty("CALVORA_SHARED_DIR", "");
    EXPECT_EQ(storage::AllUsersFolder(), "/var/lib/");
  }
}

TEST_F(Locations, StartUpUsesTheEnvironmentAndRecordsOnlyWithTheDefaultFolder) {
  ScopedEnv xdg("XDG_CONFIG_HOME", PathOf("config").c_str());
  ScopedEnv shared("CALVORA_SHARED_DIR", PathOf("shared").c_str());
  MakeFolder("prog");
  const std::string record = PathOf("shared/Ostrelle/Calvora/Installation.ini");

  storage::StorageLocation where = storage::ResolveStorage(PathOf("prog/"));
  EXPECT_EQ(where.m_acStorageFolder, PathOf("config/Ostrelle/Calvora/"));
  EXPECT_FALSE(where.m_bStorageRedirected);
  storage::CIniFile store;
  ASSERT_TRUE(store.Load(record));
  EXPECT_EQ(store.GetString("InstallationDirectory", ""), PathOf("prog/"));
  // The default is -1, so that a missing count cannot pass for the 0 of a first run.
  EXPECT_EQ(store.GetInt("ProgramRuns", -1), 0);

  // With a working redirection the record is left alone.
  MakeFolder("prog/mine");
  Write("prog/SavePath.ini", "ApplicationStorage=\"mine\"");
  // Removed first, since only then does a missing record at the end prove that the second start
  // wrote none.
  fs::remove(record);
  where = storage::ResolveStorage(PathOf("prog/"));
  EXPECT_EQ(where.m_acStorageFolder, PathOf("prog/mine/"));
  EXPECT_TRUE(where.m_bStorageRedirected);
  EXPECT_FALSE(storage::FileExists(record));
}

// What saves killed last time left behind is gone after the next start, in the
// settings folder and in the record's folder; a temporary of a running process
// (a save of another window right now) stays.
TEST_F(Locations, AStartRemovesTemporariesOfKilledSaves) {
  ScopedEnv xdg("XDG_CONFIG_HOME", PathOf("config").c_str());
  ScopedEnv shared("CALVORA_SHARED_DIR", PathOf("shared").c_str());
  MakeFolder("prog");
  MakeFolder("config/Ostrelle/Calvora");
  MakeFolder("shared/Ostrelle/Calvora");
  // The process number in a temporary's name decides its fate: this one belongs to a process that
  // has ended, the parent's below to one that is still running.
  const pid_t ended = storage_test::EndedProcess();
  const std::string stale = ".tmp-" + std::to_string(ended) + "-7";
  const std::string live = ".tmp-" + std::to_string(getppid()) + "-0";
  for (const std::string& name : {"config/Ostrelle/Calvora/Calvora.ini" + stale,
                                  "config/Ostrelle/Calvora/Calvora.ini" + live,
                                  "shared/Ostrelle/Calvora/Installation.ini" + stale})
    Write(name, "half a save");

  // The returned location does not matter here. Without a SavePath.ini the default folder and the
  // record are both in use, so one start has to clean both folders.
  storage::ResolveStorage(PathOf("prog/"));
  EXPECT_FALSE(fs::exists(PathOf("config/Ostrelle/Calvora/Calvora.ini" + stale)));
  EXPECT_FALSE(fs::exists(PathOf("shared/Ostrelle/Calvora/Installation.ini" + stale)));
  EXPECT_TRUE(fs::exists(PathOf("config/Ostrelle/Calvora/Calvora.ini" + live)));
  EXPECT_TRUE(fs::exists(PathOf("shared/Ostrelle/Calvora/Installation.ini")));
}

}  // namespace
