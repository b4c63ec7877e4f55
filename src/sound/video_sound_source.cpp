// A video's sound track as a voice: decoded on the mixing thread as it is
// needed, like the long sounds that stream, already at the mixing rate.
#include <algorithm>
#include <array>

#include "platform/audio_device.h"
#include "platform/video_sound.h"
#include "sound/voice_source.h"

namespace ludora {
namespace {

class VideoSoundSource final : public VoiceSource {
 public:
  explicit VideoSoundSource(std::unique_ptr<VideoSound> sound) : sound_(std::move(sound)) {}

  // The pictures keep the clock, so the sound is never sped up or slowed:
  // it is not placed in space and a Doppler rate does not apply.
  bool Mix(float* out, int frames, double) override {
    while (frames > 0) {
      const int n = std::min(frames, kChunk);
      const int got = sound_->Read(chunk_.data(), n);
      for (int i = 0; i < got * kMixChannels; ++i) out[i] += chunk_[static_cast<size_t>(i)];
      if (got < n) return false;
      out += n * kMixChannels;
      frames -= n;
    }
    return true;
  }

 private:
  static constexpr int kChunk = 512;
  std::unique_ptr<VideoSound> sound_;
  std::array<float, kChunk * kMixChannels> chunk_{};
};

}  // namespace

std::unique_ptr<VoiceSource> MakeVideoSoundSource(std::unique_ptr<VideoSound> sound) {
  if (!sound) return nullptr;
  return std::make_unique<VideoSoundSource>(std::move(sound));
}

}  // namespace ludora
