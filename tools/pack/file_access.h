// The packer's one way in and out of the file system: whole files read and
// written with the operating system's reason in every failure, and the
// checks that keep a project folder from reaching outside itself.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ludora::pack {

namespace fs = std::filesystem;

// No file of a project may be larger: a game file holds a sound, an
// included or an extension file of at most this size, and a JSON or code
// file anywhere near it is a mistake (or /dev/zero behind a link).
inline constexpr uint64_t kMaxProjectFileBytes = uint64_t{512} << 20;

// The longest file name (one path component) Linux file systems take.
inline constexpr size_t kMaxFileNameBytes = 255;

// The text of the operating system's error `err` ("No such file or directory").
std::string OsReason(int err);

// `mode` less the process's umask, as a newly made file or folder gets it.
mode_t Umasked(mode_t mode);

// The bytes of the regular file at `path`, at most `max_bytes` of them.
// FIFOs, devices and folders are refused before anything is read, so that
// nothing blocks or reads without end. PackError names `shown`.
std::vector<uint8_t> ReadRegularFileBytes(const fs::path& path, const std::string& shown, uint64_t max_bytes);

// A file of the project folder: ReadRegularFileBytes within kMaxProjectFileBytes.
std::vector<uint8_t> ReadProjectFile(const fs::path& path, const std::string& shown);

// Writes `bytes` to a new file at `path` (replacing one that is there).
void WriteFileBytes(const fs::path& path, const std::vector<uint8_t>& bytes);
void WriteFileText(const fs::path& path, const std::string& text);

// Replaces the file at `path` in one step with `bytes` (mode 0666, or 0777
// when `executable`, less the umask): a failure leaves what was there.
void ReplaceWholeFile(const fs::path& path, const std::vector<uint8_t>& bytes, bool executable);

// Makes `path` and its missing parents.
void MakeFolder(const fs::path& path);

// Walks the project folder `root` as the packer lists it (names starting
// with "." are left out, and so is `skip`, the game file being written) and
// refuses, naming the entry, a symbolic link that leads out of the folder
// and anything that is neither a regular file nor a folder (a FIFO, a
// device, a socket). Links to folders inside are walked where they lead.
void CheckProjectTree(const fs::path& root, const fs::path& skip = {});

// True when `path` is `dir` or lies below it; both absolute and canonical.
bool IsInside(const fs::path& dir, const fs::path& path);

}  // namespace ludora::pack
