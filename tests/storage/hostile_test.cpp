// SPDX-License-Identifier: MIT
// Hostile files and folders: odd language texts, a huge recent list, folders that
// cannot be read or written, and a disk that fills up. Nothing may crash, and an
// existing settings file is either replaced whole or left exactly as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "storage/catalogue.h"
#include "storage/inifile.h"
#include "storage/locations.h"
#include "storage/settings.h"
#include "tests/storage/fixture.h"
#include "tests/storage/recording_target.h"

namespace {

using storage::CatalogueEntry;
using storage::kCatalogue;
using storage::LanguageState;
using storage::Settings;
using storage_test::RecordingTarget;
using storage_test::TargetName;

// Runs `body` in a child process, so that what it changes about the process
// (its user, its mount table, its file size limit) ends with it. The body
// returns "" when every check passed, "skip: why" when the machine cannot
// provide the situation, and otherwise what went wrong.
std::string InChild(const std::function<std::string()>& body) {
  int pipeFd[2];
  if (pipe(pipeFd) != 0) return "pipe failed";
  const pid_t pid = fork();
  if (pid < 0) return "fork failed";
  if (pid == 0) {
    close(pipeFd[0]);
    const std::string result = body();
    (void)!write(pipeFd[1], result.data(), result.size());
    close(pipeFd[1]);
    _exit(0);
  }
  close(pipeFd[1]);
  std::string result;
  char buf[512];
  for (ssize_t n; (n = read(pipeFd[0], buf, sizeof buf)) > 0;) result.append(buf, static_cast<std::size_t>(n));
  close(pipeFd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child crashed: status " + std::to_string(status);
  return result;
}

#define EXPECT_CHILD_OK(result)                                                        \
  do {                                                                                 \
    const std::string r_ = (result);                                                   \
    if (r_.rfind("skip:", 0) == 0) GTEST_SKIP() << r_;                                 \
    EXPECT_EQ(r_, "");                                                                 \
  } while (0)

// File permissions do not hold for root, who runs the tests in CI. A child that
// is root therefore becomes the unprivileged user first.
std::string BecomeUnprivileged() {
  if (geteuid() != 0) return "";
  if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
    return "skip: cannot leave the root account";
  return "";
}

std::string SettingsText(const Settings& s) {
  std::string text = std::to_string(s.AlwaysClearSolution) + std::to_string(s.Deactivate) + " " +
                     std::to_string(s.WinRectLeft) + "," + std::to_string(s.WinRectTop) + "," +
                     std::to_string(s.WinRectRight) + "," + std::to_string(s.WinRectBottom) + " " +
                     std::to_string(s.WinMax) + " [" + s.LanguageName + "]";
  for (const std::string& r : s.Recent) text += " " + r;
  return text;
}

const char kStoredSettings[] =
    "AlwaysClearSolution=\"0\"\r\nDeactivate=\"0\"\r\nWinRectLeft=\"11\"\r\nWinRectTop=\"22\"\r\n"
    "WinRectRight=\"633\"\r\nWinRectBottom=\"544\"\r\nWinMax=\"0\"\r\nLanguageName=\"Deutsch\"\r\n"
    "Recent=\"/home/u/one.vql\"\r\nRecent=\"/home/u/two.vql\"\r\n";

// The record a window would save at close: different from the stored one in
// every key, with a recent list long enough to need several disk blocks.
Settings NewRecord() {
  Settings s;
  s.WinRectLeft = 5;
  s.WinRectTop = 6;
  s.WinRectRight = 700;
  s.WinRectBottom = 800;
  s.WinMax = true;
  s.LanguageName = "English";
  for (int i = 0; i < 15; ++i) s.Recent.push_back("/home/u/" + std::string(400, 'p') + std::to_string(i) + ".vql");
  return s;
}

class Hostile : public storage_test::TempFolder {
 protected:
  std::vector<std::string> Names(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// ---------------------------------------------------------------------------
// Language files

std::string Entry(const std::string& key, const std::string& value) { return key + "=\"" + value + "\"\r\n"; }

// Hostile values for every text of the catalogue at once: a format text
// keeps its default unless the value asks for exactly its arguments, a plain
// text arrives as it stands.
TEST_F(Hostile, LanguageTextsThatCouldDriveTheFormattingFallBackToTheirDefaults) {
  struct Case {
    const char* name;
    std::string value;
    bool pathMessages;  // the value fits the two file messages (one "%s", the path)
  };
  const Case cases[] = {
      {"%n", "%n", false},
      {"%s%n", "%s%n%d%c", false},
      {"three %s", "%s%s%s", false},
      {"%s and %p", "%s%p%x%f", false},
      {"dangling %", "%s%d%c%", false},
      {"10,000 bytes", std::string(10000, 'W'), false},
      // The engine's slots hold 511 bytes, so only the window's file messages take it.
      {"10,000 bytes behind %s", "%s" + std::string(10000, 'W'), true},
  };
  for (const Case& c : cases) {
    std::string file;
    for (const CatalogueEntry& e : kCatalogue) file += Entry(e.key, c.value);
    Write("hostile.ini", file);
    RecordingTarget target;
    LanguageState state;
    storage::ApplyLanguageFile(target, PathOf("hostile.ini"), state);
    ASSERT_EQ(target.calls.size(), kCatalogue.size()) << c.name;
    for (const CatalogueEntry& e : kCatalogue) {
      const std::string& shown = target.shown[TargetName(e)];
      const bool format = std::strchr(e.defaultText, '%') != nullptr;
      const bool pathMessage = e.key == std::string("FrmMain.m_acMReadError") ||
                               e.key == std::string("FrmMain.m_acMWriteError");
      const bool taken = format ? pathMessage && c.pathMessages : true;
      EXPECT_EQ(shown, taken ? c.value : std::string(e.defaultText)) << c.name << ": " << e.key;
    }
  }
}

// A language file of several megabytes, every value of it 10,000 bytes and one
// left open, is read and applied like any other.
TEST_F(Hostile, AHugeLanguageFileIsAppliedWhole) {
  std::string file;
  for (int i = 0; i < 400; ++i) file += Entry("Filler" + std::to_string(i), std::string(10000, 'f'));
  file += Entry("FrmMain.m_BTNSolve", std::string(10000, 'S'));
  file += "FrmMain.m_LBLEquation=\"" + std::string(10000, 'E');  // no closing quote
  Write("huge.ini", file);
  RecordingTarget target;
  LanguageState state;
  storage::ApplyLanguageFile(target, PathOf("huge.ini"), state);
  EXPECT_EQ(target.calls.size(), kCatalogue.size());
  EXPECT_EQ(target.shown["caption:1002"], std::string(10000, 'S'));
  EXPECT_EQ(target.shown["caption:1001"], storage::CatalogueDefault("FrmMain.m_LBLEquation"));
  EXPECT_EQ(state.m_acLanguageFile, PathOf("huge.ini"));
}

// ---------------------------------------------------------------------------
// The settings file

TEST_F(Hostile, HundredThousandRecentEntriesAreReadInOrderAndTheListStaysSmall) {
  const int count = 100000;
  std::string file(kStoredSettings);
  for (int i = 0; i < count; ++i) file += Entry("Recent", "/r/" + std::to_string(i % 5000) + ".vql");
  Write("Calvora.ini", file);

  const Settings s = storage::LoadSettings(PathOf("Calvora.ini"));
  ASSERT_EQ(s.Recent.size(), static_cast<std::size_t>(count) + 2);
  EXPECT_EQ(s.Recent[0], "/home/u/one.vql");
  EXPECT_EQ(s.Recent[2], "/r/0.vql");
  EXPECT_EQ(s.Recent.back(), "/r/4999.vql");
  EXPECT_EQ(s.WinRectRight, 633);

  // The window appends the stored entries one by one; the list keeps its bound
  // and the stored order, the repeated paths each counted once.
  std::vector<std::string> list;
  for (const std::string& r : s.Recent) storage::AddRecentFile(list, r, false);
  ASSERT_EQ(list.size(), storage::kMaxRecentFiles);
  EXPECT_EQ(list.front(), "/home/u/one.vql");
  EXPECT_EQ(list.back(), "/r/4999.vql");

  Settings saved = s;
  saved.Recent = list;
  ASSERT_TRUE(storage::SaveSettings(PathOf("Calvora.ini"), saved));
  EXPECT_EQ(storage::LoadSettings(PathOf("Calvora.ini")).Recent, list);
}

// A storage folder in the way of the settings file, or a settings path that
// is a folder: nothing is read, the save fails and the folder stays.
TEST_F(Hostile, ASettingsPathThatIsAFolderIsNeitherReadNorReplaced) {
  std::filesystem::create_directories(PathOf("Calvora.ini/inner"));
  EXPECT_EQ(SettingsText(storage::LoadSettings(PathOf("Calvora.ini"))), SettingsText(Settings{}));
  EXPECT_FALSE(storage::SaveSettings(PathOf("Calvora.ini"), NewRecord()));
  EXPECT_TRUE(std::filesystem::is_directory(PathOf("Calvora.ini/inner")));
  EXPECT_EQ(Names(Folder()), std::vector<std::string>{"Calvora.ini"});
}

// Folders the user may not read or write. Each row locks a folder in its own
// way and says what the settings load must give; a save must fail without
// touching the stored file, or succeed by replacing it whole.
TEST_F(Hostile, FoldersThatCannotBeReadOrWrittenKeepTheStoredFile) {
  struct Case {
    const char* name;
    mode_t folderMode;
    mode_t fileMode;
    bool readable;  // the stored values can be read
    bool writable;  // a save can replace the file
  };
  const Case cases[] = {
      {"folder without any access", 0000, 0644, false, false},
      {"folder that can be searched but not listed", 0111, 0644, true, false},
      {"read-only folder", 0555, 0644, true, false},
      {"unreadable file in a read-only folder", 0555, 0000, false, false},
      {"unreadable file in a writable folder", 0777, 0000, false, true},
  };
  // The unprivileged user must be able to reach the folders below this one.
  ASSERT_EQ(chmod(Folder().c_str(), 0755), 0);
  const Settings stored = [&] {
    Write("probe.ini", kStoredSettings);
    return storage::LoadSettings(PathOf("probe.ini"));
  }();
  const Settings fresh = NewRecord();

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = PathOf(std::string("store-") + std::to_string(&c - cases) + "/");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const std::string file = storage::SettingsPath(folder);
    Write(file.substr(Folder().size()), kStoredSettings);
    ASSERT_EQ(chmod(file.c_str(), c.fileMode), 0);
    ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);

    EXPECT_CHILD_OK(InChild([&]() -> std::string {
      const std::string unprivileged = BecomeUnprivileged();
      if (!unprivileged.empty()) return unprivileged;
      const std::string want = SettingsText(c.readable ? stored : Settings{});
      const std::string got = SettingsText(storage::LoadSettings(file));
      if (got != want) return "loaded " + got + ", wanted " + want;
      if (storage::SaveSettings(file, fresh) != c.writable) return "the save did not report its result";
      if (c.writable) return "";
      // A default storage folder below a locked one cannot be made, and a
      // save there fails like any other.
      const storage::StorageLocation where = storage::ResolveStorageFolder("/nonexistent/", folder);
      if (storage::SaveSettings(storage::SettingsPath(where.m_acStorageFolder), fresh))
        return "a save below a locked folder succeeded";
      return "";
    }));

    chmod(folder.c_str(), 0755);
    chmod(file.c_str(), 0644);
    // Whole or untouched: the stored file, or exactly what was saved.
    const std::string after = SettingsText(storage::LoadSettings(file));
    EXPECT_EQ(after, SettingsText(c.writable ? fresh : stored));
    if (!c.writable) { EXPECT_EQ(Read(file.substr(Folder().size())), kStoredSettings); }
    EXPECT_EQ(Names(folder), std::vector<std::string>{"Calvora.ini"});
  }
}

// The language list and the installation record behind locked folders: the
// built-in texts, and a record that is silently not written.
TEST_F(Hostile, LockedProgramAndSharedFoldersGiveDefaultsAndNoRecord) {
  ASSERT_EQ(chmod(Folder().c_str(), 0755), 0);
  const std::string program = PathOf("program/");
  const std::string shared = PathOf("shared/");
  ASSERT_TRUE(std::filesystem::create_directory(program));
  ASSERT_TRUE(std::filesystem::create_directory(shared));
  Write("program/Languages.ini", "DefautltLanguage=\"Deutsch\"\r\nLanguageName=\"Deutsch\"\r\nLanguageFile=\"d.ini\"\r\n");
  Write("program/d.ini", Entry("FrmMain.m_BTNSolve", "Lösen"));
  ASSERT_EQ(chmod(program.c_str(), 0000), 0);
  ASSERT_EQ(chmod(shared.c_str(), 0555), 0);

  EXPECT_CHILD_OK(InChild([&]() -> std::string {
    const std::string unprivileged = BecomeUnprivileged();
    if (!unprivileged.empty()) return unprivileged;
    RecordingTarget target;
    LanguageState state;
    storage::SelectLanguage(target, program, "", state);
    if (target.shown["caption:1002"] != "Solve") return "the Solve caption is " + target.shown["caption:1002"];
    if (!state.m_acLanguageName.empty()) return "a language was selected";
    std::tm now{};
    now.tm_year = 115;
    now.tm_mday = 4;
    if (storage::UpdateInstallationRecord(shared, program, now)) return "a record was written";
    return "";
  }));
  chmod(program.c_str(), 0755);
  chmod(shared.c_str(), 0755);
  EXPECT_TRUE(Names(shared).empty());
}

// ---------------------------------------------------------------------------
// A full disk

// Checks, inside the child, that a save onto a disk without room fails and
// leaves the stored file as it was.
std::string SaveOntoAFullDisk(const std::string& folder) {
  const std::string file = storage::SettingsPath(folder);
  const Settings before = storage::LoadSettings(file);
  if (before.WinRectRight != 633) return "the stored file did not load first";
  if (storage::SaveSettings(file, NewRecord())) return "a save onto a full disk succeeded";
  const Settings after = storage::LoadSettings(file);
  if (SettingsText(after) != SettingsText(before)) return "the stored file changed: " + SettingsText(after);
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string name = e.path().filename();
    if (name != "Calvora.ini" && name != "filler") return "a temporary file was left: " + name;
  }
  return "";
}

// A real file system that fills up: a 64 KiB tmpfs, mounted in a private
// mount namespace of a child process so that it can never outlive the test.
// Needs the right to mount; elsewhere the simulated failure below runs alone.
TEST_F(Hostile, ASaveOntoAFullFileSystemKeepsTheStoredFile) {
  const std::string mountPoint = PathOf("disk/");
  ASSERT_TRUE(std::filesystem::create_directory(mountPoint));
  EXPECT_CHILD_OK(InChild([&]() -> std::string {
    if (unshare(CLONE_NEWNS) != 0) return "skip: no private mount namespace";
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return "skip: mounts cannot be made private";
    if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0) return "skip: cannot mount a tmpfs";
    {
      const int fd = open((mountPoint + "Calvora.ini").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || write(fd, kStoredSettings, sizeof kStoredSettings - 1) < 0) return "cannot write the stored file";
      close(fd);
    }
    // Fill every remaining block.
    const int fill = open((mountPoint + "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fill < 0) return "cannot create the filler";
    const std::string block(4096, 'z');
    while (write(fill, block.data(), block.size()) > 0) {
    }
    const int err = errno;
    close(fill);
    if (err != ENOSPC) return std::string("the filler stopped with ") + std::strerror(err);
    return SaveOntoAFullDisk(mountPoint);
  }));
}

// The same failure without special rights: the file size limit of a child
// process cuts every write after the first bytes, as a full disk would.
TEST_F(Hostile, ASaveCutShortByTheFileSizeLimitKeepsTheStoredFile) {
  Write("Calvora.ini", kStoredSettings);
  for (rlim_t limit : {rlim_t{0}, rlim_t{1}, rlim_t{100}, rlim_t{4096}}) {
    SCOPED_TRACE(limit);
    EXPECT_CHILD_OK(InChild([&]() -> std::string {
      signal(SIGXFSZ, SIG_IGN);
      rlimit small{limit, limit};
      if (setrlimit(RLIMIT_FSIZE, &small) != 0) return "cannot set the file size limit";
      return SaveOntoAFullDisk(Folder());
    }));
    EXPECT_EQ(Read("Calvora.ini"), kStoredSettings);
  }
}

}  // namespace
