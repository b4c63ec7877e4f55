#include "graphics/image_files.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "base/bmp.h"
#include "base/png.h"
#include "graphics/graphics_state.h"
#include "library/game_files.h"

namespace ludora {
namespace {

bool EndsWithPng(std::string_view name) {
  if (name.size() < 4) return false;
  std::string ext(name.substr(name.size() - 4));
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return std::tolower(ch); });
  return ext == ".png";
}

}  // namespace

bool SaveImageForGame(GameContext& game, TBitmap32 image, std::string_view game_name, bool opaque) {
  if (image.Empty()) return false;
  if (opaque) {
    for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  }
  const std::vector<uint8_t> bytes = EndsWithPng(game_name) ? EncodePng(image) : EncodeBmp(image);
  return WriteGameFile(game, game_name, bytes) == GameWriteResult::kDone;
}

void SaveScreenForGame(GameContext& game, std::string_view game_name) {
  const RenderDevice* device = DeviceOf(game);
  auto image = DeviceOf(game)->ReadPixels(kNoTexture, 0, 0, device->DrawingWidth(), device->DrawingHeight());
  if (image) SaveImageForGame(game, std::move(*image), game_name, true);
}

}  // namespace ludora
