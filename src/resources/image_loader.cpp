/*
 * Turns picture bytes, in memory or read from a file, into frames; bytes that begin as a GIF go to
 * the GIF decoder alone, with no second try if it fails.
 */
#include "resources/image_loader.h"

#include <utility>

#include "base/file_bytes.h"
#include "base/png.h"
#include "resources/gif_frames.h"

namespace ludora {

std::optional<Picture> DecodePicture(const uint8_t* bytes, size_t size, int64_t max_pixels) {
  Picture picture;
  if (LooksLikeGif(bytes, size)) {
    std::optional<std::vector<TBitmap32>> frames = DecodeGifFrames(bytes, size, max_pixels);
    if (!frames) return std::nullopt;
    picture.frames = std::move(*frames);
    picture.animated = true;
    return picture;
  }
  std::optional<TBitmap32> image = DecodeImage(bytes, size, max_pixels);
  // The product is taken in 64 bits: 65536 × 65536 would overflow 32.
  if (!image || image->Empty() || int64_t{image->width} * image->height > max_pixels) return std::nullopt;
  picture.frames.push_back(std::move(*image));
  return picture;
}

std::optional<Picture> LoadPicture(const std::string& path, int64_t max_pixels) {
  std::vector<uint8_t> bytes;
  if (!ReadRegularFile(path, bytes)) return std::nullopt;
  return DecodePicture(bytes.data(), bytes.size(), max_pixels);
}

}  // namespace ludora
