// Levels of the sound layer. Volumes, pans and master gains are kept as the
// game sets them, in hundredths of a decibel, and turned into linear gains
// only when mixing, so that a value can be checked exactly.
#pragma once

#include <algorithm>
#include <cmath>

#include "script/number.h"

namespace ludora {

// Levels from game code may be NaN; such a value counts as 0.
inline double Level(double v) { return std::isnan(v) ? 0.0 : v; }

// A sound's volume 0..1: 1 is 0 dB, 0 is -96 dB.
inline int VolumeHundredths(double volume) {
  return static_cast<int>(std::clamp<double>(RoundHalfEven(Level(volume) * 9600) - 9600, -9600, 0));
}

// Pan -1..1: the cut of the opposite channel; 0.1 cuts 10 dB.
inline int PanHundredths(double pan) {
  return static_cast<int>(std::clamp<double>(RoundHalfEven(Level(pan) * 10000), -10000, 10000));
}

// The master volume 0..1: 1 is +10 dB, 10/11 is 0 dB, 0 is -100 dB.
inline int GlobalHundredths(double volume) {
  return static_cast<int>(std::clamp<double>(RoundHalfEven(Level(volume) * 11000 - 10000), -10000, 1000));
}

// The level outside a 3D sound's cone, 0..1: 1 is 0 dB, 0 is -100 dB.
inline int ConeOutsideHundredths(double volume) {
  return static_cast<int>(std::clamp<double>(RoundHalfEven(Level(volume) * 10000 - 10000), -10000, 0));
}

// -100 dB and below is silence, as on the platform's buffers.
inline float GainOfHundredths(double hundredths) {
  if (hundredths <= -10000) return 0.0f;
  return static_cast<float>(std::pow(10.0, hundredths / 2000.0));
}

inline double GainOfDecibels(double db) { return std::pow(10.0, db / 20.0); }

// Tempo factor of MIDI music.
inline double ClampTempo(double factor) { return std::clamp(Level(factor), 0.01, 100.0); }

}  // namespace ludora
