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
  const double left = std::max(p.left, 0.0), top = std::max(p.top, 0.0);
  const double right = std::min(p.left + p.width, double(source.width));
  const double bottom = std::min(p.top + p.height, double(source.height));
  if (!(right > left && bottom > top)) return;
  // Local corners relative to the origin, half a pixel back.
  const double lx0 = left - p.left - p.origin_x - 0.5, ly0 = top - p.top - p.origin_y - 0.5;
  const double lx1 = right - p.left - p.origin_x - 0.5, ly1 = bottom - p.top - p.origin_y - 0.5;
  const double a = Radians(p.angle);
  const double c = std::cos(a), s = std::sin(a);
  auto corner = [&](double lx, double ly, double u, double v, uint32_t color) {
    const double sx = lx * p.xscale, sy = ly * p.yscale;
    // Counter-clockwise on the screen, whose y grows downwards.
    return MakeVertex(game, p.x + c * sx + s * sy, p.y - s * sx + c * sy, color, u / info->texture_width,
                      v / info->texture_height);
  };
  const Vertex v[] = {corner(lx0, ly0, left, top, p.colors[0]), corner(lx1, ly0, right, top, p.colors[1]),
                      corner(lx1, ly1, right, bottom, p.colors[2]), corner(lx0, ly1, left, bottom, p.colors[3])};
  DrawVertices(game, PrimitiveKind::kTriangleFan, v, source.texture, true);
}

void DrawImageTiled(GameContext& game, const ImageSource& source, double x, double y, double origin_x,
                    double origin_y, double xscale, double yscale, uint32_t device_color) {
  RenderDevice* device = DeviceOf(game);
  const double tile_w = std::nearbyint(source.width * xscale), tile_h = std::nearbyint(source.height * yscale);
  if (!(tile_w >= 1 && tile_h >= 1)) return;
  const GraphicsState& g = *game.graphics;
  const double area_w = g.tile_area_width > 0 ? g.tile_area_width : device->DrawingWidth();
  const double area_h = g.tile_area_height > 0 ? g.tile_area_height : device->DrawingHeight();
  double start_x = std::fmod(x - origin_x * xscale, tile_w), start_y = std::fmod(y - origin_y * yscale, tile_h);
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
