// The view projections of rooms and views: the 2D one (orthographic, room y
// downwards) and the perspective one of 3D mode, whose picture of the
// plane z = 0 is the view rectangle seen with room y upwards (games of the
// format turn their cameras to suit it).
#pragma once

#include "graphics/d3d_matrix.h"

namespace ludora {

struct ViewProjection {
  Matrix4 view, projection;
};

// Angles in degrees.
ViewProjection OrthoRoomProjection(double x, double y, double w, double h, double angle);
ViewProjection PerspectiveRoomProjection(double x, double y, double w, double h, double angle);

}  // namespace ludora
