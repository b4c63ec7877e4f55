/*
 * Checks file names given by the game, turns them into host paths, and opens, writes or copies the
 * files. Anything that writes asks MayWrite first, with the name as the game wrote it, and
 * converts it with HostPath afterwards. Outside secure mode MayWrite lets every name pass, and
 * plain reading is not restricted in either mode. Whole-file writes and copies go through
 * ReplaceFile, while OpenGameFile hands the caller a descriptor to close.
 */
#include "shell/game_files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/atomic_file.h"
#include "base/paths.h"
#include "shell/context.h"

namespace ludora {
namespace {

// Any of these bits makes an open count as writing. O_RDONLY is 0 on Linux and has no bit to test,
// so O_RDONLY | O_CREAT still counts, because it can create a file.
constexpr int kWriteFlags = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND;

bool CopyContents(int from, int to) {
  uint8_t buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    // A signal interrupted the read before any data came, so it is tried again instead of failing
    // the copy.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!WriteAll(to, buffer, static_cast<size_t>(n))) return false;
  }
}

}  // namespace

bool IsLocalFileName(std::string_view name) {
  // The length 3 is given because the literal contains a NUL, where a plain C string would end and
  // drop it from the set.
  if (name.empty() || name.find_first_of(std::string_view("\\/\0", 3)) != std::string_view::npos) return false;
  // A drive stands for the working directory, so "C:" and "C:.." are no bare names either.
  const std::string host = GamePathToFileSystem(name);
  return !host.empty() && host != "." && host != "..";
}

std::string HostPath(std::string_view game_name) {
  if (game_name.find('\0') != std::string_view::npos) return "";
  return GamePathToFileSystem(game_name);
}

bool MayWrite(const GameContext& game, std::string_view game_name) {
  if (!game.runtime.secure_mode) return true;
  if (!IsLocalFileName(game_name)) return false;
  struct stat st{};
  // lstat looks at the link itself, where stat would follow it. A name that does not exist yet
  // makes lstat fail and is allowed, so new files can be created.
  return !(::lstat(HostPath(game_name).c_str(), &st) == 0 && S_ISLNK(st.st_mode));
}

int OpenGameFile(const GameContext& game, std::string_view game_name, int flags, GameWriteResult& result) {
  const bool writes = (flags & kWriteFlags) != 0;
  if (writes && !MayWrite(game, game_name)) {
    result = GameWriteResult::kRefused;
    return -1;
  }
  // With O_NOFOLLOW, open fails with ELOOP on a symbolic link, which is reported below as a
  // refusal.
  if (writes && game.runtime.secure_mode) flags |= O_NOFOLLOW;
  const std::string host = HostPath(game_name);
  int fd = host.empty() ? (errno = ENOENT, -1) : ::open(host.c_str(), flags | O_CLOEXEC, 0666);
  struct stat st{};
  if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {  // only files are opened
    ::close(fd);
    // errno is set after close, which may change it.
    fd = -1;
    errno = EISDIR;
  }
  if (fd >= 0) {
    result = GameWriteResult::kDone;
  } else {
    // A link that appeared after the check above.
    result = writes && game.runtime.secure_mode && errno == ELOOP ? GameWriteResult::kRefused : GameWriteResult::kFailed;
  }
  return fd;
}

GameWriteResult WriteGameFile(const GameContext& game, std::string_view game_name, std::span<const uint8_t> bytes) {
  if (!MayWrite(game, game_name)) return GameWriteResult::kRefused;
  const std::string host = HostPath(game_name);
  if (host.empty()) return GameWriteResult::kFailed;
  auto fill = [&bytes](int fd) { return WriteAll(fd, bytes.data(), bytes.size()); };
  const bool ok = ReplaceFile(host, DefaultFileMode(), fill);
  return ok ? GameWriteResult::kDone : GameWriteResult::kFailed;
}

GameWriteResult CopyGameFile(const GameContext& game, std::string_view from, std::string_view to) {
  if (!MayWrite(game, to)) return GameWriteResult::kRefused;
  const std::string source = HostPath(from);
  const std::string target = HostPath(to);
  if (source.empty() || target.empty()) return GameWriteResult::kFailed;
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return GameWriteResult::kFailed;
  struct stat st{};
  // Only regular files are copied. The mask keeps the permission bits and drops set-user-ID,
  // set-group-ID and sticky, so mode 04755 becomes 0755.
  bool ok = ::fstat(in, &st) == 0 && S_ISREG(st.st_mode) &&
            ReplaceFile(target, st.st_mode & 0777, [in](int out) { return CopyContents(in, out); });
  ::close(in);
  return ok ? GameWriteResult::kDone : GameWriteResult::kFailed;
}

}  // namespace ludora
