// SPDX-License-Identifier: MIT
// CIniFile: lookups by marker, appended entries, whole-file load and atomic save.
#include "storage/inifile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <vector>

namespace storage {

namespace {

// A file descriptor closed when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd) : m_Fd(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (m_Fd >= 0) ::close(m_Fd);
  }
  int get() const { return m_Fd; }
  bool ok() const { return m_Fd >= 0; }
  // Closes now and reports whether the close succeeded.
  bool Close() {
    const int fd = m_Fd;
    m_Fd = -1;
    return ::close(fd) == 0;
  }

 private:
  int m_Fd;
};

// Writes all bytes, continuing after short writes and interruptions.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

struct FolderAndName {
  std::string folder;
  std::string name;  // empty when the path ends with '/'
};

FolderAndName Split(const std::string& path) {
  const std::size_t cut = path.rfind('/');
  if (cut == std::string::npos) return {".", path};
  return {cut == 0 ? std::string("/") : path.substr(0, cut), path.substr(cut + 1)};
}

// The folder itself, opened only as a place to look names up in: no read
// right is needed, and every later step works on this very folder even when
// its path is changed meanwhile.
int OpenFolder(const std::string& folder) { return ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC); }

// Whether someone other than the user (and the administrator) can put names
// into the folder: it is writable by its group or by everyone, or it belongs
// to another user. A symbolic link found there may have been planted.
bool OthersCanWrite(int folderFd) {
  struct stat st {};
  if (::fstat(folderFd, &st) != 0) return true;
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return true;
  return st.st_uid != ::geteuid() && st.st_uid != 0;
}

// Reads the whole regular file at `path` into `bytes`; false for anything
// else. The open does not wait for a writer of a pipe, and the size is known
// before anything is read, so neither a FIFO nor a link to a huge (sparse)
// file can stop or exhaust the program.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
  const FolderAndName where = Split(path);
  if (where.name.empty()) return false;
  const Fd folder(OpenFolder(where.folder));
  if (!folder.ok()) return false;
  int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (OthersCanWrite(folder.get())) flags |= O_NOFOLLOW;
  const Fd fd(::openat(folder.get(), where.name.c_str(), flags));
  if (!fd.ok()) return false;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return false;
  if (static_cast<std::uint64_t>(st.st_size) > kMaxFileBytes) return false;
  // Read to the end, not just the size seen: a file that grows past the cap
  // meanwhile is refused as well, never taken in part.
  std::string buffer(static_cast<std::size_t>(st.st_size) + 1, '\0');
  std::size_t got = 0;
  for (;;) {
    if (got == buffer.size()) {
      if (buffer.size() > kMaxFileBytes) return false;
      buffer.resize(std::min(buffer.size() * 2, kMaxFileBytes + 1));
    }
    const ssize_t n = ::read(fd.get(), buffer.data() + got, buffer.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got == 0 || got > kMaxFileBytes) return false;
  buffer.resize(got);
  bytes = std::move(buffer);
  return true;
}

// The file a save replaces: the path itself, or, while the path is a symbolic
// link in a folder that only the user can write, the file the link names.
// Empty for a chain of links that does not end.
std::string SaveTarget(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < 40; ++hop) {
    const FolderAndName where = Split(current);
    if (where.name.empty()) return current;
    const Fd folder(OpenFolder(where.folder));
    if (!folder.ok()) return current;
    struct stat st {};
    if (::fstatat(folder.get(), where.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode))
      return current;
    if (OthersCanWrite(folder.get())) return current;  // the link is replaced, never followed
    char link[4096];
    const ssize_t n = ::readlinkat(folder.get(), where.name.c_str(), link, sizeof link);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof link) return {};
    const std::string next(link, static_cast<std::size_t>(n));
    current = next[0] == '/' ? next : (where.folder == "/" ? "" : where.folder) + "/" + next;
  }
  return {};
}

// The temporary names of a save of `name`: name.tmp-PID-COUNTER.
std::string TemporaryName(const std::string& name, unsigned counter) {
  return name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter);
}

// The process number in a temporary name of `name`, or 0 when the entry is
// no such name.
pid_t TemporaryOwner(const std::string& entry, const std::string& name) {
  const std::string prefix = name + ".tmp-";
  if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) return 0;
  long long pid = 0;
  std::size_t i = prefix.size();
  for (; i < entry.size() && entry[i] >= '0' && entry[i] <= '9'; ++i) {
    pid = pid * 10 + (entry[i] - '0');
    if (pid > INT32_MAX) return 0;
  }
  if (i == prefix.size() || i + 1 >= entry.size() || entry[i] != '-') return 0;
  for (++i; i < entry.size(); ++i)
    if (entry[i] < '0' || entry[i] > '9') return 0;
  return static_cast<pid_t>(pid);
}

// Removes the user's own temporaries of `name` in the folder whose process
// has ended: what a save that was killed between creating its temporary and
// the rename leaves behind. A temporary of a process that still runs (this
// one included) may be a save in progress and stays.
void RemoveStaleTemporaries(int folderFd, const std::string& name) {
  const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0) return;  // a folder that cannot be listed keeps what it holds
  DIR* dir = ::fdopendir(listFd);
  if (dir == nullptr) {
    ::close(listFd);
    return;
  }
  std::vector<std::string> stale;
  while (const dirent* e = ::readdir(dir)) {
    const std::string entry = e->d_name;
    const pid_t pid = TemporaryOwner(entry, name);
    if (pid <= 0 || pid == ::getpid()) continue;
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
    struct stat st {};
    if (::fstatat(folderFd, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) stale.push_back(entry);
  }
  ::closedir(dir);
  for (const std::string& entry : stale) ::unlinkat(folderFd, entry.c_str(), 0);
}

}  // namespace

bool CIniFile::Load(const std::string& path) {
  std::string buffer;
  if (!ReadWholeFile(path, buffer)) return false;
  std::size_t zero = buffer.find('\0');
  if (zero != std::string::npos) buffer.resize(zero);
  m_Text = std::move(buffer);
  return true;
}

bool CIniFile::Save(const std::string& path) const { return ReplaceFileBytes(path, m_Text); }

bool ReplaceFileBytes(const std::string& path, const std::string& bytes) {
  const std::string target = SaveTarget(path);
  const FolderAndName where = Split(target);
  if (where.name.empty()) return false;
  const Fd folder(OpenFolder(where.folder));
  if (!folder.ok()) return false;
  const char* name = where.name.c_str();

  // What stands there now decides what the new file may be. A new file gets
  // the usual permissions (0666 less the umask); a replaced one keeps its own.
  struct stat old {};
  bool keepMode = false;
  if (::fstatat(folder.get(), name, &old, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISREG(old.st_mode)) {
      // A file the user may not write is not replaced behind its back.
      if (::faccessat(folder.get(), name, W_OK, AT_EACCESS) != 0) return false;
      keepMode = true;
    } else if (!S_ISLNK(old.st_mode)) {
      return false;  // a folder, a pipe or a device is never replaced
    }
  } else if (errno != ENOENT) {
    return false;
  }

  RemoveStaleTemporaries(folder.get(), where.name);

  // A unique name beside the file, so the rename stays on one file system and
  // two saves of the same file never share a temporary.
  static unsigned counter = 0;
  std::string temp;
  int created = -1;
  for (int attempt = 0; attempt < 100 && created < 0; ++attempt) {
    temp = TemporaryName(where.name, counter++);
    created = ::openat(folder.get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                       keepMode ? 0600 : 0666);
    if (created < 0 && errno != EEXIST) return false;
  }
  if (created < 0) return false;
  Fd fd(created);
  bool ok = !keepMode || ::fchmod(fd.get(), old.st_mode & 07777) == 0;
  ok = ok && WriteAll(fd.get(), bytes.data(), bytes.size()) && ::fsync(fd.get()) == 0;
  ok = fd.Close() && ok;
  if (ok) ok = ::renameat(folder.get(), temp.c_str(), folder.get(), name) == 0;
  if (!ok) ::unlinkat(folder.get(), temp.c_str(), 0);
  return ok;
}

void RemoveStaleSaves(const std::string& path) {
  const FolderAndName where = Split(SaveTarget(path));
  if (where.name.empty()) return;
  const Fd folder(OpenFolder(where.folder));
  if (folder.ok()) RemoveStaleTemporaries(folder.get(), where.name);
}

void CIniFile::Clear() {
  m_Text.clear();
  m_SearchPosition = 0;
}

std::string CIniFile::FindValue(const std::string& key, std::size_t start) {
  std::string marker = key + "=\"";
  std::size_t at = m_Text.find(marker, start);
  if (at == std::string::npos) return {};
  std::size_t begin = at + marker.size();
  std::size_t end = m_Text.find('"', begin);
  if (end == std::string::npos) return {};
  m_SearchPosition = end + 1;
  return m_Text.substr(begin, end - begin);
}

std::string CIniFile::GetString(const std::string& key, const std::string& defaultValue) {
  std::string value = FindValue(key, 0);
  return value.empty() ? defaultValue : value;
}

std::int32_t CIniFile::GetInt(const std::string& key, std::int32_t defaultValue) {
  std::string value = FindValue(key, 0);
  return value.empty() ? defaultValue : ToInt32(value);
}

bool CIniFile::GetBool(const std::string& key, bool defaultValue) {
  std::string value = FindValue(key, 0);
  return value.empty() ? defaultValue : ToInt32(value) == 1;
}

std::string CIniFile::FindNext(const std::string& key) { return FindValue(key, m_SearchPosition); }

void CIniFile::AddString(const std::string& key, const std::string& value) {
  m_Text += key;
  m_Text += "=\"";
  m_Text += value;
  m_Text += "\"\r\n";
}

void CIniFile::AddInt(const std::string& key, std::int32_t value) {
  char digits[16];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  AddString(key, std::string(digits, end.ptr));
}

void CIniFile::AddBool(const std::string& key, bool value) { AddString(key, value ? "1" : "0"); }

std::int32_t ToInt32(const std::string& value) {
  // By hand rather than with strtol, whose idea of white space and digits
  // follows the process's locale.
  std::size_t i = 0;
  while (i < value.size() && (value[i] == ' ' || (value[i] >= '\t' && value[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
  std::int64_t v = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    v = v * 10 + (value[i] - '0');
    if (v > std::int64_t{INT32_MAX} + 1) break;  // saturated either way; the rest changes nothing
  }
  if (negative) v = -v;
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

}  // namespace storage
