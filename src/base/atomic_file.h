// Writing a whole file so that a failure never leaves a truncated one: the
// bytes go to a private sibling first, which then replaces the target.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ludora {

// True when the target now holds exactly `bytes`.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace ludora
