// The files that hold one sprite (".ldspr") or one background (".ldbck"),
// as the authoring tool saves them: a magic number, then a compressed block
// with a version, the resource's fields and its images. Every count and size
// in them is checked against the bytes left before anything is allocated,
// and a file that is short, corrupt or of another version is refused whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "gamefile/resource_records.h"

namespace ludora {

inline constexpr int32_t kResourceFileMagic = 1234321;
inline constexpr int32_t kSpriteFileVersion = 800;
inline constexpr int32_t kBackgroundFileVersion = 710;

// The sprite the bytes hold, images with their transparent colours filled
// in and masks made from the stored options; false, leaving `out` as it
// was, when the bytes are not a sprite file.
bool DecodeSpriteFile(const uint8_t* bytes, size_t size, CSprite& out);
bool LoadSpriteFile(const std::string& path, CSprite& out);
// The same for a background file.
bool DecodeBackgroundFile(const uint8_t* bytes, size_t size, CBackground& out);
bool LoadBackgroundFile(const std::string& path, CBackground& out);

// A file name the game gave, as a path of this system ("" for a name with a
// NUL byte, which C interfaces would cut short into another name).
std::string GameReadPath(std::string_view game_name);

// Whether the path names a file (not a directory) that exists.
bool FileExists(const std::string& path);

// Whether a file name ends in this extension (".ldspr"), in any case.
bool HasExtension(std::string_view path, std::string_view extension);

}  // namespace ludora
