/*
 * Builds the camera and projection pair for a room rectangle, both aimed at its centre on the
 * plane z = 0 and turned by the negated angle.
 */
#include "graphics/d3d_projection.h"

#include <cmath>

#include "base/geometry.h"

namespace ludora {
namespace {

constexpr double kNear = 1, kFar = 32000, kOrthoEye = -16000;

Matrix4 RoomCamera(double x, double y, double w, double h, double angle, double eye_z) {
  const double cx = x + w / 2, cy = y + h / 2, a = Radians(-angle);
  return MatrixLookAtLH({cx, cy, eye_z}, {cx, cy, 0}, {std::sin(a), std::cos(a), 0});
}

}  // namespace

ViewProjection OrthoRoomProjection(double x, double y, double w, double h, double angle) {
  // The negated height turns the picture over, so that room y runs downwards.
  return {RoomCamera(x, y, w, h, angle, kOrthoEye), MatrixOrthoLH(w, -h, kNear, kFar)};
}

ViewProjection PerspectiveRoomProjection(double x, double y, double w, double h, double angle) {
  // The view is 1 wide at distance 1 and the eye stands w away, so the plane z = 0 shows exactly w
  // by h: for 640 by 480, 1 by 0.75 grows to 640 by 480. A zero width skips the division.
  return {RoomCamera(x, y, w, h, angle, -w), MatrixPerspectiveLH(1, w != 0 ? h / w : 0, kNear, kFar)};
}

}  // namespace ludora
