/*
 * Reads and writes whole files through POSIX descriptors, walks a project tree, and reports
 * failures as PackError. ReadProjectFile is ReadRegularFileBytes with a fixed limit, and
 * WriteFileText passes through WriteFileBytes, which truncates the target in place, while
 * ReplaceWholeFile hands a writing callback to ReplaceFile. CheckProjectTree resolves the root and
 * the skipped path first, then WalkFolder recurses with one shared TreeWalk, whose set of entered
 * folders ends link cycles.
 */
#include "file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

#include "base/atomic_file.h"
#include "pack_error.h"

namespace ludora::pack {
namespace {

// Closes the descriptor on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor number a second time.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, so that a failing close (a full disk on NFS) is seen.
  bool Close() {
    const int fd = fd_;
    // Cleared before the close, so the destructor does not close the number again, even when this
    // close fails.
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// The shift drops the remainder: 512 << 20 bytes read "512 MiB", and anything below 1 << 20 reads
// "0 MiB".
std::string MiB(uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

struct TreeWalk {
  fs::path root;  // canonical
  fs::path skip;  // canonical, or empty
  std::set<fs::path> walked;
};

// `shown_dir` is the path from the root for messages: empty at the root, then "a", then "a/b".
void WalkFolder(TreeWalk& walk, const fs::path& dir, const std::string& shown_dir) {
  std::error_code ec;
  fs::directory_iterator it(dir, ec), end;
  if (ec) throw PackError(shown_dir + ": cannot be listed (" + ec.message() + ")");
  for (; it != end; it.increment(ec)) {
    if (ec) throw PackError(shown_dir + ": cannot be listed (" + ec.message() + ")");
    const fs::path path = it->path();
    const std::string name = path.filename().string();
    if (name.empty() || name[0] == '.') continue;
    const std::string shown = shown_dir.empty() ? name : shown_dir + "/" + name;
    std::error_code link_ec;
    // Looks at the link itself, whereas fs::status below follows it; telling a link from its
    // target needs both.
    const fs::file_status own = fs::symlink_status(path, link_ec);
    // A dangling link is judged by where it points, which canonical forms
    // cannot follow.
    const fs::path pointed = fs::is_symlink(own) ? dir / fs::read_symlink(path, link_ec) : path;
    // Resolves the part that exists and keeps the rest as text, so a dangling link still gets a
    // path to compare with the root. A relative target was joined to `dir`; an absolute one
    // replaces it.
    fs::path real = fs::weakly_canonical(pointed, link_ec);
    // A real folder at the skipped path is still walked; a file there, or a link leading to it, is
    // passed over.
    if (!walk.skip.empty() && !link_ec && real == walk.skip && !fs::is_directory(own)) continue;
    if (fs::is_symlink(own) && (link_ec || !IsInside(walk.root, real))) {
      throw PackError(shown + ": is a symbolic link that leads out of the project folder");
    }
    std::error_code status_ec;
    const fs::file_status target = fs::status(path, status_ec);
    if (!fs::exists(target)) continue;  // a dangling link inside: reading it reports it
    if (fs::is_directory(target)) {
      // The set holds resolved paths: a link back to the root resolves to an entry already there,
      // so it is not entered again. `path` is passed on instead of `real`, so entries keep the
      // names they were reached by.
      if (walk.walked.insert(real).second) WalkFolder(walk, path, shown);
    } else if (!fs::is_regular_file(target)) {
      throw PackError(shown + ": is not a regular file or folder");
    }
  }
}

}  // namespace

std::string OsReason(int err) { return std::strerror(err); }

mode_t Umasked(mode_t mode) {
  // The mask can only be read by setting it, so it is put back at once. With a mask of 022, mode
  // 0666 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mode & ~mask;
}

std::vector<uint8_t> ReadRegularFileBytes(const fs::path& path, const std::string& shown, uint64_t max_bytes) {
  // Not blocking: a FIFO would wait for a writer before fstat could refuse it.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    if (errno == ENOENT) throw PackError(shown + ": does not exist");
    throw PackError(shown + ": cannot be read (" + OsReason(errno) + ")");
  }
  struct stat st {};
  // Asks about the open descriptor, not the path, so the file checked is the one that is read.
  if (::fstat(fd.get(), &st) != 0) throw PackError(shown + ": cannot be read (" + OsReason(errno) + ")");
  if (!S_ISREG(st.st_mode)) throw PackError(shown + ": is not a file");
  // Refuses by the reported size before any memory is reserved for it.
  if (static_cast<uint64_t>(st.st_size) > max_bytes) {
    throw PackError(shown + ": is larger than " + MiB(max_bytes) + ", more than a game may hold");
  }
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(st.st_size));
  constexpr size_t kBlock = size_t{1} << 20;
  for (;;) {
    const size_t at = bytes.size();
    // A file that grows while it is read stops at the limit too.
    if (at > max_bytes) throw PackError(shown + ": is larger than " + MiB(max_bytes) + ", more than a game may hold");
    // Grows by a full block, then trims to what arrived. A file of 1.5 MiB may come as 1 MiB, 0.5
    // MiB and a read of 0, which ends the loop. Exactly `max_bytes` is accepted.
    bytes.resize(at + kBlock);
    const ssize_t got = ::read(fd.get(), bytes.data() + at, kBlock);
    if (got < 0 && errno == EINTR) {
      // Takes the unused block back, so the retry starts at the same offset.
      bytes.resize(at);
      continue;
    }
    if (got < 0) throw PackError(shown + ": cannot be read (" + OsReason(errno) + ")");
    bytes.resize(at + static_cast<size_t>(got));
    if (got == 0) break;
  }
  return bytes;
}

std::vector<uint8_t> ReadProjectFile(const fs::path& path, const std::string& shown) {
  return ReadRegularFileBytes(path, shown, kMaxProjectFileBytes);
}

void WriteFileBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (fd.get() < 0) throw PackError(path.string() + ": cannot be written (" + OsReason(errno) + ")");
  // Close runs only after a complete write; otherwise the destructor closes the descriptor.
  if (!WriteAll(fd.get(), bytes.data(), bytes.size()) || !fd.Close()) {
    throw PackError(path.string() + ": cannot be written (" + OsReason(errno) + ")");
  }
}

void WriteFileText(const fs::path& path, const std::string& text) {
  WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

void ReplaceWholeFile(const fs::path& path, const std::vector<uint8_t>& bytes, bool executable) {
  const mode_t mode = Umasked(executable ? 0777 : 0666);
  // Cleared so that a failure that sets no errno is reported as EIO and not with a stale reason.
  errno = 0;
  if (!ReplaceFile(path.string(), mode, [&bytes](int fd) { return WriteAll(fd, bytes.data(), bytes.size()); })) {
    throw PackError(path.string() + ": cannot be written (" + OsReason(errno ? errno : EIO) + ")");
  }
}

void MakeFolder(const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) throw PackError(path.string() + ": cannot be made (" + ec.message() + ")");
}

void CheckProjectTree(const fs::path& root, const fs::path& skip) {
  TreeWalk walk;
  std::error_code ec;
  walk.root = fs::canonical(root, ec);
  if (ec) throw PackError(root.string() + ": not a project folder (" + ec.message() + ")");
  // The skipped file need not exist yet, which fs::canonical would refuse.
  if (!skip.empty()) walk.skip = fs::weakly_canonical(skip, ec);
  walk.walked.insert(walk.root);
  WalkFolder(walk, root, "");
}

bool IsInside(const fs::path& dir, const fs::path& path) {
  // Compares whole components as text: from /a/b, the path /a/b gives "." and /a/b/c gives "c",
  // both inside, while /a/bc gives "../bc", outside.
  const fs::path rel = path.lexically_relative(dir);
  return !rel.empty() && *rel.begin() != "..";
}

}  // namespace ludora::pack
