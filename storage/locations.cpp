// SPDX-License-Identifier: MIT
// Program and storage folders, the redirection file and the installation record.
#include "storage/locations.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "storage/inifile.h"

namespace storage {

namespace fs = std::filesystem;

namespace {

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// Creates the folder and any missing parents; failures (a file in the way, no
// permission) are left for the later write to find.
void CreateFolders(const std::string& folder) {
  std::error_code ec;
  fs::create_directories(fs::path(folder), ec);
}

}  // namespace

bool FileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool FolderExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ExecutableFolder(const char* argv0) {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.is_absolute()) return WithSlash(exe.parent_path().string());
  std::string started = argv0 != nullptr ? argv0 : "";
  std::size_t cut = started.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : started.substr(0, cut + 1);
}

std::string DataFolderOf(const std::string& executableFolder) {
  if (FileExists(executableFolder + kLanguageListName)) return executableFolder;
  // bin/calvora of an installed tree keeps its data in share/calvora/.
  std::string base = executableFolder.empty() ? std::string("./") : executableFolder;
  fs::path shared = (fs::path(base) / ".." / "share" / "calvora").lexically_normal();
  if (FolderExists(shared.string())) return WithSlash(shared.string());
  return executableFolder;
}

std::string ProgramFolder(const char* argv0) { return DataFolderOf(ExecutableFolder(argv0)); }

std::string UserConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return WithSlash(xdg);
  const char* home = std::getenv("HOME");
  std::string homeFolder = home != nullptr ? home : "";
  if (homeFolder.empty()) {
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) homeFolder = pw->pw_dir;
  }
  // Without a home of its own the user has no private place for settings; a
  // shared folder such as /tmp would let every other user read and replace them.
  if (homeFolder.empty() || homeFolder[0] != '/') return {};
  return WithSlash(homeFolder) + ".config/";
}

std::string AllUsersFolder() {
  const char* shared = std::getenv("CALVORA_SHARED_DIR");
  if (shared != nullptr && shared[0] != 0) return WithSlash(shared);
  return kDefaultAllUsersFolder;
}

StorageLocation ResolveStorageFolder(const std::string& programFolder,
                                     const std::string& userConfigFolder) {
  StorageLocation where;
  CIniFile redirection;
  if (redirection.Load(programFolder + kRedirectionName)) {
    std::string value = redirection.GetString("ApplicationStorage", "");
    if (!value.empty()) {
      // A relative value is taken relative to the program folder; the folder is
      // resolved here instead of by changing the process's current folder, so
      // relative paths the user gives later keep their meaning.
      fs::path folder(value);
      if (folder.is_relative()) folder = fs::path(programFolder.empty() ? "." : programFolder) / folder;
      std::error_code ec;
      fs::path absolute = fs::absolute(folder, ec).lexically_normal();
      if (!ec && FolderExists(absolute.string())) {
        where.m_acStorageFolder = WithSlash(absolute.string());
        where.m_bStorageRedirected = true;
        return where;
      }
    }
  }
  if (userConfigFolder.empty()) return where;  // nowhere to keep settings
  where.m_acStorageFolder = WithSlash(userConfigFolder) + "Ostrelle/Calvora/";
  CreateFolders(where.m_acStorageFolder);
  return where;
}

std::string FormatLastRun(const std::tm& local) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d.%02d.%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

bool UpdateInstallationRecord(const std::string& allUsersFolder, const std::string& programFolder,
                              const std::tm& now) {
  std::string lastRun = FormatLastRun(now);
  std::string folder = WithSlash(allUsersFolder) + "Ostrelle/Calvora/";
  CreateFolders(folder);
  std::string record = folder + kInstallationName;

  CIniFile store;
  std::int32_t runs = 0;
  if (FileExists(record)) {
    store.Load(record);
    runs = store.GetInt("ProgramRuns", 0);
    if (runs < INT32_MAX) ++runs;  // a count at its limit stays there
  }
  store.Clear();
  store.AddString("InstallationDirectory", programFolder);
  store.AddString("LanguageFile", kLanguageListName);
  store.AddString("Version", kVersionText);
  store.AddInt("ProgramRuns", runs);
  store.AddString("LastRun", lastRun);
  return store.Save(record);
}

StorageLocation ResolveStorage(const std::string& programFolder) {
  StorageLocation where = ResolveStorageFolder(programFolder, UserConfigFolder());
  // The settings file is saved only at the close; a save killed last time is
  // cleared away now.
  if (!where.m_acStorageFolder.empty()) RemoveStaleSaves(where.m_acStorageFolder + kSettingsName);
  if (!where.m_bStorageRedirected) {
    std::time_t t = std::time(nullptr);
    std::tm local {};
    localtime_r(&t, &local);
    UpdateInstallationRecord(AllUsersFolder(), programFolder, local);
  }
  return where;
}

}  // namespace storage
