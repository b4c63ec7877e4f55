#include "base/atomic_file.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace ludora {

bool WriteAll(int fd, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

mode_t DefaultFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

bool ReplaceFile(const std::string& path, mode_t mode, const std::function<bool(int fd)>& fill) {
  std::string temp = path + ".ludora-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  // The data must be on the disk before the name points at it, or a crash
  // soon after the rename could leave an empty file where the old one was.
  bool ok = ::fchmod(fd, mode) == 0 && fill(fd) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (ok && ::rename(temp.c_str(), path.c_str()) == 0) return true;
  ::unlink(temp.c_str());
  return false;
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
  return ReplaceFile(path, DefaultFileMode(), [&bytes](int fd) { return WriteAll(fd, bytes.data(), bytes.size()); });
}

}  // namespace ludora
