// Reverberation and the compressor.
#include <algorithm>
#include <cmath>

#include "platform/audio_device.h"
#include "sound/effects.h"

namespace ludora {
namespace {

// Comb and all-pass lengths in samples at the mixing rate; the right channel
// uses slightly longer ones so that the two sides do not correlate.
constexpr int kCombDelays[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllPassDelays[] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
constexpr float kAllPassFeedback = 0.5f;
constexpr float kWetScale = 0.2f;
// Beyond this the loop would keep only the lowest bass; very small ratios
// give a dark reverberation instead.
constexpr double kMaxDamping = 0.6;

float Gain(double db) { return static_cast<float>(std::pow(10.0, db / 20)); }

}  // namespace

Reverb::Reverb(EffectType type, int channels, const ReverbParams& initial)
    : Effect(type), params_(initial), channels_(channels) {
  for (int ch = 0; ch < channels; ++ch) {
    const int spread = ch == 1 ? kStereoSpread : 0;
    std::vector<Comb> combs;
    for (int d : kCombDelays) combs.push_back(Comb{DelayLine(d + spread), d + spread});
    std::vector<AllPass> passes;
    for (int d : kAllPassDelays) passes.push_back(AllPass{DelayLine(d + spread), d + spread});
    combs_.push_back(std::move(combs));
    allpasses_.push_back(std::move(passes));
  }
  Design();
}

bool Reverb::Set(const ReverbParams& p) {
  if (!Valid(p)) return false;
  params_ = p;
  Design();
  return true;
}

// Each pass through a comb of d samples loses 60 dB per decay time; high
// frequencies lose it in hf_ratio of that time, which the damping low-pass
// inside the loop provides (its gain at the top is (1 - damping) / (1 + damping)).
void Reverb::Design() {
  const double seconds = params_.time / 1000;
  for (auto& combs : combs_)
    for (Comb& c : combs) {
      const double g = std::pow(10.0, -3.0 * c.delay / (seconds * kMixRate));
      const double g_high = std::pow(10.0, -3.0 * c.delay / (seconds * params_.hf_ratio * kMixRate));
      const double k = g > 0 ? g_high / g : 1;
      c.feedback = static_cast<float>(g);
      c.damping = static_cast<float>(std::min(kMaxDamping, (1 - k) / (1 + k)));
    }
  in_gain_ = Gain(params_.in_gain);
  mix_ = Gain(params_.mix) * kWetScale;
}

void Reverb::Process(float* frames, int count) {
  for (int i = 0; i < count; ++i) {
    float* f = frames + i * channels_;
    float input = 0;
    for (int ch = 0; ch < channels_; ++ch) input += f[ch];
    input *= in_gain_ / static_cast<float>(channels_);
    for (int ch = 0; ch < channels_; ++ch) {
      float wet = 0;
      for (Comb& c : combs_[static_cast<size_t>(ch)]) {
        const float out = c.line.Read(c.delay);
        c.low = out * (1 - c.damping) + c.low * c.damping;
        c.line.Write(input + c.low * c.feedback);
        wet += out;
      }
      for (AllPass& a : allpasses_[static_cast<size_t>(ch)]) {
        const float delayed = a.line.Read(a.delay);
        a.line.Write(wet + delayed * kAllPassFeedback);
        wet = delayed - wet;
      }
      f[ch] = f[ch] * in_gain_ + wet * mix_;
    }
  }
}

Compressor::Compressor(int channels)
    : Effect(EffectType::kCompressor),
      channels_(channels),
      lines_(static_cast<size_t>(channels), DelayLine(4 * kMixRate / 1000 + 2)) {}

bool Compressor::Set(const CompressorParams& p) {
  if (!Valid(p)) return false;
  params_ = p;
  return true;
}

// The level is followed on the peak of all channels; above the threshold the
// output rises only 1/ratio dB per dB. The audio is delayed by the pre-delay
// so that the gain is already down when a loud attack arrives. The gain is
// worked out every kControlFrames frames and glides in between.
void Compressor::Process(float* frames, int count) {
  constexpr int kControlFrames = 16;
  const double attack = std::exp(-1 / (params_.attack * kMixRate / 1000));
  const double release = std::exp(-1 / (params_.release * kMixRate / 1000));
  const int delay = static_cast<int>(std::lround(params_.predelay * kMixRate / 1000));
  const double slope = 1 - 1 / params_.ratio;
  for (int start = 0; start < count; start += kControlFrames) {
    const int n = std::min(kControlFrames, count - start);
    for (int i = 0; i < n; ++i) {
      const float* f = frames + (start + i) * channels_;
      double peak = 0;
      for (int ch = 0; ch < channels_; ++ch) peak = std::max(peak, static_cast<double>(std::abs(f[ch])));
      const double coefficient = peak > envelope_ ? attack : release;
      envelope_ = coefficient * envelope_ + (1 - coefficient) * peak;
    }
    const double over = 20 * std::log10(envelope_ + 1e-12) - params_.threshold;
    const double reduction = over > 0 ? over * slope : 0;
    const auto target = static_cast<float>(std::pow(10.0, (params_.gain - reduction) / 20));
    if (gain_ < 0) gain_ = target;
    const float step = (target - gain_) / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
      float* f = frames + (start + i) * channels_;
      const float gain = gain_ + step * static_cast<float>(i + 1);
      for (int ch = 0; ch < channels_; ++ch) {
        DelayLine& line = lines_[static_cast<size_t>(ch)];
        line.Write(f[ch]);
        f[ch] = gain * (delay > 0 ? line.Read(delay + 1) : f[ch]);
      }
    }
    gain_ = target;
  }
}

}  // namespace ludora
