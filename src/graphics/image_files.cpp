/*
 * Encodes captured pixels and hands the bytes to the game-file writer, turning its result into a
 * bool. A screen capture first reads the device, then takes the same path as any other image.
 */
#include "graphics/image_files.h"

#include "base/bmp.h"
#include "base/png.h"
#include "graphics/graphics_state.h"
#include "library/game_files.h"
#include "resources/resource_files.h"
#include "script/errors.h"
#include "script/messages.h"

namespace ludora {
namespace {

// A write secure mode refuses is reported as the game's file functions
// report theirs, so the game can tell it from a silent success.
bool Written(GameContext& game, std::string_view game_name, GameWriteResult result) {
  // Only a refusal is reported to the game; other failures just return false.
  if (result == GameWriteResult::kRefused) ReportRuntimeError(game, msg::With(msg::kSecureWriteFile, game_name), false);
  return result == GameWriteResult::kDone;
}

}  // namespace

// The image is taken by value, so forcing its alpha leaves the caller's pixels alone.
bool SaveImageForGame(GameContext& game, TBitmap32 image, std::string_view game_name, bool opaque) {
  if (image.Empty()) return false;
  if (opaque) {
    // Pixels are four bytes with alpha last, hence offsets 3, 7, 11 and so on.
    for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  }
  const std::vector<uint8_t> bytes = HasExtension(game_name, ".png") ? EncodePng(image) : EncodeBmp(image);
  return Written(game, game_name, WriteGameFile(game, game_name, bytes));
}

bool SavePngForGame(GameContext& game, const TBitmap32& image, std::string_view game_name) {
  if (image.Empty()) return false;
  return Written(game, game_name, WriteGameFile(game, game_name, EncodePng(image)));
}

void SaveScreenForGame(GameContext& game, std::string_view game_name) {
  const RenderDevice* device = DeviceOf(game);
  // When nothing can be read back, no file is written.
  auto image = DeviceOf(game)->ReadPixels(kNoTexture, 0, 0, device->DrawingWidth(), device->DrawingHeight());
  if (image) SaveImageForGame(game, std::move(*image), game_name, true);
}

}  // namespace ludora
