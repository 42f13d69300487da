// SPDX-License-Identifier: MIT
// Hostile files and folders: odd language texts, a huge recent list, folders that
// cannot be read or written, and a disk that fills up. Nothing may crash, and an
// existing settings file is either replaced whole or left exactly as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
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
    ASSERT_EQ(target.calls.size(), kCatalogue.size() + storage::kCatalogueExtraSize) << c.name;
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
  EXPECT_EQ(target.calls.size(), kCatalogue.size() + storage::kCatalogueExtraSize);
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
      // A file the user may not write is not replaced, whatever its folder allows.
      {"unreadable file in a writable folder", 0777, 0000, false, false},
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
      if (c.writable || (c.folderMode & 0222) != 0) return "";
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


// ---------------------------------------------------------------------------
// Hostile files in place of a configuration file, against every reader

enum class Planted {
  Good,        // the reader's valid file (the row that shows each check can see a read)
  Fifo,        // a named pipe nobody writes to
  HugeLink,    // a symbolic link to a sparse file of 200 GB
  OverCap,     // the valid file, padded to one byte beyond the cap
  Folder,      // a folder of that name
  GoodLink,    // a symbolic link to a valid file
};

// One reader of a configuration file: the name it reads, what a valid file
// holds, and whether a call read the file at `folder` + file.
struct Reader {
  const char* name;
  const char* file;
  std::string good;
  std::function<bool(const std::string& folder)> read;
};

std::vector<Reader> Readers(const std::string& userConfig) {
  std::tm now{};
  now.tm_year = 126;
  now.tm_mday = 1;
  return {
      {"store", "t.ini", "k=\"v\"\r\n",
       [](const std::string& f) {
         storage::CIniFile store;
         return store.Load(f + "t.ini") && store.GetString("k", "") == "v";
       }},
      {"settings file", "Calvora.ini", kStoredSettings,
       [](const std::string& f) { return storage::LoadSettings(f + "Calvora.ini").WinRectRight == 633; }},
      {"redirection file", "SavePath.ini", "ApplicationStorage=\"/\"\r\n",
       [userConfig](const std::string& f) {
         return storage::ResolveStorageFolder(f, userConfig).m_bStorageRedirected;
       }},
      {"installation record", "Ostrelle/Calvora/Installation.ini", "ProgramRuns=\"41\"\r\n",
       [now](const std::string& f) {
         storage::UpdateInstallationRecord(f, "/program/", now);
         storage::CIniFile record;
         return record.Load(f + "Ostrelle/Calvora/Installation.ini") && record.GetInt("ProgramRuns", 0) == 42;
       }},
      {"language list", "Languages.ini",
       "DefautltLanguage=\"Deutsch\"\r\nLanguageName=\"Deutsch\"\r\nLanguageFile=\"missing.ini\"\r\n",
       [](const std::string& f) {
         RecordingTarget target;
         LanguageState state;
         storage::SelectLanguage(target, f, "", state);
         return state.m_acLanguageName == "Deutsch";
       }},
      {"language file", "d.ini", Entry("FrmMain.m_BTNSolve", "Losen"),
       [](const std::string& f) {
         RecordingTarget target;
         LanguageState state;
         storage::ApplyLanguageFile(target, f + "d.ini", state);
         return target.shown["caption:1002"] == "Losen";
       }},
  };
}

// Puts the planted thing at `path`; "" when done, else what failed.
std::string Plant(Planted what, const std::string& path, const std::string& good, const std::string& huge,
                  const std::string& goodElsewhere) {
  auto writeFile = [](const std::string& p, const std::string& bytes) {
    const int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return close(fd) == 0 && ok;
  };
  switch (what) {
    case Planted::Good: return writeFile(path, good) ? "" : "cannot write " + path;
    case Planted::Fifo: return mkfifo(path.c_str(), 0666) == 0 ? "" : "cannot make a FIFO";
    case Planted::HugeLink: return symlink(huge.c_str(), path.c_str()) == 0 ? "" : "cannot link";
    case Planted::OverCap: {
      std::string padded = good;
      padded.resize(storage::kMaxFileBytes + 1, ' ');
      return writeFile(path, padded) ? "" : "cannot write " + path;
    }
    case Planted::Folder: return mkdir(path.c_str(), 0755) == 0 ? "" : "cannot make a folder";
    case Planted::GoodLink:
      if (!writeFile(goodElsewhere, good)) return "cannot write " + goodElsewhere;
      return symlink(goodElsewhere.c_str(), path.c_str()) == 0 ? "" : "cannot link";
  }
  return "?";
}

// Every reader meets every hostile file, in a folder that all users can write
// (the file then made by another user, as a second user of the machine would)
// and in the user's own folder. A reader must come back at once with the file
// treated as missing; only a valid regular file, or a link to one in the
// user's own folder, is read.
TEST_F(Hostile, EveryReaderTreatsPipesHugeFilesAndFoldersAsMissing) {
  struct Case {
    const char* name;
    Planted what;
    bool shared;  // in a folder of mode 1777, planted by the test (another user)
    bool read;
  };
  const Case cases[] = {
      {"valid file in a folder all can write", Planted::Good, true, true},
      {"valid file in the user's folder", Planted::Good, false, true},
      {"FIFO of another user in a folder all can write", Planted::Fifo, true, false},
      {"FIFO in the user's folder", Planted::Fifo, false, false},
      {"link to a 200 GB sparse file in a folder all can write", Planted::HugeLink, true, false},
      {"link to a 200 GB sparse file in the user's folder", Planted::HugeLink, false, false},
      {"file one byte over the cap", Planted::OverCap, false, false},
      {"folder", Planted::Folder, false, false},
      {"link to a valid file in a folder all can write", Planted::GoodLink, true, false},
      {"link to a valid file in the user's folder", Planted::GoodLink, false, true},
  };
  ASSERT_EQ(chmod(Folder().c_str(), 0755), 0);
  const std::string huge = PathOf("huge");
  {
    const int fd = open(huge.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const bool sparse = ftruncate(fd, off_t{200} << 30) == 0;
    close(fd);
    if (!sparse) GTEST_SKIP() << "this file system holds no sparse file of 200 GB";
  }
  // Folders the unprivileged child may write: its own files go below them.
  for (const char* f : {"own", "home", "elsewhere"}) {
    ASSERT_TRUE(std::filesystem::create_directory(PathOf(f)));
    ASSERT_EQ(chmod(PathOf(f).c_str(), 0777), 0);
  }
  const std::vector<Reader> readers = Readers(PathOf("home/"));

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string row = std::to_string(&c - cases);
    // The shared folders, and what another user plants in them, come first.
    for (const Reader& r : readers) {
      if (!c.shared) continue;
      const std::string folder = PathOf("shared-" + row + "-" + r.name + "/");
      ASSERT_TRUE(std::filesystem::create_directories(folder + "Ostrelle/Calvora"));
      for (const std::string& f : {folder, folder + "Ostrelle/", folder + "Ostrelle/Calvora/"})
        ASSERT_EQ(chmod(f.c_str(), 01777), 0);
      if (c.what != Planted::Good) {
        ASSERT_EQ(Plant(c.what, folder + r.file, r.good, huge, PathOf("elsewhere/" + row + r.name)), "");
      }
    }
    EXPECT_CHILD_OK(InChild([&]() -> std::string {
      const std::string unprivileged = BecomeUnprivileged();
      if (!unprivileged.empty()) return unprivileged;
      alarm(20);  // a reader that blocks ends the child, and the row fails
      std::string failures;
      for (const Reader& r : readers) {
        std::string folder;
        if (c.shared) {
          folder = PathOf("shared-" + row + "-" + r.name + "/");
          if (c.what == Planted::Good) {
            const std::string planted = Plant(c.what, folder + r.file, r.good, huge, "");
            if (!planted.empty()) return planted;
          }
        } else {
          folder = PathOf("own/" + row + "-" + r.name + "/");
          std::error_code ec;
          std::filesystem::create_directories(folder + "Ostrelle/Calvora", ec);
          if (ec) return "cannot make " + folder;
          const std::string planted =
              Plant(c.what, folder + r.file, r.good, huge, PathOf("elsewhere/own-" + row + r.name));
          if (!planted.empty()) return planted;
        }
        const std::time_t before = std::time(nullptr);
        const bool read = r.read(folder);
        if (read != c.read) failures += std::string(r.name) + (read ? " read it; " : " did not read it; ");
        if (std::time(nullptr) - before > 2) failures += std::string(r.name) + " took seconds; ";
      }
      return failures;
    }));
  }
  struct stat st {};
  ASSERT_EQ(stat(huge.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, off_t{200} << 30);
  EXPECT_LT(st.st_blocks, 16);  // nothing was written into the sparse file
}

// ---------------------------------------------------------------------------
// What a save keeps

// Each row prepares the folder `f` (the user's own, or with `shared` one that
// all users can write), saves "new" over f + "Calvora.ini" and checks the
// result. Runs as an unprivileged user, for whom file permissions hold.
TEST_F(Hostile, ASaveKeepsModesWritesThroughOwnLinksAndRefusesWhatItMayNotReplace) {
  struct Case {
    const char* name;
    bool shared;
    std::function<std::string(const std::string& f)> prepare;  // "" or what failed
    bool saved;
    std::function<std::string(const std::string& f)> check;  // "" when the result is right
  };
  auto fileMode = [](const std::string& p) -> int {
    struct stat st {};
    return lstat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
  };
  auto isLink = [](const std::string& p) {
    struct stat st {};
    return lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  };
  auto bytes = [](const std::string& p) {
    storage::CIniFile store;
    return store.Load(p) ? store.Text() : std::string("(unreadable)");
  };
  auto put = [](const std::string& p, const std::string& text, mode_t mode) -> std::string {
    const int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return "cannot write " + p;
    close(fd);
    return chmod(p.c_str(), mode) == 0 ? "" : "cannot chmod " + p;
  };
  const std::string saved = "New=\"1\"\r\n";
  const std::string old = "Old=\"1\"\r\n";
  const pid_t gone = storage_test::EndedProcess();
  const std::string staleName = "Calvora.ini.tmp-" + std::to_string(gone) + "-3";
  const std::string liveName = "Calvora.ini.tmp-" + std::to_string(getppid()) + "-0";

  const Case cases[] = {
      {"a 0600 file stays 0600", false, [&](const std::string& f) { return put(f + "Calvora.ini", old, 0600); }, true,
       [&](const std::string& f) -> std::string {
         if (fileMode(f + "Calvora.ini") != 0600) return "mode " + std::to_string(fileMode(f + "Calvora.ini"));
         return bytes(f + "Calvora.ini") == saved ? "" : "not replaced";
       }},
      {"a 0640 file stays 0640", false, [&](const std::string& f) { return put(f + "Calvora.ini", old, 0640); }, true,
       [&](const std::string& f) -> std::string {
         return fileMode(f + "Calvora.ini") == 0640 ? "" : "mode " + std::to_string(fileMode(f + "Calvora.ini"));
       }},
      {"a new file gets 0666 less the umask", false, [](const std::string&) { return std::string(); }, true,
       [&](const std::string& f) -> std::string {
         return fileMode(f + "Calvora.ini") == 0644 ? "" : "mode " + std::to_string(fileMode(f + "Calvora.ini"));
       }},
      {"a link in the user's folder is written through", false,
       [&](const std::string& f) -> std::string {
         if (mkdir((f + "repo").c_str(), 0700) != 0) return "cannot make repo";
         const std::string r = put(f + "repo/settings.ini", old, 0600);
         if (!r.empty()) return r;
         return symlink("repo/settings.ini", (f + "Calvora.ini").c_str()) == 0 ? "" : "cannot link";
       },
       true,
       [&](const std::string& f) -> std::string {
         if (!isLink(f + "Calvora.ini")) return "the link was replaced";
         if (bytes(f + "repo/settings.ini") != saved) return "the target was not written";
         if (fileMode(f + "repo/settings.ini") != 0600) return "the target lost its mode";
         return "";
       }},
      {"a dangling link in the user's folder creates its target", false,
       [&](const std::string& f) -> std::string {
         if (mkdir((f + "repo").c_str(), 0700) != 0) return "cannot make repo";
         return symlink((f + "repo/new.ini").c_str(), (f + "Calvora.ini").c_str()) == 0 ? "" : "cannot link";
       },
       true,
       [&](const std::string& f) -> std::string {
         if (!isLink(f + "Calvora.ini")) return "the link was replaced";
         return bytes(f + "repo/new.ini") == saved ? "" : "the target was not written";
       }},
      {"a link in a folder all can write is not followed", true,
       [&](const std::string& f) -> std::string {
         const std::string r = put(f + "victim.ini", old, 0644);
         if (!r.empty()) return r;
         return symlink((f + "victim.ini").c_str(), (f + "Calvora.ini").c_str()) == 0 ? "" : "cannot link";
       },
       true,
       [&](const std::string& f) -> std::string {
         if (bytes(f + "victim.ini") != old) return "the link was followed";
         if (isLink(f + "Calvora.ini") || bytes(f + "Calvora.ini") != saved) return "the link was not replaced";
         return "";
       }},
      {"a 0444 file is not replaced", false, [&](const std::string& f) { return put(f + "Calvora.ini", old, 0444); },
       false,
       [&](const std::string& f) -> std::string {
         if (fileMode(f + "Calvora.ini") != 0444) return "the mode changed";
         return bytes(f + "Calvora.ini") == old ? "" : "the file was replaced";
       }},
      {"a 0444 file behind the user's link is not replaced", false,
       [&](const std::string& f) -> std::string {
         const std::string r = put(f + "target.ini", old, 0444);
         if (!r.empty()) return r;
         return symlink("target.ini", (f + "Calvora.ini").c_str()) == 0 ? "" : "cannot link";
       },
       false,
       [&](const std::string& f) -> std::string {
         if (!isLink(f + "Calvora.ini")) return "the link was replaced";
         return bytes(f + "target.ini") == old ? "" : "the target was replaced";
       }},
      {"a FIFO is not replaced", false,
       [&](const std::string& f) { return mkfifo((f + "Calvora.ini").c_str(), 0600) == 0 ? "" : "no FIFO"; }, false,
       [&](const std::string& f) -> std::string {
         struct stat st {};
         return stat((f + "Calvora.ini").c_str(), &st) == 0 && S_ISFIFO(st.st_mode) ? "" : "the FIFO is gone";
       }},
      {"a stale temporary is removed, a live one and other names stay", false,
       [&](const std::string& f) -> std::string {
         for (const std::string& n : {staleName, liveName, std::string("Calvora.ini.tmp-notes"),
                                      std::string("Other.ini.tmp-") + std::to_string(gone) + "-0"}) {
           const std::string r = put(f + n, "half", 0644);
           if (!r.empty()) return r;
         }
         return put(f + "Calvora.ini", old, 0644);
       },
       true,
       [&](const std::string& f) -> std::string {
         std::vector<std::string> names;
         for (const auto& e : std::filesystem::directory_iterator(f)) names.push_back(e.path().filename());
         std::sort(names.begin(), names.end());
         std::vector<std::string> want = {"Calvora.ini", liveName, "Calvora.ini.tmp-notes",
                                          "Other.ini.tmp-" + std::to_string(gone) + "-0"};
         std::sort(want.begin(), want.end());
         if (names != want) {
           std::string got;
           for (const std::string& n : names) got += n + " ";
           return "left: " + got;
         }
         return bytes(f + "Calvora.ini") == saved ? "" : "not replaced";
       }},
  };

  ASSERT_EQ(chmod(Folder().c_str(), 0777), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string f = PathOf("save-" + std::to_string(&c - cases) + "/");
    if (c.shared) {
      ASSERT_EQ(mkdir(f.c_str(), 0755), 0);
      ASSERT_EQ(chmod(f.c_str(), 01777), 0);
    }
    EXPECT_CHILD_OK(InChild([&]() -> std::string {
      const std::string unprivileged = BecomeUnprivileged();
      if (!unprivileged.empty()) return unprivileged;
      umask(022);
      if (!c.shared && mkdir(f.c_str(), 0755) != 0) return "cannot make the folder";
      const std::string prepared = c.prepare(f);
      if (!prepared.empty()) return prepared;
      storage::CIniFile store;
      store.AddString("New", "1");
      if (store.Save(f + "Calvora.ini") != c.saved) return c.saved ? "the save failed" : "the save succeeded";
      for (const auto& e : std::filesystem::recursive_directory_iterator(f)) {
        const std::string n = e.path().filename();
        if (n.find(".tmp-" + std::to_string(getpid()) + "-") != std::string::npos)
          return "the save left its temporary: " + n;
      }
      return c.check(f);
    }));
  }
}

// ---------------------------------------------------------------------------
// A user without a home

// No HOME and no account entry: the settings are neither read from nor written
// to any shared place (formerly /tmp/.config), and nothing lands in the
// current folder either.
TEST_F(Hostile, WithoutAHomeNoSettingsAreKept) {
  ASSERT_EQ(chmod(Folder().c_str(), 0777), 0);
  const uid_t nobodyKnows = 54321;
  EXPECT_CHILD_OK(InChild([&]() -> std::string {
    if (geteuid() != 0) return "skip: only root can become a user without an account entry";
    if (getpwuid(nobodyKnows) != nullptr) return "skip: user 54321 has an account here";
    if (setgroups(0, nullptr) != 0 || setgid(nobodyKnows) != 0 || setuid(nobodyKnows) != 0)
      return "skip: cannot become user 54321";
    if (chdir(Folder().c_str()) != 0) return "cannot enter the test folder";
    unsetenv("XDG_CONFIG_HOME");
    for (const char* home : {static_cast<const char*>(nullptr), "", "relative/home"}) {
      const std::string shown = home == nullptr ? "unset" : std::string("\"") + home + "\"";
      if (home == nullptr)
        unsetenv("HOME");
      else
        setenv("HOME", home, 1);
      const std::string config = storage::UserConfigFolder();
      if (!config.empty()) return "HOME " + shown + " gave the folder " + config;
      const storage::StorageLocation where = storage::ResolveStorageFolder("/nonexistent/", config);
      if (!where.m_acStorageFolder.empty()) return "a storage folder " + where.m_acStorageFolder;
      const std::string path = storage::SettingsPath(where.m_acStorageFolder);
      if (!path.empty()) return "a settings path " + path;
      if (SettingsText(storage::LoadSettings(path)) != SettingsText(Settings{})) return "settings were read";
      if (storage::SaveSettings(path, NewRecord())) return "settings were saved";
    }
    struct stat st {};
    if (stat("/tmp/.config/Ostrelle", &st) == 0 && st.st_uid == nobodyKnows) return "settings went to /tmp/.config";
    return "";
  }));
  EXPECT_TRUE(Names(Folder()).empty());
}

}  // namespace
