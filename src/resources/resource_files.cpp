#include "resources/resource_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "base/file_bytes.h"
#include "base/paths.h"
#include "base/stream.h"
#include "gamefile/mask.h"
#include "gamefile/record_io.h"
#include "resources/background.h"
#include "resources/image_treatments.h"

namespace ludora {
namespace {

// Version, width and height: the least a stored image takes.
constexpr size_t kMinImageBytes = 12;
// The inflated body holds the pixels, so bounding it bounds every image.
constexpr size_t kMaxBodyBytes = static_cast<size_t>(kMaxImagePixels) * 4 + 4096;

// The body of a file with this version, or false.
bool OpenBody(const uint8_t* bytes, size_t size, int32_t version, CStream& body) {
  CStream file(bytes, size);
  if (ReadInt(file) != kResourceFileMagic) return false;
  body = ReadCompressedBlock(file, kMaxBodyBytes);
  return ReadInt(body) == version;
}

bool ReadImageTreated(CStream& s, TBitmap32& image) {
  if (!ReadBitmap(s, image)) return false;
  FillTransparentColors(image);
  return true;
}

bool ReadSpriteBody(CStream& body, CSprite& sprite) {
  sprite.origin_x = ReadInt(body);
  sprite.origin_y = ReadInt(body);
  const int32_t count = ReadInt(body);
  if (count < 0 || static_cast<uint64_t>(count) * kMinImageBytes > body.Remaining()) return false;
  sprite.images.resize(static_cast<size_t>(count));
  for (TBitmap32& image : sprite.images)
    if (!ReadImageTreated(body, image)) return false;
  MaskOptions options;
  options.shape = ReadInt(body);
  options.tolerance = ReadInt(body);
  const bool separate = ReadBool(body);
  options.box_mode = ReadInt(body);
  options.manual.left = ReadInt(body);  // stored left, right, bottom, top
  options.manual.right = ReadInt(body);
  options.manual.bottom = ReadInt(body);
  options.manual.top = ReadInt(body);
  // An image with no pixels holds nothing to draw or collide with.
  std::erase_if(sprite.images, [](const TBitmap32& image) { return image.Empty(); });
  CreateSpriteMasks(sprite, separate, options);
  return true;
}

bool LoadFile(const std::string& path, std::vector<uint8_t>& bytes) { return ReadRegularFile(path, bytes); }

}  // namespace

bool DecodeSpriteFile(const uint8_t* bytes, size_t size, CSprite& out) {
  try {
    CStream body;
    if (!OpenBody(bytes, size, kSpriteFileVersion, body)) return false;
    CSprite sprite;
    if (!ReadSpriteBody(body, sprite)) return false;
    out = std::move(sprite);
    return true;
  } catch (const StreamError&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool DecodeBackgroundFile(const uint8_t* bytes, size_t size, CBackground& out) {
  try {
    CStream body;
    if (!OpenBody(bytes, size, kBackgroundFileVersion, body)) return false;
    ReadBool(body);  // fields of the authoring tool the runner has no use for
    for (int i = 0; i < 6; ++i) ReadInt(body);
    CBackground background;
    if (!ReadImageTreated(body, background.image)) return false;
    out = std::move(background);
    return true;
  } catch (const StreamError&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool LoadSpriteFile(const std::string& path, CSprite& out) {
  std::vector<uint8_t> bytes;
  return LoadFile(path, bytes) && DecodeSpriteFile(bytes.data(), bytes.size(), out);
}

bool LoadBackgroundFile(const std::string& path, CBackground& out) {
  std::vector<uint8_t> bytes;
  return LoadFile(path, bytes) && DecodeBackgroundFile(bytes.data(), bytes.size(), out);
}

std::string GameReadPath(std::string_view game_name) {
  if (game_name.find('\0') != std::string_view::npos) return "";
  return GamePathToFileSystem(game_name);
}

bool FileExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

bool HasExtension(std::string_view path, std::string_view extension) {
  if (path.size() < extension.size()) return false;
  const std::string_view tail = path.substr(path.size() - extension.size());
  return std::equal(tail.begin(), tail.end(), extension.begin(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? a + 32 : a) == (b >= 'A' && b <= 'Z' ? b + 32 : b);
  });
}

}  // namespace ludora
