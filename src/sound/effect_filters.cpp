// The filter-based effects: gargle, equalizer and distortion.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio_device.h"
#include "sound/effects.h"

namespace ludora {
namespace {

// Capping the centre here keeps w0 at or below 0.9 pi, where sin(w0), a divisor in Peaking, is
// still well above zero.
constexpr double kTopFrequency = kMixRate * 0.45;

// tanh closely enough for a distortion, without the library call: exact at
// 0, reaching 1 at 3 with a level slope.
float SoftClip(float x) {
  // Without the clamp the curve would go on rising past 1; at 3 it gives 3 * 36 / 108 = 1.
  x = std::clamp(x, -3.0f, 3.0f);
  return x * (27 + x * x) / (27 + 9 * x * x);
}

}  // namespace

// The state carries over between calls, so samples of a channel must arrive in order. s[0] takes
// the old s[1], which is why it is updated first.
float Biquad::Run(int channel, float x) {
  auto& s = state[static_cast<size_t>(channel)];
  const double y = b0 * x + s[0];
  s[0] = b1 * x - a1 * y + s[1];
  s[1] = b2 * x - a2 * y;
  return static_cast<float>(y);
}

// Boosts or cuts around the centre. `a` is the square root of the linear gain, as it acts on both
// numerator and denominator; at 0 dB it is 1, the two become equal and the signal passes
// unchanged.
Biquad Biquad::Peaking(double center, double octaves, double gain_db) {
  const double a = std::pow(10.0, gain_db / 40);
  const double w0 = 2 * std::numbers::pi * std::min(center, kTopFrequency) / kMixRate;
  const double alpha = std::sin(w0) * std::sinh(std::numbers::ln2 / 2 * octaves * w0 / std::sin(w0));
  const double a0 = 1 + alpha / a;
  Biquad q;
  q.b0 = (1 + alpha * a) / a0;
  q.b1 = -2 * std::cos(w0) / a0;
  q.b2 = (1 - alpha * a) / a0;
  q.a1 = q.b1;
  q.a2 = (1 - alpha / a) / a0;
  return q;
}

Biquad Biquad::BandPass(double center, double bandwidth_hz) {
  const double w0 = 2 * std::numbers::pi * std::min(center, kTopFrequency) / kMixRate;
  // The divisor is twice the centre over the bandwidth: 2400 Hz wide at 2400 Hz gives sin(w0) / 2.
  // The gain at the centre is 1.
  const double alpha = std::sin(w0) / (2 * center / bandwidth_hz);
  const double a0 = 1 + alpha;
  Biquad q;
  q.b0 = alpha / a0;
  q.b1 = 0;
  q.b2 = -alpha / a0;
  q.a1 = -2 * std::cos(w0) / a0;
  q.a2 = (1 - alpha) / a0;
  return q;
}

bool Gargle::Set(const GargleParams& p) {
  if (!Valid(p)) return false;
  params_ = p;
  return true;
}

// The level goes from 0 up to 1 and back once per cycle.
void Gargle::Process(float* frames, int count) {
  const double step = static_cast<double>(params_.rate) / kMixRate;
  for (int i = 0; i < count; ++i) {
    // The square wave is full for the first half cycle and silent for the second; the triangle
    // gives 0, 0.5, 1, 0.5 at phases 0, 0.25, 0.5, 0.75.
    const double level = params_.wave_shape == 1 ? (phase_ < 0.5 ? 1.0 : 0.0) : 1 - std::abs(2 * phase_ - 1);
    for (int ch = 0; ch < channels_; ++ch) frames[i * channels_ + ch] *= static_cast<float>(level);
    phase_ += step;
    if (phase_ >= 1) phase_ -= 1;
  }
}

Equalizer::Equalizer(int channels) : Effect(EffectType::kEqualizer), channels_(channels) { Design(); }

bool Equalizer::Set(const EqualizerParams& p) {
  if (!Valid(p)) return false;
  params_ = p;
  Design();
  return true;
}

void Equalizer::Design() {
  // The bandwidth is in semitones and Peaking wants octaves: 12 becomes 1.
  Biquad next = Biquad::Peaking(params_.center, params_.bandwidth / 12, params_.gain);
  // Carrying the filter memory over lets the parameters change during playback without restarting
  // the filter from silence.
  next.state = filter_.state;
  filter_ = next;
}

void Equalizer::Process(float* frames, int count) {
  for (int i = 0; i < count; ++i)
    for (int ch = 0; ch < channels_; ++ch) frames[i * channels_ + ch] = filter_.Run(ch, frames[i * channels_ + ch]);
}

// The settings are fixed here: the drive works out at 1 + 0.15 * 30 = 5.5 and the output gain at
// -18 dB, about 0.126.
Distortion::Distortion(int channels)
    : Effect(EffectType::kDistortion),
      channels_(channels),
      band_(Biquad::BandPass(2400, 2400)),
      low_coefficient_(static_cast<float>(std::exp(-2 * std::numbers::pi * 8000 / kMixRate))),
      drive_(1 + 15 / 100.0f * 30),
      gain_(static_cast<float>(std::pow(10.0, -18 / 20.0))) {}

void Distortion::Process(float* frames, int count) {
  // Scales the clipper so that an input of 1 comes out as 1. At a drive of 5.5 SoftClip is already
  // at its limit, so norm is 1.
  const float norm = 1 / SoftClip(drive_);
  for (int i = 0; i < count; ++i)
    for (int ch = 0; ch < channels_; ++ch) {
      float& x = frames[i * channels_ + ch];
      float& low = low_[static_cast<size_t>(ch)];
      // One-pole low-pass; the two weights add up to 1, so a steady level passes unchanged.
      low = (1 - low_coefficient_) * x + low_coefficient_ * low;
      x = gain_ * band_.Run(ch, SoftClip(drive_ * low) * norm);
    }
}

}  // namespace ludora
