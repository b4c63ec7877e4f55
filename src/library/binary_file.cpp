/*
 * Reads and writes one byte per system call on a descriptor owned from Attach to Close,
 * unbuffered, so reads, writes and seeks share the system's file offset.
 */
#include "library/binary_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace ludora {

void BinaryFile::Attach(int fd) {
  Close();
  fd_ = fd;
}

bool BinaryFile::Close() {
  if (fd_ < 0) return true;
  const bool ok = ::close(fd_) == 0;
  // Cleared even if close failed, since the number may already belong to another file.
  fd_ = -1;
  return ok;
}

// ftruncate leaves the offset alone; without the seek, the next write could leave a gap of zeros
// before it.
bool BinaryFile::Rewrite() { return ::ftruncate(fd_, 0) == 0 && ::lseek(fd_, 0, SEEK_SET) == 0; }

bool BinaryFile::Size(int64_t& out) const {
  struct stat st{};
  if (::fstat(fd_, &st) != 0) return false;
  out = st.st_size;
  return true;
}

bool BinaryFile::Position(int64_t& out) const {
  const off_t at = ::lseek(fd_, 0, SEEK_CUR);
  if (at < 0) return false;
  out = at;
  return true;
}

bool BinaryFile::Seek(int64_t position) { return position >= 0 && ::lseek(fd_, position, SEEK_SET) == position; }

bool BinaryFile::ReadByte(uint8_t& out) {
  for (;;) {
    const ssize_t n = ::read(fd_, &out, 1);
    if (n < 0 && errno == EINTR) continue;
    return n == 1;
  }
}

bool BinaryFile::WriteByte(uint8_t byte) {
  for (;;) {
    const ssize_t n = ::write(fd_, &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    return n == 1;
  }
}

}  // namespace ludora
