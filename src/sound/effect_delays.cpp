// The delay-based effects: chorus, flanger and echo.
#include <cmath>
#include <numbers>

#include "platform/audio_device.h"
#include "sound/effects.h"

namespace ludora {
namespace {

double Samples(double ms) { return ms * kMixRate / 1000.0; }

}  // namespace

DelayLine::DelayLine(int max_delay) {
  // The size is a power of two so that `& mask_` can wrap indexes, negative ones included. A
  // max_delay of 10 needs 12 slots and gets 16; the two extra leave room for the whole + 1 read in
  // ReadFractional.
  int size = 2;
  while (size < max_delay + 2) size *= 2;
  buffer_.assign(static_cast<size_t>(size), 0.0f);
  mask_ = size - 1;
}

// Blends two neighbouring samples: a delay of 2.25 gives three quarters of Read(2) and one quarter
// of Read(3). The delay must be at least 1, as for Read.
float DelayLine::ReadFractional(double delay) const {
  const auto whole = static_cast<int>(delay);
  const auto t = static_cast<float>(delay - whole);
  const float a = Read(whole);
  return a + t * (Read(whole + 1) - a);
}

// Full depth sweeps the delay up to twice its set value, so the lines hold twice the chorus
// maximum, 40 ms. That also covers the flanger, and Set never has to resize them.
ModulatedDelay::ModulatedDelay(EffectType type, int channels)
    : Effect(type),
      params_(type == EffectType::kChorus ? kChorusDefaults : kFlangerDefaults),
      channels_(channels),
      lines_(static_cast<size_t>(channels),
             DelayLine(static_cast<int>(Samples(2 * kChorusMaxDelay)) + 4)) {}

bool ModulatedDelay::Set(const ModulationParams& p) {
  if (!(type() == EffectType::kChorus ? ValidChorus(p) : ValidFlanger(p))) return false;
  params_ = p;
  return true;
}

float ModulatedDelay::Oscillator(double phase) const {
  // Wraps into 0..1, also for the negative phases that right_offset can produce.
  phase -= std::floor(phase);
  if (params_.waveform == 1) return static_cast<float>(std::sin(2 * std::numbers::pi * phase));
  // The triangle runs from -1 at phase 0 through 0 at 0.25 to 1 at 0.5, and back.
  return static_cast<float>(1 - 4 * std::abs(phase - 0.5));
}

// The oscillator is slow (10 Hz at most), so it is computed every
// kControlFrames frames and the delay glides in a straight line in between.
void ModulatedDelay::Process(float* frames, int count) {
  constexpr int kControlFrames = 32;
  const double wet = params_.wet_dry / 100, dry = 1 - wet;
  const double feedback = params_.feedback / 100;
  const double depth = params_.depth / 100;
  const double base = Samples(params_.delay);
  // Settings 0..4 become -0.5..0.5 cycles; the chorus default of 3 gives 0.25, a quarter cycle
  // ahead.
  const double right_offset = (params_.phase - 2) * 0.25;  // cycles
  const double step = params_.frequency / kMixRate;
  auto delay_at = [&](double phase, int ch) {
    // At full depth the sweep reaches zero, but the newest sample in the line is one step old,
    // hence the lower bound of 1.
    return std::max(1.0, base * (1 + depth * Oscillator(phase + (ch == 1 ? right_offset : 0))));
  };
  for (int start = 0; start < count; start += kControlFrames) {
    const int n = std::min(kControlFrames, count - start);
    for (int ch = 0; ch < channels_; ++ch) {
      const double from = delay_at(phase_, ch);
      // The slope aims at the delay where the next block starts, so the glide is continuous across
      // blocks, even when the last one is shorter than kControlFrames.
      const double slope = (delay_at(phase_ + step * n, ch) - from) / n;
      DelayLine& line = lines_[static_cast<size_t>(ch)];
      for (int i = 0; i < n; ++i) {
        float& x = frames[(start + i) * channels_ + ch];
        const float y = line.ReadFractional(from + slope * i);
        line.Write(static_cast<float>(x + feedback * y));
        x = static_cast<float>(dry * x + wet * y);
      }
    }
    // Advanced only after all channels are done, since they must start the block from the same
    // phase.
    phase_ += step * n;
    phase_ -= std::floor(phase_);
  }
}

// 2000 ms is the longest delay Valid accepts, so Set can change delays without touching the lines.
Echo::Echo(int channels)
    : Effect(EffectType::kEcho),
      channels_(channels),
      lines_(static_cast<size_t>(channels), DelayLine(static_cast<int>(Samples(2000)) + 2)) {}

bool Echo::Set(const EchoParams& p) {
  if (!Valid(p)) return false;
  params_ = p;
  return true;
}

void Echo::Process(float* frames, int count) {
  const float wet = static_cast<float>(params_.wet_dry / 100), dry = 1 - wet;
  const float feedback = static_cast<float>(params_.feedback / 100);
  const int left = std::max(1, static_cast<int>(std::lround(Samples(params_.left_delay))));
  const int right = std::max(1, static_cast<int>(std::lround(Samples(params_.right_delay))));
  const bool swap = params_.pan_delay != 0 && channels_ == 2;
  for (int i = 0; i < count; ++i) {
    float* f = frames + i * channels_;
    // Both sides are read before either is written, so swapped feedback uses echoes from the same
    // moment. With the defaults a single click of 1 comes back as 0.5, then 0.25, then 0.125.
    const float yl = lines_[0].Read(left);
    const float yr = channels_ == 2 ? lines_[1].Read(right) : 0.0f;
    lines_[0].Write(f[0] + feedback * (swap ? yr : yl));
    f[0] = dry * f[0] + wet * yl;
    if (channels_ == 2) {
      lines_[1].Write(f[1] + feedback * (swap ? yl : yr));
      f[1] = dry * f[1] + wet * yr;
    }
  }
}

}  // namespace ludora
