// Textured quads of sprites, backgrounds, surfaces and glyphs. Corners move
// back by half a pixel before scaling and rotation, so texel centres fall
// on pixel centres; addressing is clamped.
#pragma once

#include <cstdint>

namespace ludora {

class GameContext;

// A texture and the size of the image it holds (the texture may be larger).
struct ImageSource {
  int texture = -1;
  int width = 0, height = 0;
};

struct ImagePlacement {
  double left = 0, top = 0, width = 0, height = 0;  // the part of the image, in image pixels
  double x = 0, y = 0;                               // where the origin goes
  double origin_x = 0, origin_y = 0;                 // relative to the part's top-left
  double xscale = 1, yscale = 1, angle = 0;
  uint32_t colors[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};  // device colours per corner
};

// The whole image as the part, white and opaque.
ImagePlacement WholeImage(const ImageSource& source, double x, double y);
void SetColors(ImagePlacement& placement, uint32_t device_color);
// Draws the part, clipped to the image.
void DrawImage(GameContext& game, const ImageSource& source, const ImagePlacement& placement);
// Copies of the image (scaled) over the tiling area (the room), one with its
// origin at (x, y).
void DrawImageTiled(GameContext& game, const ImageSource& source, double x, double y, double origin_x,
                    double origin_y, double xscale, double yscale, uint32_t device_color);

}  // namespace ludora
