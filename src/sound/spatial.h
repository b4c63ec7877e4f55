// Placement of a 3D sound for a listener at the origin facing +z, x to the
// right and y up: distance attenuation between a minimum and a maximum
// distance, the sound's cone, left/right balance and the Doppler shift.
#pragma once

namespace ludora {

struct Vector3 {
  double x = 0, y = 0, z = 0;
};

struct Spatial3D {
  Vector3 position;
  Vector3 velocity;  // units per second
  double min_distance = 1;
  double max_distance = 1e9;
  Vector3 cone_direction{0, 0, 1};
  int inside_angle = 360;   // degrees
  int outside_angle = 360;  // degrees
  int outside_hundredths = 0;  // level outside the cone, hundredths of a dB
};

struct Placement {
  float left = 1, right = 1;  // gains
  double rate = 1;            // playback speed (Doppler)
};

// Full level up to the minimum distance, then halved with each doubling of
// the distance, no further than the maximum distance.
double DistanceGain(const Spatial3D& s);
// 0 inside the inner cone, the outside level beyond the outer cone, and in
// between a straight line in decibels; hundredths of a dB.
double ConeHundredths(const Spatial3D& s);
Placement Place(const Spatial3D& s);

}  // namespace ludora
