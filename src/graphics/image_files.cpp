#include "graphics/image_files.h"

#include "base/bmp.h"
#include "base/png.h"
#include "graphics/graphics_state.h"
#include "library/game_files.h"
#include "resources/resource_files.h"

namespace ludora {

bool SaveImageForGame(GameContext& game, TBitmap32 image, std::string_view game_name, bool opaque) {
  if (image.Empty()) return false;
  if (opaque) {
    for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  }
  const std::vector<uint8_t> bytes = HasExtension(game_name, ".png") ? EncodePng(image) : EncodeBmp(image);
  return WriteGameFile(game, game_name, bytes) == GameWriteResult::kDone;
}

bool SavePngForGame(GameContext& game, const TBitmap32& image, std::string_view game_name) {
  if (image.Empty()) return false;
  return WriteGameFile(game, game_name, EncodePng(image)) == GameWriteResult::kDone;
}

void SaveScreenForGame(GameContext& game, std::string_view game_name) {
  const RenderDevice* device = DeviceOf(game);
  auto image = DeviceOf(game)->ReadPixels(kNoTexture, 0, 0, device->DrawingWidth(), device->DrawingHeight());
  if (image) SaveImageForGame(game, std::move(*image), game_name, true);
}

}  // namespace ludora
