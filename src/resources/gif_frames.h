// The frames of an animated GIF file as whole pictures: each frame drawn
// onto a canvas of the image's size, the way sprites loaded from such a
// file get their subimages.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/bitmap32.h"

namespace ludora {

// The canvas colour: red 64, green 128, blue 0. Transparent parts of a frame
// show it, so the remove-background treatment finds it in the corner.
inline constexpr uint8_t kGifCanvasRed = 64, kGifCanvasGreen = 128, kGifCanvasBlue = 0;

// One opaque picture per frame, at least 1 × 1. The canvas starts filled with
// the canvas colour and is filled again after every frame unless the frame
// asks not to be disposed, so such frames build on each other. None when the
// file cannot be read, is not a GIF, has no frames, or would hold more than
// `max_pixels` pixels over all its frames.
std::optional<std::vector<TBitmap32>> LoadGifFrames(const std::string& path, int64_t max_pixels);
std::optional<std::vector<TBitmap32>> DecodeGifFrames(const uint8_t* bytes, size_t size, int64_t max_pixels);
// Whether the bytes begin as a GIF file does.
bool LooksLikeGif(const uint8_t* bytes, size_t size);

}  // namespace ludora
