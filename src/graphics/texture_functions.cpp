// Textures as games see them: ids of sprite, background and surface
// images, their size fractions, and the texture states.
#include "graphics/families.h"
#include "graphics/graphics_state.h"
#include "graphics/sprite_images.h"
#include "resources/resources_state.h"
#include "script/messages.h"
#include "shell/context.h"

namespace ludora {
namespace {

// Asks the device afresh on each call; the result is empty for an id it does not know, so callers
// test it before reading sizes.
std::optional<TextureInfo> InfoArg(BuiltinCall& c) {
  return DeviceOf(c.game)->Texture(ArgInt(c, 0));
}

void Exists(BuiltinCall& c, RValue& r) { r = InfoArg(c) ? 1.0 : 0.0; }
// The image's share of the texture; 1 for an invalid id.
void Width(BuiltinCall& c, RValue& r) {
  const auto info = InfoArg(c);
  // An image 100 wide in a texture 128 wide gives 0.78125. The cast comes first because dividing
  // the integers would give 0.
  r = info ? double(info->image_width) / info->texture_width : 1.0;
}
void Height(BuiltinCall& c, RValue& r) {
  const auto info = InfoArg(c);
  r = info ? double(info->image_height) / info->texture_height : 1.0;
}
// Textures stay resident; these only have to be accepted.
void Preload(BuiltinCall&, RValue&) {}
// Neither function reads its arguments or writes a result.
void SetPriority(BuiltinCall&, RValue&) {}

void SpriteTexture(BuiltinCall& c, RValue& r) {
  // Set first, so that -1 remains the answer when the sprite does not exist.
  r = -1.0;
  const CSprite* sprite = ArgResource(c, 0, c.game.res.sprites, msg::kTextureNonExistingSprite);
  if (sprite == nullptr) return;
  // The subimage argument is resolved against this sprite before SpriteImage is asked for the
  // picture whose texture id is returned.
  const int image = SubimageOf(c, *sprite, ArgReal(c, 1));
  r = static_cast<double>(SpriteImage(c.game, ArgInt(c, 0), image).texture);
}

void BackgroundTexture(BuiltinCall& c, RValue& r) {
  r = -1.0;
  if (ArgResource(c, 0, c.game.res.backgrounds, msg::kTextureNonExistingBackground) == nullptr) return;
  r = static_cast<double>(BackgroundTextureOf(c.game, ArgInt(c, 0)));
}

// Like the two setters below, this records the flag in the graphics state and passes that same
// value to the device, so both must change together.
void SetInterpolation(BuiltinCall& c, RValue&) {
  GraphicsState& g = *c.game.graphics;
  g.interpolation = ArgBool(c, 0);
  DeviceOf(c.game)->SetInterpolation(g.interpolation);
}
void SetBlending(BuiltinCall& c, RValue&) {
  GraphicsState& g = *c.game.graphics;
  g.texture_blending = ArgBool(c, 0);
  DeviceOf(c.game)->SetTextureBlending(g.texture_blending);
}
void SetRepeat(BuiltinCall& c, RValue&) {
  GraphicsState& g = *c.game.graphics;
  g.texture_repeat = ArgBool(c, 0);
  DeviceOf(c.game)->SetTextureRepeat(g.texture_repeat);
}

// The number is the argument count, and it has to cover the highest index the function reads:
// SpriteTexture reads arguments 0 and 1, hence 2.
constexpr BuiltinFunction kFunctions[] = {
    {"texture_set_interpolation", 1, SetInterpolation},
    {"texture_set_blending", 1, SetBlending},
    {"texture_set_repeat", 1, SetRepeat},
    {"sprite_get_texture", 2, SpriteTexture},
    {"background_get_texture", 1, BackgroundTexture},
    {"texture_exists", 1, Exists},
    {"texture_get_width", 1, Width},
    {"texture_get_height", 1, Height},
    {"texture_preload", 1, Preload},
    {"texture_set_priority", 2, SetPriority},
};

}  // namespace

BuiltinFamily TextureFunctions() { return kFunctions; }

}  // namespace ludora
