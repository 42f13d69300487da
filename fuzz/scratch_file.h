// SPDX-License-Identifier: MIT
// A private scratch folder for fuzz targets that must hand their input over as a file.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace fuzzing {

// One folder per process, in memory where the machine offers it, so that the
// many small files of a run cost no disk writes.
inline const std::string& ScratchFolder() {
  static const std::string folder = [] {
    std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    if (const char* t = std::getenv("CALVORA_FUZZ_TMP")) base = t;
    std::string templ = base + "/calvora-fuzz-XXXXXX";
    if (mkdtemp(templ.data()) == nullptr) std::abort();
    return templ + "/";
  }();
  return folder;
}

// Replaces the file `name` in the scratch folder with the bytes; returns its path.
inline std::string WriteScratch(const char* name, const std::uint8_t* data, std::size_t size) {
  const std::string path = ScratchFolder() + name;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::abort();
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n <= 0) std::abort();
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  close(fd);
  return path;
}

// Stops the run with a message that libFuzzer's crash report shows.
[[noreturn]] inline void Fail(const char* what) {
  const std::size_t n = __builtin_strlen(what);
  (void)!write(2, what, n);
  (void)!write(2, "\n", 1);
  __builtin_trap();
}

}  // namespace fuzzing
