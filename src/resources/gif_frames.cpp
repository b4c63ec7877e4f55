#include "resources/gif_frames.h"

#include <gif_lib.h>

#include <algorithm>
#include <memory>

#include "base/file_bytes.h"

namespace ludora {
namespace {

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

void FillCanvas(TBitmap32& canvas) {
  for (size_t i = 0; i < canvas.pixels.size(); i += 4) {
    canvas.pixels[i] = kGifCanvasBlue;
    canvas.pixels[i + 1] = kGifCanvasGreen;
    canvas.pixels[i + 2] = kGifCanvasRed;
    canvas.pixels[i + 3] = 255;
  }
}

// Draws one frame at its position; the parts outside the canvas and the
// transparent index are left as they are.
void DrawFrame(const GifFileType& gif, const SavedImage& frame, int transparent, TBitmap32& canvas) {
  const GifImageDesc& d = frame.ImageDesc;
  const ColorMapObject* map = d.ColorMap != nullptr ? d.ColorMap : gif.SColorMap;
  if (map == nullptr || frame.RasterBits == nullptr) return;
  // Only the part on the canvas is visited: a frame may declare a size far
  // beyond it.
  const int64_t y0 = std::max<int64_t>(0, -int64_t{d.Top}), y1 = std::min<int64_t>(d.Height, int64_t{canvas.height} - d.Top);
  const int64_t x0 = std::max<int64_t>(0, -int64_t{d.Left}), x1 = std::min<int64_t>(d.Width, int64_t{canvas.width} - d.Left);
  for (int64_t y = y0; y < y1; ++y) {
    const int cy = static_cast<int>(d.Top + y);
    for (int64_t x = x0; x < x1; ++x) {
      const int cx = static_cast<int>(d.Left + x);
      const int index = frame.RasterBits[static_cast<size_t>(y) * static_cast<size_t>(d.Width) + static_cast<size_t>(x)];
      if (index == transparent || index >= map->ColorCount) continue;
      const GifColorType& c = map->Colors[index];
      uint8_t* p = canvas.Pixel(cx, cy);
      p[0] = c.Blue;
      p[1] = c.Green;
      p[2] = c.Red;
      p[3] = 255;
    }
  }
}

// The bytes of a GIF held in memory, read by giflib as it asks.
struct MemoryInput {
  const uint8_t* bytes;
  size_t size;
  size_t at = 0;
};

int ReadMemory(GifFileType* gif, GifByteType* out, int wanted) {
  auto* in = static_cast<MemoryInput*>(gif->UserData);
  const size_t n = std::min(static_cast<size_t>(std::max(wanted, 0)), in->size - in->at);
  std::copy_n(in->bytes + in->at, n, out);
  in->at += n;
  return static_cast<int>(n);
}

// Each frame is one more picture of the canvas' size, and giflib holds
// every frame's pixels at once: images declaring more than the limit are
// refused before they are read.
bool FitsLimit(const GifFileType& gif, int64_t max_pixels) {
  return int64_t{std::max(1, gif.SWidth)} * std::max(1, gif.SHeight) <= max_pixels;
}

}  // namespace

bool LooksLikeGif(const uint8_t* bytes, size_t size) {
  return size >= 6 && std::equal(bytes, bytes + 4, "GIF8");
}

std::optional<std::vector<TBitmap32>> DecodeGifFrames(const uint8_t* bytes, size_t size, int64_t max_pixels) {
  int error = 0;
  MemoryInput input{bytes, size};
  GifFile gif(DGifOpen(&input, ReadMemory, &error));
  if (!gif || !FitsLimit(*gif, max_pixels)) return std::nullopt;
  // A damaged file may still have given whole frames; those are used.
  if (DGifSlurp(gif.get()) != GIF_OK && gif->ImageCount == 0) return std::nullopt;
  if (gif->ImageCount <= 0) return std::nullopt;
  const int32_t width = std::max(1, gif->SWidth);
  const int32_t height = std::max(1, gif->SHeight);
  if (int64_t{width} * height * gif->ImageCount > max_pixels) return std::nullopt;
  TBitmap32 canvas;
  canvas.Resize(width, height);
  FillCanvas(canvas);
  std::vector<TBitmap32> frames;
  frames.reserve(static_cast<size_t>(gif->ImageCount));
  for (int i = 0; i < gif->ImageCount; ++i) {
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    DGifSavedExtensionToGCB(gif.get(), i, &control);
    DrawFrame(*gif, gif->SavedImages[i], control.TransparentColor, canvas);
    frames.push_back(canvas);
    if (control.DisposalMode != DISPOSE_DO_NOT) FillCanvas(canvas);
  }
  return frames;
}

std::optional<std::vector<TBitmap32>> LoadGifFrames(const std::string& path, int64_t max_pixels) {
  std::vector<uint8_t> bytes;
  if (!ReadRegularFile(path, bytes)) return std::nullopt;
  return DecodeGifFrames(bytes.data(), bytes.size(), max_pixels);
}

}  // namespace ludora
