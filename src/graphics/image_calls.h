// The nine ways of drawing an image that sprites, backgrounds and surfaces
// share (plain, _ext, _stretched, _stretched_ext, _part, _part_ext,
// _general, _tiled, _tiled_ext). Each family supplies a resolver that reads
// its own leading arguments (the image and, for sprites, the subimage),
// reports a missing image and fills the source; `First` is the index of the
// first argument after them.
#pragma once

#include "graphics/families.h"
#include "graphics/graphics_state.h"
#include "graphics/images.h"
#include "shell/context.h"

namespace ludora::image_calls {

// What a resolver hands back. The origin is in image pixels and starts at zero, so a resolver for
// images without one can leave it alone.
struct Resolved {
  ImageSource source;
  double origin_x = 0, origin_y = 0;
};
using Resolver = bool (*)(BuiltinCall& c, Resolved& image);

inline double R(BuiltinCall& c, int i) { return ArgReal(c, i); }
// Takes argument indexes, not values: both are read here and packed into one device colour.
inline uint32_t Color(BuiltinCall& c, int color, int alpha) { return DeviceColor(ArgColor(c, color), ArgAlpha(c, alpha)); }

// F skips the leading image arguments, so x and y sit at F and F + 1; with F = 2 they are
// arguments 2 and 3. When the resolver returns false nothing is drawn.
template <Resolver Resolve, int F>
void Plain(BuiltinCall& c, RValue&) {
  Resolved im;
  if (!Resolve(c, im)) return;
  ImagePlacement p = WholeImage(im.source, R(c, F), R(c, F + 1));
  p.origin_x = im.origin_x;
  p.origin_y = im.origin_y;
  DrawImage(c.game, im.source, p);
}

// After the image come x, y, xscale, yscale, angle, colour and alpha. Scaling and rotation both
// work about the resolved origin, which is placed at x, y.
template <Resolver Resolve, int F>
void Ext(BuiltinCall& c, RValue&) {
  Resolved im;
  if (!Resolve(c, im)) return;
  ImagePlacement p = WholeImage(im.source, R(c, F), R(c, F + 1));
  p.origin_x = im.origin_x;
  p.origin_y = im.origin_y;
  p.xscale = R(c, F + 2);
  p.yscale = R(c, F + 3);
  p.angle = R(c, F + 4);
  SetColors(p, Color(c, F + 5, F + 6));
  DrawImage(c.game, im.source, p);
}

// Turns a target size into scales: an image 32 pixels wide stretched to 64 gets xscale 2. The
// origin stays zero, so x, y is the top-left corner whatever origin the resolver found.
inline void Stretch(BuiltinCall& c, const Resolved& im, int f, uint32_t color) {
  const double w = R(c, f + 2), h = R(c, f + 3);
  // Written as a negation so that NaN is turned away along with zero and negative sizes.
  if (!(w > 0 && h > 0)) return;
  ImagePlacement p = WholeImage(im.source, R(c, f), R(c, f + 1));
  // A source width of zero gives no usable scale, but DrawImage rejects such a source before using
  // it.
  p.xscale = w / im.source.width;
  p.yscale = h / im.source.height;
  SetColors(p, color);
  DrawImage(c.game, im.source, p);
}

template <Resolver Resolve, int F>
void Stretched(BuiltinCall& c, RValue&) {
  Resolved im;
  if (Resolve(c, im)) Stretch(c, im, F, 0xFFFFFFFFu);
}

template <Resolver Resolve, int F>
void StretchedExt(BuiltinCall& c, RValue&) {
  Resolved im;
  if (Resolve(c, im)) Stretch(c, im, F, Color(c, F + 4, F + 5));
}

// Reads left, top, width, height, x and y in that order. Scales stay 1 and colours white unless
// the caller sets them, and the zero origin puts the part's top-left corner at x, y.
inline ImagePlacement Part(BuiltinCall& c, int f) {
  ImagePlacement p;
  p.left = R(c, f);
  p.top = R(c, f + 1);
  p.width = R(c, f + 2);
  p.height = R(c, f + 3);
  p.x = R(c, f + 4);
  p.y = R(c, f + 5);
  return p;
}

template <Resolver Resolve, int F>
void PartPlain(BuiltinCall& c, RValue&) {
  Resolved im;
  if (Resolve(c, im)) DrawImage(c.game, im.source, Part(c, F));
}

template <Resolver Resolve, int F>
void PartExt(BuiltinCall& c, RValue&) {
  Resolved im;
  if (!Resolve(c, im)) return;
  ImagePlacement p = Part(c, F);
  p.xscale = R(c, F + 6);
  p.yscale = R(c, F + 7);
  SetColors(p, Color(c, F + 8, F + 9));
  DrawImage(c.game, im.source, p);
}

template <Resolver Resolve, int F>
void General(BuiltinCall& c, RValue&) {
  Resolved im;
  if (!Resolve(c, im)) return;
  ImagePlacement p = Part(c, F);
  p.xscale = R(c, F + 6);
  p.yscale = R(c, F + 7);
  p.angle = R(c, F + 8);
  const double alpha = ArgAlpha(c, F + 13);
  // One alpha serves all four corners, while the colours at F + 9 to F + 12 go top-left,
  // top-right, bottom-right, bottom-left, the order DrawImage expects.
  for (int k = 0; k < 4; ++k) p.colors[k] = DeviceColor(ArgColor(c, F + 9 + k), alpha);
  DrawImage(c.game, im.source, p);
}

template <Resolver Resolve, int F>
void Tiled(BuiltinCall& c, RValue&) {
  Resolved im;
  if (Resolve(c, im)) {
    DrawImageTiled(c.game, im.source, R(c, F), R(c, F + 1), im.origin_x, im.origin_y, 1, 1, 0xFFFFFFFFu);
  }
}

// The scales also set the spacing of the copies, so a negative scale, or one that rounds a copy to
// zero pixels, draws nothing.
template <Resolver Resolve, int F>
void TiledExt(BuiltinCall& c, RValue&) {
  Resolved im;
  if (Resolve(c, im)) {
    DrawImageTiled(c.game, im.source, R(c, F), R(c, F + 1), im.origin_x, im.origin_y, R(c, F + 2), R(c, F + 3),
                   Color(c, F + 4, F + 5));
  }
}

}  // namespace ludora::image_calls

// The table rows of one family: PREFIX is the name's start ("draw_sprite"),
// EXTRA the number of leading image arguments.
#define LUDORA_IMAGE_CALLS(PREFIX, RESOLVE, EXTRA)                                          \
  {PREFIX, EXTRA + 2, image_calls::Plain<RESOLVE, EXTRA>},                                   \
  {PREFIX "_ext", EXTRA + 7, image_calls::Ext<RESOLVE, EXTRA>},                              \
  {PREFIX "_stretched", EXTRA + 4, image_calls::Stretched<RESOLVE, EXTRA>},                  \
  {PREFIX "_stretched_ext", EXTRA + 6, image_calls::StretchedExt<RESOLVE, EXTRA>},           \
  {PREFIX "_part", EXTRA + 6, image_calls::PartPlain<RESOLVE, EXTRA>},                       \
  {PREFIX "_part_ext", EXTRA + 10, image_calls::PartExt<RESOLVE, EXTRA>},                    \
  {PREFIX "_general", EXTRA + 14, image_calls::General<RESOLVE, EXTRA>},                     \
  {PREFIX "_tiled", EXTRA + 2, image_calls::Tiled<RESOLVE, EXTRA>},                          \
  {PREFIX "_tiled_ext", EXTRA + 6, image_calls::TiledExt<RESOLVE, EXTRA>}
