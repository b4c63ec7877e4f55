// Drawing colour and alpha, colour arithmetic, blend modes, clearing and
// reading a pixel.
#include <cmath>
#include <cstdint>

#include "graphics/colors.h"
#include "graphics/families.h"
#include "graphics/graphics_state.h"
#include "graphics/shapes.h"
#include "shell/context.h"

namespace ludora {
namespace {

// A colour argument as a 64-bit integer, rounded, for the channel getters.
int64_t ArgInt64(const BuiltinCall& c, int i) {
  // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
  const double v = std::nearbyint(ArgReal(c, i));
  // Written as a negated range so that NaN, which fails both comparisons, gives 0 too. The bounds
  // lie just inside the 64-bit range, which keeps the cast below defined.
  if (!(v > -9.2e18 && v < 9.2e18)) return 0;
  return static_cast<int64_t>(v);
}

// "mod" on the rounded value, taken as a mask so that negative colours
// give channel bytes (0..255) too.
double Channel(const BuiltinCall& c, int shift) { return static_cast<double>((ArgInt64(c, 0) >> shift) & 0xFF); }

void SetColor(BuiltinCall& c, RValue&) { c.game.graphics->draw.color = ArgColor(c, 0); }
void GetColor(BuiltinCall& c, RValue& r) { r = static_cast<double>(c.game.graphics->draw.color); }
void SetAlpha(BuiltinCall& c, RValue&) { c.game.graphics->draw.alpha = ArgAlpha(c, 0); }
void GetAlpha(BuiltinCall& c, RValue& r) { r = c.game.graphics->draw.alpha; }

void MakeColorRgb(BuiltinCall& c, RValue& r) {
  // Summed as reals: huge channel values must not overflow the integers.
  r = static_cast<double>(ArgInt64(c, 0)) + 256.0 * static_cast<double>(ArgInt64(c, 1)) +
      65536.0 * static_cast<double>(ArgInt64(c, 2));
}
void MakeColorHsv(BuiltinCall& c, RValue& r) {
  r = static_cast<double>(ColorFromHsv(ArgReal(c, 0), ArgReal(c, 1), ArgReal(c, 2)));
}
// Red is the lowest byte: for 0x102030 the three getters give 48, 32 and 16. For -1 each of them
// gives 255.
void ColorRed(BuiltinCall& c, RValue& r) { r = Channel(c, 0); }
void ColorGreen(BuiltinCall& c, RValue& r) { r = Channel(c, 8); }
void ColorBlue(BuiltinCall& c, RValue& r) { r = Channel(c, 16); }
void ColorHue(BuiltinCall& c, RValue& r) { r = static_cast<double>(HsvOfColor(ArgColor(c, 0)).hue); }
void ColorSaturation(BuiltinCall& c, RValue& r) { r = static_cast<double>(HsvOfColor(ArgColor(c, 0)).saturation); }
void ColorValue(BuiltinCall& c, RValue& r) { r = static_cast<double>(HsvOfColor(ArgColor(c, 0)).value); }
void Merge(BuiltinCall& c, RValue& r) {
  r = static_cast<double>(MergeColor(ArgColor(c, 0), ArgColor(c, 1), ArgReal(c, 2)));
}

// The factors live in the graphics state and are sent to the device from here, so both blend
// setters must store them before calling this.
void ApplyBlend(GameContext& game) {
  GraphicsState& g = *game.graphics;
  DeviceOf(game)->SetBlendFactors(g.blend_source, g.blend_destination);
}

// Turns a mode number into a pair of factors. Numbers other than 1 to 3 select ordinary alpha
// blending, so 0 is the way back to normal.
void SetBlendMode(BuiltinCall& c, RValue&) {
  GraphicsState& g = *c.game.graphics;
  switch (ArgInt(c, 0)) {
    // Adds to the target: a channel of 200 at alpha 0.5 over 100 gives 100 + 100 = 200.
    case 1: g.blend_source = kBlendSrcAlpha, g.blend_destination = kBlendOne; break;
    case 2: g.blend_source = kBlendSrcAlpha, g.blend_destination = kBlendInvSrcColor; break;
    // The source adds nothing and only darkens: a white source leaves black, and a black one
    // leaves the target unchanged.
    case 3: g.blend_source = kBlendZero, g.blend_destination = kBlendInvSrcColor; break;
    default: g.blend_source = kBlendSrcAlpha, g.blend_destination = kBlendInvSrcAlpha; break;
  }
  ApplyBlend(c.game);
}

// The script's two numbers are stored as they are, in the same fields that SetBlendMode fills with
// the kBlend constants.
void SetBlendModeExt(BuiltinCall& c, RValue&) {
  GraphicsState& g = *c.game.graphics;
  g.blend_source = ArgInt(c, 0);
  g.blend_destination = ArgInt(c, 1);
  ApplyBlend(c.game);
}

// Clears with full alpha, whatever drawing alpha is set.
void Clear(BuiltinCall& c, RValue&) {
  DeviceOf(c.game)->Clear(ArgColor(c, 0), 1.0);
}
void ClearAlpha(BuiltinCall& c, RValue&) {
  DeviceOf(c.game)->Clear(ArgColor(c, 0), ArgAlpha(c, 1));
}

// The back-buffer pixel under a room point seen through the view being
// drawn (the whole drawing size without one).
void GetPixel(BuiltinCall& c, RValue& r) {
  GraphicsState& g = *c.game.graphics;
  double x = ArgReal(c, 0), y = ArgReal(c, 1);
  if (g.drawing_view >= 0 && g.drawing_view < int(g.views.size()) && g.views[size_t(g.drawing_view)].registered) {
    const ViewMapping& m = g.views[size_t(g.drawing_view)];
    // A view without width or height would divide by zero below; the result then stays as the
    // caller prepared it.
    if (m.view_w == 0 || m.view_h == 0) return;
    // The offset within the view is scaled to the port. With a view at 100 that is 320 wide and a
    // port at 0 that is 640 wide, x = 110 becomes 0 + 10 * 640 / 320 = 20.
    x = m.port_x + (x - m.view_x) * m.port_w / m.view_w;
    y = m.port_y + (y - m.view_y) * m.port_h / m.view_h;
  }
  // Converting an infinity or NaN to int is undefined, so such points end here.
  if (!(std::isfinite(x) && std::isfinite(y))) return;
  // Halves round upwards, also below zero: 2.5 reads pixel 3 and -0.5 reads pixel 0.
  const auto pixel = DeviceOf(c.game)->ReadPixels(kNoTexture, int(std::floor(x + 0.5)), int(std::floor(y + 0.5)), 1, 1);
  if (!pixel) return;
  const uint8_t* p = pixel->Pixel(0, 0);
  // p[2] lands in the byte that ColorRed reads and p[0] in the one for ColorBlue. The bytes 10,
  // 20, 30 give 30 + 20 * 256 + 10 * 65536 = 660510.
  r = static_cast<double>(p[2] | (p[1] << 8) | (p[0] << 16));
}

// Clamped when it is set, so the stored precision is already within the limits.
void SetCirclePrecision(BuiltinCall& c, RValue&) {
  c.game.graphics->draw.circle_precision = ClampCirclePrecision(ArgInt(c, 0));
}

// Each entry has the script name, the number of arguments and the handler. The number must cover
// the highest argument index the handler reads: Merge reads 0 to 2, hence 3.
constexpr BuiltinFunction kFunctions[] = {
    {"draw_set_color", 1, SetColor},
    {"draw_get_color", 0, GetColor},
    {"draw_set_alpha", 1, SetAlpha},
    {"draw_get_alpha", 0, GetAlpha},
    {"make_color_rgb", 3, MakeColorRgb},
    {"make_color", 3, MakeColorRgb},
    {"make_color_hsv", 3, MakeColorHsv},
    {"color_get_red", 1, ColorRed},
    {"color_get_green", 1, ColorGreen},
    {"color_get_blue", 1, ColorBlue},
    {"color_get_hue", 1, ColorHue},
    {"color_get_saturation", 1, ColorSaturation},
    {"color_get_value", 1, ColorValue},
    {"merge_color", 3, Merge},
    {"draw_set_blend_mode", 1, SetBlendMode},
    {"draw_set_blend_mode_ext", 2, SetBlendModeExt},
    {"draw_clear", 1, Clear},
    {"draw_clear_alpha", 2, ClearAlpha},
    {"draw_getpixel", 2, GetPixel},
    {"draw_set_circle_precision", 1, SetCirclePrecision},
};

}  // namespace

BuiltinFamily DrawColorFunctions() { return kFunctions; }

}  // namespace ludora
