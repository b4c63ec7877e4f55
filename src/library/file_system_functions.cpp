// Files and directories: existence, removal, renaming, copying, creating
// directories, finding files, attributes and disk space.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "library/families.h"
#include "library/file_function_support.h"
#include "library/game_files.h"

namespace ludora {

namespace {

// Answers the script calls that test, delete, rename, copy, create and search for files and
// directories, and that measure disk space. Handlers that call the system on a name themselves
// first turn it into a host path, and an empty host path means there is nothing to act on. Calls
// that change something ask MayWrite first and report a refusal; other failures of theirs bring no
// message. The find calls share the game's one search, so file_find_first has to run before
// file_find_next.
bool StatIs(std::string_view game_name, bool directory) {
  struct stat st{};
  const std::string host = HostPath(game_name);
  return !host.empty() && ::stat(host.c_str(), &st) == 0 && (directory ? S_ISDIR(st.st_mode) : !S_ISDIR(st.st_mode));
}

// A directory gives 0 here, while anything else that exists, even a device, counts as a file. stat
// follows symbolic links, so a link counts as its target.
void FileExists(BuiltinCall& c, RValue& r) { r = StatIs(ArgText(c, 0), false) ? 1.0 : 0.0; }
void DirectoryExists(BuiltinCall& c, RValue& r) { r = StatIs(ArgText(c, 0), true) ? 1.0 : 0.0; }

void Delete(BuiltinCall& c, RValue&) {
  const std::string_view name = ArgText(c, 0);
  if (!MayWrite(c.game, name)) {
    ReportRunError(c, msg::kSecureDeleteFile, name);
    return;
  }
  const std::string host = HostPath(name);
  if (!host.empty()) ::unlink(host.c_str());  // files only, never a directory
}

// Renames without ever replacing an existing entry: the game's data under
// the new name would be lost without a word.
bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
  // The flag makes the kernel check and rename in one step.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Only these two errors mean that the flag or the call is unsupported. Others, such as EEXIST,
  // are real answers and must not lead to the plain rename below, which replaces files.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: check first.
  struct stat st{};
  // lstat also sees a link whose target is gone, so that name counts as taken. Only ENOENT proves
  // the name free; another failure stops the rename.
  return ::lstat(to.c_str(), &st) != 0 && errno == ENOENT && ::rename(from.c_str(), to.c_str()) == 0;
}

void Rename(BuiltinCall& c, RValue&) {
  const std::string_view from = ArgText(c, 0);
  const std::string_view to = ArgText(c, 1);
  // Both names are checked because a rename removes one entry and creates another.
  if (!MayWrite(c.game, from) || !MayWrite(c.game, to)) {
    ReportRunError(c, msg::kSecureRenameFile, std::string(from) + msg::With(msg::kSecureRenameInto, to));
    return;
  }
  const std::string host_from = HostPath(from);
  const std::string host_to = HostPath(to);
  if (!host_from.empty() && !host_to.empty()) RenameWithoutReplacing(host_from, host_to);
}

void Copy(BuiltinCall& c, RValue&) {
  const std::string_view from = ArgText(c, 0);
  const std::string_view to = ArgText(c, 1);
  // The copy itself runs inside this condition, and only if the source name passes too. Both kinds
  // of refusal share one message.
  if (!MayWrite(c.game, from) || CopyGameFile(c.game, from, to) == GameWriteResult::kRefused) {
    ReportRunError(c, msg::kSecureCopyFile, std::string(from) + msg::With(msg::kSecureCopyTo, to));
  }
}

void CreateDirectory(BuiltinCall& c, RValue&) {
  const std::string_view name = ArgText(c, 0);
  if (!MayWrite(c.game, name)) {
    ReportRunError(c, msg::kSecureCreateDirectory, name);
    return;
  }
  const std::string host = HostPath(name);
  std::error_code ec;
  // Creates missing parent directories as well; with ec given, a failure does not throw.
  if (!host.empty()) std::filesystem::create_directories(host, ec);
}

void FindFirst(BuiltinCall& c, RValue& r) {
  FileSearch& search = FilesOf(c.game).search;
  search.Start(ArgText(c, 0), RoundToInt32(ArgReal(c, 1)));  // a bit mask, not a count
  ReturnText(r, search.Next());
}

void FindNext(BuiltinCall& c, RValue& r) { ReturnText(r, FilesOf(c.game).search.Next()); }
void FindClose(BuiltinCall& c, RValue&) { FilesOf(c.game).search.Close(); }

void Attributes(BuiltinCall& c, RValue& r) {
  const int flags = FileAttributes(HostPath(ArgText(c, 0)));
  // -1 has every bit set, so it must be caught before the mask. One shared flag is enough: a
  // read-only regular file has 33, so mask 3 gives 1 and mask 16 gives 0.
  r = flags < 0 ? -1.0 : (flags & RoundToInt64(ArgReal(c, 1))) != 0 ? 1.0 : 0.0;
}

// Drives stand for the working directory, so every drive letter (and no
// drive at all) measures the file system it lies on.
template <bool Free>
void DiskSpace(BuiltinCall& c, RValue& r) {
  r = -1.0;
  const std::string_view drive = ArgText(c, 0);
  // Clearing bit 0x20 turns "c" into "C". An empty argument counts as "A", so it passes the letter
  // test below.
  const char letter = drive.empty() ? 'A' : static_cast<char>(drive[0] & ~0x20);
  struct statvfs fs{};
  if (letter < 'A' || letter > 'Z' || ::statvfs(".", &fs) != 0) return;
  // f_bavail leaves out the blocks reserved for the superuser, so it is what an ordinary process
  // can use.
  const auto blocks = Free ? fs.f_bavail : fs.f_blocks;
  // Multiplied as doubles, so that large disks cannot overflow an integer: 1000 blocks of 4096
  // bytes give 4096000.
  r = static_cast<double>(blocks) * static_cast<double>(fs.f_frsize);
}

constexpr BuiltinFunction kFunctions[] = {
    {"file_exists", 1, FileExists},
    {"file_delete", 1, Delete},
    {"file_rename", 2, Rename},
    {"file_copy", 2, Copy},
    {"directory_exists", 1, DirectoryExists},
    {"directory_create", 1, CreateDirectory},
    {"file_find_first", 2, FindFirst},
    {"file_find_next", 0, FindNext},
    {"file_find_close", 0, FindClose},
    {"file_attributes", 2, Attributes},
    {"disk_free", kAnyArgumentCount, DiskSpace<true>},
    {"disk_size", kAnyArgumentCount, DiskSpace<false>},
};

}  // namespace

BuiltinFamily FileSystemFunctions() { return kFunctions; }

}  // namespace ludora
