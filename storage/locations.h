// SPDX-License-Identifier: MIT
// Where Calvora's files are: program folder, storage folder, the installation record.
#pragma once

#include <ctime>
#include <string>

#include "calvora_version.h"

namespace storage {

inline constexpr const char* kLanguageListName = "Languages.ini";
inline constexpr const char* kRedirectionName = "SavePath.ini";
inline constexpr const char* kSettingsName = "Calvora.ini";
inline constexpr const char* kInstallationName = "Installation.ini";
inline constexpr const char* kLicenseName = "License.txt";
inline constexpr const char* kReadMeName = "ReadMe.txt";
inline constexpr const char* kVersionText = calvora::kVersionText;

// Where the installation record goes when CALVORA_SHARED_DIR is not set.
inline constexpr const char* kDefaultAllUsersFolder = "/var/lib/";

// Whether the path names an existing file that is not a folder / an existing folder.
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);

// The folder of the running executable, ending with '/'. The kernel's link
// /proc/self/exe is asked first, so a start by bare name through PATH still
// finds the program's files; only when that fails is `argv0` cut behind its
// last '/' or '\\' (empty when it has none: the current folder).
std::string ExecutableFolder(const char* argv0);

// The folder that holds the program's data files, given the executable's
// folder: that folder when it holds "Languages.ini", else its sibling
// "../share/calvora/" of an installed tree when that exists, else the
// executable's folder. Ends with '/' unless empty.
std::string DataFolderOf(const std::string& executableFolder);

// The program folder (m_acProgramFolder) as both executables use it:
// DataFolderOf(ExecutableFolder(argv0)).
std::string ProgramFolder(const char* argv0);

// The per-user configuration folder: $XDG_CONFIG_HOME when it is an absolute
// path, else ~/.config, the home being $HOME or else the user's account entry;
// ends with '/'. Empty when neither gives an absolute path: the user has no
// folder for settings.
std::string UserConfigFolder();

// The all-users folder under which the installation record is kept:
// $CALVORA_SHARED_DIR when set and not empty, else kDefaultAllUsersFolder;
// ends with '/'.
std::string AllUsersFolder();

struct StorageLocation {
  std::string m_acStorageFolder;      // ends with '/'
  bool m_bStorageRedirected = false;  // the folder came from "SavePath.ini"
};

// The storage folder. "SavePath.ini" in the program folder may name an
// existing folder in `ApplicationStorage` (absolute, or relative to the
// program folder); otherwise it is `userConfigFolder` + "Ostrelle/Calvora/",
// created when missing, or empty when `userConfigFolder` is (no settings are
// kept then). The current folder of the process is not changed.
StorageLocation ResolveStorageFolder(const std::string& programFolder,
                                     const std::string& userConfigFolder);

// "yyyy/mm/dd hh.mm.ss" of a local time.
std::string FormatLastRun(const std::tm& local);

// Rewrites allUsersFolder + "Ostrelle/Calvora/Installation.ini" (folders
// created when missing) with the program folder, the language list's name,
// the version, the run count (0 on the first start, else the stored count
// plus one) and the time of this start. True when the record was written; a
// folder that cannot be written is no error anyone reports.
bool UpdateInstallationRecord(const std::string& allUsersFolder, const std::string& programFolder,
                              const std::tm& now);

// The start-up sequence of the window: the storage folder from the user's
// environment, stale temporaries of a killed settings save removed there, and,
// when it is the default folder, the installation record rewritten with the
// current local time.
StorageLocation ResolveStorage(const std::string& programFolder);

}  // namespace storage
