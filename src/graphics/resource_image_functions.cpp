// The resource functions that meet the screen and the file system: sprites
// and backgrounds made from an area of the screen or of a surface, and
// their images saved as files (through the game-file gate, so secure mode
// holds).
#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "graphics/families.h"
#include "graphics/graphics_state.h"
#include "graphics/image_files.h"
#include "graphics/render_device.h"
#include "graphics/surfaces.h"
#include "resources/background.h"
#include "resources/image_resources.h"
#include "resources/sprite.h"
#include "script/messages.h"
#include "shell/context.h"

namespace ludora {
namespace {

// The pixels of (x, y, w, h) of the screen (texture kNoTexture) or a
// surface, from argument `at` on; none for an empty or oversized area.
std::optional<TBitmap32> Capture(BuiltinCall& c, int texture, int at) {
  const int64_t w = ArgInteger(c, at + 2), h = ArgInteger(c, at + 3);
  if (w <= 0 || h <= 0 || w > kMaxImagePixels / h) return std::nullopt;  // w * h could overflow
  std::optional<TBitmap32> image = DeviceOf(c.game)->ReadPixels(texture, ArgInt(c, at), ArgInt(c, at + 1),
                                                                static_cast<int>(w), static_cast<int>(h));
  if (image && image->Empty()) return std::nullopt;
  return image;
}

// The texture of the surface argument `at`, or nullopt (reported) when
// there is no such surface.
std::optional<int> SurfaceTexture(BuiltinCall& c, int at) {
  const SurfaceRecord* s = FindSurface(c.game, ArgInt(c, at));
  if (s == nullptr) {
    ReportRunError(c, msg::kNonExistingSurface);
    return std::nullopt;
  }
  return s->texture;
}

// A new sprite of the area at `at` (x, y, w, h), then remove background,
// smooth, origin x, origin y.
void CreateSprite(BuiltinCall& c, RValue& r, int texture, int at) {
  r = -1.0;
  std::optional<TBitmap32> image = Capture(c, texture, at);
  if (!image) return;
  CSprite sprite;
  CreateSpriteFromImage(sprite, *image, ArgInt(c, at + 6), ArgInt(c, at + 7), ArgBool(c, at + 4),
                        ArgBool(c, at + 5));
  const int index = NewSprite(c.game);
  *c.game.res.sprites.Get(index) = std::move(sprite);
  RenewSpriteTextures(c.game, index);
  r = static_cast<double>(index);
}

// Adds the area at `at` (x, y, w, h), then remove background, smooth, to
// sprite argument 0.
void AddToSprite(BuiltinCall& c, int texture, int at) {
  CSprite* sprite = c.game.res.sprites.Get(ArgInt(c, 0));
  if (sprite == nullptr) return ReportRunError(c, msg::kAddToMissingSprite);
  std::optional<TBitmap32> image = Capture(c, texture, at);
  if (!image) return;
  AddSpriteImage(*sprite, *image, ArgBool(c, at + 4), ArgBool(c, at + 5));
  RenewSpriteTextures(c.game, ArgInt(c, 0));
}

void CreateBackground(BuiltinCall& c, RValue& r, int texture, int at) {
  r = -1.0;
  std::optional<TBitmap32> image = Capture(c, texture, at);
  if (!image) return;
  const int index = NewBackground(c.game);
  CreateBackgroundFromImage(*c.game.res.backgrounds.Get(index), *image, ArgBool(c, at + 4), ArgBool(c, at + 5));
  RenewBackgroundTexture(c.game, index);
  r = static_cast<double>(index);
}

void SpriteFromScreen(BuiltinCall& c, RValue& r) { CreateSprite(c, r, kNoTexture, 0); }
void BackgroundFromScreen(BuiltinCall& c, RValue& r) { CreateBackground(c, r, kNoTexture, 0); }
void AddSpriteFromScreen(BuiltinCall& c, RValue&) { AddToSprite(c, kNoTexture, 1); }
void SpriteFromSurface(BuiltinCall& c, RValue& r) {
  if (std::optional<int> texture = SurfaceTexture(c, 0)) CreateSprite(c, r, *texture, 1);
}
void BackgroundFromSurface(BuiltinCall& c, RValue& r) {
  if (std::optional<int> texture = SurfaceTexture(c, 0)) CreateBackground(c, r, *texture, 1);
}
void AddSpriteFromSurface(BuiltinCall& c, RValue&) {
  if (!c.game.res.sprites.Exists(ArgInt(c, 0))) return ReportRunError(c, msg::kAddToMissingSprite);
  if (std::optional<int> texture = SurfaceTexture(c, 1)) AddToSprite(c, *texture, 2);
}

// (index, image, file): PNG with alpha for a ".png" name, otherwise a
// Windows bitmap. An image the sprite does not have writes nothing.
void SpriteSave(BuiltinCall& c, RValue&) {
  const CSprite* s = c.game.res.sprites.Get(ArgInt(c, 0));
  if (s == nullptr) return ReportRunError(c, msg::kSaveMissingSprite);
  if (ArgText(c, 2).empty()) return ReportRunError(c, msg::kSaveSpriteEmptyName);
  const int image = ArgInt(c, 1);
  if (image < 0 || image >= static_cast<int>(s->images.size())) return;
  SaveImageForGame(c.game, s->images[static_cast<size_t>(image)], ArgText(c, 2), false);
}

// All images side by side, always as PNG.
void SpriteSaveStrip(BuiltinCall& c, RValue&) {
  const CSprite* s = c.game.res.sprites.Get(ArgInt(c, 0));
  if (s == nullptr) return ReportRunError(c, msg::kSaveMissingSprite);
  if (ArgText(c, 1).empty()) return ReportRunError(c, msg::kSaveSpriteEmptyName);
  if (s->images.empty()) return;
  const int32_t w = SpriteWidth(*s), h = SpriteHeight(*s);
  const int64_t count = static_cast<int64_t>(s->images.size());
  if (count * w > INT32_MAX || count * w * h > kMaxImagePixels) return;
  TBitmap32 strip;
  strip.Resize(static_cast<int32_t>(count * w), h);
  for (int64_t i = 0; i < count; ++i) {
    const TBitmap32& image = s->images[static_cast<size_t>(i)];
    const int32_t rows = std::min(h, image.height), cols = std::min(w, image.width);
    for (int32_t y = 0; y < rows; ++y)
      std::copy_n(image.Pixel(0, y), static_cast<size_t>(cols) * 4, strip.Pixel(static_cast<int32_t>(i * w), y));
  }
  SavePngForGame(c.game, strip, ArgText(c, 1));
}

void BackgroundSave(BuiltinCall& c, RValue&) {
  const CBackground* b = c.game.res.backgrounds.Get(ArgInt(c, 0));
  if (b == nullptr) return ReportRunError(c, msg::kSaveMissingBackground);
  if (ArgText(c, 1).empty()) return ReportRunError(c, msg::kSaveBackgroundEmptyName);
  SaveImageForGame(c.game, b->image, ArgText(c, 1), false);
}

constexpr BuiltinFunction kFunctions[] = {
    {"sprite_create_from_screen", 8, SpriteFromScreen},
    {"sprite_add_from_screen", 7, AddSpriteFromScreen},
    {"sprite_create_from_surface", 9, SpriteFromSurface},
    {"sprite_add_from_surface", 8, AddSpriteFromSurface},
    {"sprite_save", 3, SpriteSave},
    {"sprite_save_strip", 2, SpriteSaveStrip},
    {"background_create_from_screen", 6, BackgroundFromScreen},
    {"background_create_from_surface", 7, BackgroundFromSurface},
    {"background_save", 2, BackgroundSave},
};

}  // namespace

BuiltinFamily ResourceImageFunctions() { return kFunctions; }

}  // namespace ludora
