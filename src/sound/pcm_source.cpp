/*
 * Plays stereo samples from memory, adding them to the output and keeping a frame position between
 * calls. A rate of exactly 1 adds stored frames unchanged; other rates move the position by the
 * rate and interpolate. The samples are shared and only read, so several voices can play them at
 * once.
 */
#include <cmath>

#include "sound/voice_source.h"

namespace ludora {
namespace {

class PcmSource final : public VoiceSource {
 public:
  PcmSource(std::shared_ptr<const Pcm> pcm, bool loop) : pcm_(std::move(pcm)), loop_(loop) {}

  bool Mix(float* out, int frames, double rate) override {
    const int64_t length = pcm_->Frames();
    // Ends even a looping voice, which would have no frame to wrap to.
    if (length == 0) return false;
    return rate == 1.0 ? MixStraight(out, frames, length) : MixShifted(out, frames, rate, length);
  }

 private:
  bool MixStraight(float* out, int frames, int64_t length) {
    const float* in = pcm_->samples.data();
    // Drops any fraction left by an earlier block at another rate.
    auto at = static_cast<int64_t>(position_);
    for (int i = 0; i < frames; ++i) {
      if (at >= length) {
        if (!loop_) {
          position_ = static_cast<double>(at);
          return false;
        }
        at = 0;
      }
      out[2 * i] += in[2 * at];
      out[2 * i + 1] += in[2 * at + 1];
      ++at;
    }
    position_ = static_cast<double>(at);
    return loop_ || at < length;
  }

  // Linear interpolation between frames, wrapping to the start when looping.
  bool MixShifted(float* out, int frames, double rate, int64_t length) {
    const float* in = pcm_->samples.data();
    for (int i = 0; i < frames; ++i) {
      if (position_ >= static_cast<double>(length)) {
        if (!loop_) return false;
        // Keeps the overshoot: with 100 frames, 100.4 continues at 0.4.
        position_ = std::fmod(position_, static_cast<double>(length));
      }
      const auto a = static_cast<int64_t>(position_);
      // The last frame blends into the first when looping, otherwise into itself, so nothing past
      // the end is read.
      const int64_t b = a + 1 < length ? a + 1 : (loop_ ? 0 : a);
      const auto t = static_cast<float>(position_ - static_cast<double>(a));
      out[2 * i] += in[2 * a] + t * (in[2 * b] - in[2 * a]);
      out[2 * i + 1] += in[2 * a + 1] + t * (in[2 * b + 1] - in[2 * a + 1]);
      position_ += rate;
    }
    return loop_ || position_ < static_cast<double>(length);
  }

  std::shared_ptr<const Pcm> pcm_;
  bool loop_;
  double position_ = 0;
};

}  // namespace

std::unique_ptr<VoiceSource> MakePcmSource(std::shared_ptr<const Pcm> pcm, bool loop) {
  return std::make_unique<PcmSource>(std::move(pcm), loop);
}

}  // namespace ludora
