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
void DrawFrame(const GifImageDesc& d, const ColorMapObject* map, const std::vector<GifPixelType>& raster,
               int transparent, TBitmap32& canvas) {
  if (map == nullptr) return;
  // Only the part on the canvas is visited: a frame may declare a size far
  // beyond it.
  const int64_t y0 = std::max<int64_t>(0, -int64_t{d.Top}), y1 = std::min<int64_t>(d.Height, int64_t{canvas.height} - d.Top);
  const int64_t x0 = std::max<int64_t>(0, -int64_t{d.Left}), x1 = std::min<int64_t>(d.Width, int64_t{canvas.width} - d.Left);
  for (int64_t y = y0; y < y1; ++y) {
    const int cy = static_cast<int>(d.Top + y);
    for (int64_t x = x0; x < x1; ++x) {
      const int cx = static_cast<int>(d.Left + x);
      const int index = raster[static_cast<size_t>(y) * static_cast<size_t>(d.Width) + static_cast<size_t>(x)];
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

// A frame's rows, in the order an interlaced frame stores them.
bool ReadRaster(GifFileType* gif, const GifImageDesc& d, std::vector<GifPixelType>& raster) {
  raster.assign(static_cast<size_t>(d.Width) * d.Height, 0);
  auto row = [&](int y) { return DGifGetLine(gif, raster.data() + static_cast<size_t>(y) * d.Width, d.Width); };
  if (!d.Interlace) {
    for (int y = 0; y < d.Height; ++y)
      if (row(y) != GIF_OK) return false;
    return true;
  }
  constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = kStart[pass]; y < d.Height; y += kStep[pass])
      if (row(y) != GIF_OK) return false;
  return true;
}

// The frames, read record by record so that every frame's size is checked
// before its pixels are allocated: a frame may declare itself far larger
// than the canvas it is drawn on.
class FrameReader {
 public:
  FrameReader(GifFileType* gif, int64_t max_pixels) : gif_(gif), max_pixels_(max_pixels) {
    canvas_.Resize(std::max(1, gif->SWidth), std::max(1, gif->SHeight));
    FillCanvas(canvas_);
  }

  // False when the file asks for more than the limit; a damaged file still
  // gives the whole frames before the damage.
  bool Read() {
    for (;;) {
      GifRecordType type = UNDEFINED_RECORD_TYPE;
      if (DGifGetRecordType(gif_, &type) != GIF_OK || type == TERMINATE_RECORD_TYPE) return true;
      if (type == EXTENSION_RECORD_TYPE && !ReadExtension()) return true;
      if (type == IMAGE_DESC_RECORD_TYPE) {
        if (DGifGetImageDesc(gif_) != GIF_OK) return true;
        const GifImageDesc& d = gif_->Image;
        const int64_t canvas = int64_t{canvas_.width} * canvas_.height;
        if (int64_t{d.Width} * d.Height > max_pixels_ || canvas * int64_t(frames_.size() + 1) > max_pixels_)
          return false;
        if (!ReadRaster(gif_, d, raster_)) return true;
        DrawFrame(d, d.ColorMap != nullptr ? d.ColorMap : gif_->SColorMap, raster_, control_.TransparentColor,
                  canvas_);
        frames_.push_back(canvas_);
        if (control_.DisposalMode != DISPOSE_DO_NOT) FillCanvas(canvas_);
        control_ = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
      }
    }
  }

  std::vector<TBitmap32>& Frames() { return frames_; }

 private:
  bool ReadExtension() {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif_, &code, &block) != GIF_OK) return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4)
      DGifExtensionToGCB(block[0], block + 1, &control_);
    while (block != nullptr)
      if (DGifGetExtensionNext(gif_, &block) != GIF_OK) return false;
    return true;
  }

  GifFileType* gif_;
  int64_t max_pixels_;
  TBitmap32 canvas_;
  std::vector<GifPixelType> raster_;
  std::vector<TBitmap32> frames_;
  GraphicsControlBlock control_{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
};

}  // namespace

bool LooksLikeGif(const uint8_t* bytes, size_t size) {
  return size >= 6 && std::equal(bytes, bytes + 4, "GIF8");
}

std::optional<std::vector<TBitmap32>> DecodeGifFrames(const uint8_t* bytes, size_t size, int64_t max_pixels) {
  int error = 0;
  MemoryInput input{bytes, size};
  GifFile gif(DGifOpen(&input, ReadMemory, &error));
  if (!gif || int64_t{std::max(1, gif->SWidth)} * std::max(1, gif->SHeight) > max_pixels) return std::nullopt;
  FrameReader reader(gif.get(), max_pixels);
  if (!reader.Read() || reader.Frames().empty()) return std::nullopt;
  return std::move(reader.Frames());
}

std::optional<std::vector<TBitmap32>> LoadGifFrames(const std::string& path, int64_t max_pixels) {
  std::vector<uint8_t> bytes;
  if (!ReadRegularFile(path, bytes)) return std::nullopt;
  return DecodeGifFrames(bytes.data(), bytes.size(), max_pixels);
}

}  // namespace ludora
