/*
 * Provides two audio devices with no sound card behind them. The first, whenever it is locked,
 * works out how many frames are due by the clock and runs the mix callback for them on the calling
 * thread, discarding the samples, so voices advance and end in real time. The second ignores its
 * callback, so nothing is mixed through it.
 */
#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/audio_device.h"

namespace ludora {
namespace {

class NullAudioDevice final : public AudioDevice {
 public:
  bool Open(MixCallback mix) override {
    mix_ = std::move(mix);
    last_ = Clock::now();
    return true;
  }

  void Lock() override { CatchUp(); }
  void Unlock() override {}
  void Close() override { mix_ = nullptr; }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr int kChunk = 1024;
  static constexpr int64_t kMaxCatchUp = int64_t{60} * kMixRate;

  // Mixes the frames due since the last catch-up into a scratch buffer.
  void CatchUp() {
    if (!mix_) return;
    const Clock::time_point now = Clock::now();
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - last_).count();
    int64_t frames = elapsed * kMixRate / 1000000;
    if (frames <= 0) return;
    // Advances by whole frames, leaving the fraction for next time. As this precedes the cap, time
    // beyond 60 seconds is dropped, not made up later.
    last_ += std::chrono::microseconds(frames * 1000000 / kMixRate);
    frames = std::min(frames, kMaxCatchUp);
    scratch_.resize(static_cast<size_t>(kChunk) * kMixChannels);
    while (frames > 0) {
      const int n = static_cast<int>(std::min<int64_t>(frames, kChunk));
      mix_(scratch_.data(), n);
      frames -= n;
    }
  }

  MixCallback mix_;
  Clock::time_point last_;
  std::vector<float> scratch_;
};

class OfflineAudioDevice final : public AudioDevice {
 public:
  bool Open(MixCallback) override { return true; }
  void Lock() override {}
  void Unlock() override {}
  void Close() override {}
};

}  // namespace

std::unique_ptr<AudioDevice> MakeNullAudioDevice() { return std::make_unique<NullAudioDevice>(); }
std::unique_ptr<AudioDevice> MakeOfflineAudioDevice() { return std::make_unique<OfflineAudioDevice>(); }

}  // namespace ludora
