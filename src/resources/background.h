// Operations on a background's image. Like the sprite operations they make
// no texture; the game-level operations renew it.
#pragma once

#include <string>

#include "gamefile/resource_records.h"

namespace ludora {

// Reads an image file with the treatments. False when the file is missing or
// not an image; the background is then left as it was.
bool LoadBackgroundFromFile(CBackground& background, const std::string& path, bool remove_background, bool smooth);
void CreateBackgroundFromImage(CBackground& background, const TBitmap32& image, bool remove_background, bool smooth);
// Every pixel the colour (0xBBGGRR), opaque. False, leaving the background
// as it was, for a negative size or one too large to hold.
bool CreateBackgroundColor(CBackground& background, int32_t width, int32_t height, int32_t color);
void SetAlphaFromBackground(CBackground& background, const CBackground& other);

// The most pixels a background or sprite image made at run time may have.
inline constexpr int64_t kMaxImagePixels = int64_t(1) << 26;

}  // namespace ludora
