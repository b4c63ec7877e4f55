// Reading a whole file into memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ludora {

// The bytes of the regular file at `path`; false when it is not a regular
// file (a device such as /dev/zero never ends, a directory has no bytes) or
// cannot be read.
bool ReadRegularFile(const std::string& path, std::vector<uint8_t>& out);

}  // namespace ludora
