/*
 * Places images as textured quads: a placement is clipped to its source, scaled, rotated about its
 * origin, tested against the drawn area and sent on as two triangles. Tiling repeats that for each
 * cell of a grid.
 */
#include "graphics/images.h"

#include <algorithm>
#include <cmath>

#include "base/geometry.h"
#include "graphics/graphics_state.h"
#include "graphics/shapes.h"
#include "shell/context.h"

namespace ludora {

ImagePlacement WholeImage(const ImageSource& source, double x, double y) {
  ImagePlacement p;
  p.width = source.width;
  p.height = source.height;
  p.x = x;
  p.y = y;
  return p;
}

void SetColors(ImagePlacement& placement, uint32_t device_color) {
  std::fill(std::begin(placement.colors), std::end(placement.colors), device_color);
}

void DrawImage(GameContext& game, const ImageSource& source, const ImagePlacement& p) {
  RenderDevice* device = DeviceOf(game);
  if (source.width < 1 || source.height < 1) return;
  const auto info = device->Texture(source.texture);
  if (!info) return;
  // Clips the requested part to the source. With left -4 and width 16 on a 32 pixel source,
  // columns 0 to 12 remain; the corners below still subtract the unclipped left, so those columns
  // keep their place.
  const double left = std::max(p.left, 0.0), top = std::max(p.top, 0.0);
  const double right = std::min(p.left + p.width, double(source.width));
  const double bottom = std::min(p.top + p.height, double(source.height));
  // Written as a negation so that NaN coordinates are turned away too.
  if (!(right > left && bottom > top)) return;
  // Local corners relative to the origin, half a pixel back.
  const double lx[2] = {(left - p.left - p.origin_x - 0.5) * p.xscale, (right - p.left - p.origin_x - 0.5) * p.xscale};
  const double ly[2] = {(top - p.top - p.origin_y - 0.5) * p.yscale, (bottom - p.top - p.origin_y - 0.5) * p.yscale};
  // Most sprites are not rotated: no trigonometry for them.
  double c = 1, s = 0;
  if (p.angle != 0) {
    const double a = Radians(p.angle);
    c = std::cos(a);
    s = std::sin(a);
  }
  // Counter-clockwise on the screen, whose y grows downwards: corner k is
  // top-left, top-right, bottom-right, bottom-left.
  static constexpr int kCornerX[4] = {0, 1, 1, 0}, kCornerY[4] = {0, 0, 1, 1};
  double x[4], y[4];
  for (int k = 0; k < 4; ++k) {
    // A quarter turn has c = 0 and s = 1, so a corner 10 to the right of the origin lands 10 above
    // it.
    x[k] = p.x + c * lx[kCornerX[k]] + s * ly[kCornerY[k]];
    y[k] = p.y - s * lx[kCornerX[k]] + c * ly[kCornerY[k]];
  }
  const DrawnArea area = device->Drawn();
  // Skips a quad only when all four corners lie beyond the same edge.
  if (*std::max_element(x, x + 4) < area.left || *std::min_element(x, x + 4) > area.right ||
      *std::max_element(y, y + 4) < area.top || *std::min_element(y, y + 4) > area.bottom) {
    return;
  }
  // Divided by the texture's size, which may differ from the source's.
  const double u[2] = {left / info->texture_width, right / info->texture_width};
  const double v[2] = {top / info->texture_height, bottom / info->texture_height};
  Vertex quad[4];
  for (int k = 0; k < 4; ++k) quad[k] = MakeVertex(game, x[k], y[k], p.colors[k], u[kCornerX[k]], v[kCornerY[k]]);
  // The two triangles a fan of the corners makes, ready for the batch.
  const Vertex list[6] = {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]};
  DrawVertices(game, PrimitiveKind::kTriangles, list, source.texture, true);
}

void DrawImageTiled(GameContext& game, const ImageSource& source, double x, double y, double origin_x,
                    double origin_y, double xscale, double yscale, uint32_t device_color) {
  RenderDevice* device = DeviceOf(game);
  // Whole-pixel steps; a size below 1 is refused, since a zero step would never end the loops.
  const double tile_w = std::nearbyint(source.width * xscale), tile_h = std::nearbyint(source.height * yscale);
  if (!(tile_w >= 1 && tile_h >= 1)) return;
  const GraphicsState& g = *game.graphics;
  const double area_w = g.tile_area_width > 0 ? g.tile_area_width : device->DrawingWidth();
  const double area_h = g.tile_area_height > 0 ? g.tile_area_height : device->DrawingHeight();
  double start_x = std::fmod(x - origin_x * xscale, tile_w), start_y = std::fmod(y - origin_y * yscale, tile_h);
  // Starts at or before the edge so no gap shows: x 10 with 32 pixel tiles starts at -22, while x
  // -10 stays at -10.
  if (start_x > 0) start_x -= tile_w;
  if (start_y > 0) start_y -= tile_h;
  ImagePlacement p = WholeImage(source, 0, 0);
  p.xscale = xscale;
  p.yscale = yscale;
  SetColors(p, device_color);
  for (double ty = start_y; ty < area_h; ty += tile_h) {
    for (double tx = start_x; tx < area_w; tx += tile_w) {
      p.x = tx;
      p.y = ty;
      DrawImage(game, source, p);
    }
  }
}

}  // namespace ludora
