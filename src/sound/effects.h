// The sound effects, our own DSP. Each works in place on interleaved frames
// of one or two channels (3D sounds are mono until they are placed).
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "sound/effect_params.h"

namespace ludora {

enum class EffectType { kChorus, kEcho, kFlanger, kGargle, kEqualizer, kReverb, kCompressor, kDistortion, kEnvironmentReverb };

class Effect {
 public:
  explicit Effect(EffectType type) : type_(type) {}
  virtual ~Effect() = default;
  EffectType type() const { return type_; }
  virtual void Process(float* frames, int count) = 0;

 private:
  EffectType type_;
};

// A circular delay of whole and fractional samples.
class DelayLine {
 public:
  explicit DelayLine(int max_delay);
  void Write(float v) {
    buffer_[at_] = v;
    at_ = (at_ + 1) & mask_;
  }
  // The sample written `delay` samples before the next write (delay >= 1).
  float Read(int delay) const { return buffer_[(at_ - delay) & mask_]; }
  float ReadFractional(double delay) const;

 private:
  std::vector<float> buffer_;
  int mask_;
  int at_ = 0;
};

// Chorus and flanger.
class ModulatedDelay final : public Effect {
 public:
  ModulatedDelay(EffectType type, int channels);
  bool Set(const ModulationParams& p);
  void Process(float* frames, int count) override;

 private:
  float Oscillator(double phase) const;
  ModulationParams params_;
  int channels_;
  std::vector<DelayLine> lines_;
  double phase_ = 0;  // of the left oscillator, in cycles
};

class Echo final : public Effect {
 public:
  explicit Echo(int channels);
  bool Set(const EchoParams& p);
  void Process(float* frames, int count) override;

 private:
  EchoParams params_;
  int channels_;
  std::vector<DelayLine> lines_;
};

// Amplitude modulation by a triangle or square wave.
class Gargle final : public Effect {
 public:
  explicit Gargle(int channels) : Effect(EffectType::kGargle), channels_(channels) {}
  bool Set(const GargleParams& p);
  void Process(float* frames, int count) override;

 private:
  GargleParams params_;
  int channels_;
  double phase_ = 0;
};

// A second-order filter, transposed direct form II, one state per channel.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  std::array<std::array<double, 2>, 2> state{};
  float Run(int channel, float x);
  static Biquad Peaking(double center, double octaves, double gain_db);
  static Biquad BandPass(double center, double bandwidth_hz);
};

class Equalizer final : public Effect {
 public:
  explicit Equalizer(int channels);
  bool Set(const EqualizerParams& p);
  void Process(float* frames, int count) override;

 private:
  void Design();
  EqualizerParams params_;
  int channels_;
  Biquad filter_;
};

// Comb and all-pass network; the decay time and the high-frequency ratio set
// each comb's feedback and damping.
class Reverb final : public Effect {
 public:
  Reverb(EffectType type, int channels, const ReverbParams& initial);
  bool Set(const ReverbParams& p);
  void Process(float* frames, int count) override;

 private:
  struct Comb {
    DelayLine line;
    int delay;
    float feedback = 0, damping = 0, low = 0;
  };
  struct AllPass {
    DelayLine line;
    int delay;
  };
  void Design();
  ReverbParams params_;
  int channels_;
  std::vector<std::vector<Comb>> combs_;  // per channel
  std::vector<std::vector<AllPass>> allpasses_;
  float in_gain_ = 1, mix_ = 1;
};

class Compressor final : public Effect {
 public:
  explicit Compressor(int channels);
  bool Set(const CompressorParams& p);
  void Process(float* frames, int count) override;

 private:
  CompressorParams params_;
  int channels_;
  std::vector<DelayLine> lines_;  // the look-ahead
  double envelope_ = 0;
  float gain_ = -1;  // reached at the end of the last control period; -1 before the first
};

// Soft clipping between a low-pass before and a band-pass after, with the
// standard distortion's default settings (there is no function to set them).
class Distortion final : public Effect {
 public:
  explicit Distortion(int channels);
  void Process(float* frames, int count) override;

 private:
  int channels_;
  Biquad band_;
  std::array<float, 2> low_{};
  float low_coefficient_;
  float drive_;
  float gain_;
};

}  // namespace ludora
