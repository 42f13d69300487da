// SPDX-License-Identifier: MIT
// CIniFile: lookups by marker, appended entries, whole-file load and atomic save.
#include "storage/inifile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace storage {

namespace {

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

}  // namespace

bool CIniFile::Load(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // Only a regular file has a size to read up to; a folder, a pipe or a device
  // would fail or never end.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
    ::close(fd);
    return false;
  }
  std::string buffer(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  while (got < buffer.size()) {
    ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the file shrank, or a read error: keep what arrived
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  buffer.resize(got);
  std::size_t zero = buffer.find('\0');
  if (zero != std::string::npos) buffer.resize(zero);
  m_Text = std::move(buffer);
  return true;
}

bool CIniFile::Save(const std::string& path) const { return ReplaceFileBytes(path, m_Text); }

bool ReplaceFileBytes(const std::string& path, const std::string& bytes) {
  if (path.empty()) return false;
  // An existing file keeps its permission bits; a new one gets the usual 0666
  // less the process's umask.
  struct stat old {};
  const bool existed = ::stat(path.c_str(), &old) == 0;
  if (existed && !S_ISREG(old.st_mode)) return false;
  // A unique name beside the file, so the rename stays on one file system and
  // two saves of the same file never share a temporary.
  static unsigned counter = 0;
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  bool ok = (!existed || ::fchmod(fd, old.st_mode & 07777) == 0) && WriteAll(fd, bytes.data(), bytes.size()) &&
            ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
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

void CIniFile::AddInt(const std::string& key, std::int32_t value) { AddString(key, std::to_string(value)); }

void CIniFile::AddBool(const std::string& key, bool value) { AddString(key, value ? "1" : "0"); }

std::int32_t ToInt32(const std::string& value) {
  // strtoll saturates at the 64-bit limits, which lie beyond the 32-bit ones.
  long long v = std::strtoll(value.c_str(), nullptr, 10);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

}  // namespace storage
