/*
 * Stands in for a sound card in two ways. One device runs a thread that calls the mixer for as
 * many frames as the steady clock says are due and throws the samples away, so sounds still
 * progress in real time. The other accepts a callback but never calls it.
 */
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio_device.h"

namespace ludora {
namespace {

class NullAudioDevice final : public AudioDevice {
 public:
  ~NullAudioDevice() override { Close(); }

  bool Open(MixCallback mix) override {
    Close();
    mix_ = std::move(mix);
    last_ = Clock::now();
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
    return true;
  }

  void Close() override {
    if (!thread_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(wake_lock_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
    // Only after the join is the callback sure to be idle and free to be dropped.
    mix_ = nullptr;
  }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr int kChunk = 1024;
  static constexpr int64_t kMaxCatchUp = int64_t{60} * kMixRate;
  static constexpr auto kPeriod = std::chrono::milliseconds(10);

  void Run() {
    std::unique_lock<std::mutex> lock(wake_lock_);
    while (!wake_.wait_for(lock, kPeriod, [this] { return stop_; })) {
      // Mixing runs without the lock, so Close can set the flag meanwhile and waits for the
      // current catch-up at most.
      lock.unlock();
      CatchUp();
      lock.lock();
    }
  }

  // Mixes the frames due since the last catch-up into a scratch buffer.
  void CatchUp() {
    const Clock::time_point now = Clock::now();
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - last_).count();
    int64_t frames = elapsed * kMixRate / 1000000;
    if (frames <= 0) return;
    // Advances by whole frames only, so the remainder counts next time: at 44100 Hz, 10010
    // microseconds give 441 frames and move 10000, leaving 10. This precedes the cap, so time
    // beyond 60 seconds is skipped, not owed.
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
  std::thread thread_;
  std::mutex wake_lock_;
  std::condition_variable wake_;
  bool stop_ = false;
};

class OfflineAudioDevice final : public AudioDevice {
 public:
  bool Open(MixCallback) override { return true; }
  void Close() override {}
};

}  // namespace

std::unique_ptr<AudioDevice> MakeNullAudioDevice() { return std::make_unique<NullAudioDevice>(); }
std::unique_ptr<AudioDevice> MakeOfflineAudioDevice() { return std::make_unique<OfflineAudioDevice>(); }

}  // namespace ludora
