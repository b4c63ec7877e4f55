// Writing a whole file so that a failure never leaves a truncated one: the
// bytes go to a private sibling first, are flushed to the disk, and the
// sibling then replaces the target in one step.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ludora {

// Writes all `size` bytes, going on after short writes and interruptions.
bool WriteAll(int fd, const void* data, size_t size);

// The mode a newly created file gets: 0666 less the process's umask.
mode_t DefaultFileMode();

// Lets `fill` write the new contents into a sibling of `path` (given its
// descriptor), gives the sibling `mode`, flushes it and renames it over
// `path`. False, with `path` as it was and no sibling left, when any step
// fails, `fill` included.
bool ReplaceFile(const std::string& path, mode_t mode, const std::function<bool(int fd)>& fill);

// True when the target now holds exactly `bytes` (with the default mode).
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace ludora
