// Case-insensitive names as the file system, the registry and INI files of
// the games' original platform compare them: letters of the game's code
// page (base/codepage.h) fold to one case, accented ones included.
#pragma once

#include <string>
#include <string_view>

namespace ludora {

// The name with every letter of the code page in upper case.
std::string FoldNameCase(std::string_view name);

bool SameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace ludora
