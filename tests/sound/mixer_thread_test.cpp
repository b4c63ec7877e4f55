// The game thread and the mixing thread: a voice that keeps the mixing
// thread busy must not hold up the game.
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "sound/sound_harness.h"
#include "sound/sound_layer.h"

namespace ludora::test {
namespace {

// Calls back on a thread of its own, as a sound card does.
class ThreadedDevice final : public AudioDevice {
 public:
  ~ThreadedDevice() override { Close(); }
  bool Open(MixCallback mix) override {
    mix_ = std::move(mix);
    thread_ = std::thread([this] {
      std::vector<float> out(2 * 256);
      while (!stop_) mix_(out.data(), 256);
    });
    return true;
  }
  void Close() override {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

 private:
  MixCallback mix_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
};

// Mixes nothing until it is let go.
class StuckVoice final : public VoiceSource {
 public:
  StuckVoice(std::atomic<bool>& entered, std::atomic<bool>& release) : entered_(entered), release_(release) {}
  bool Mix(float*, int, double) override {
    entered_ = true;
    while (!release_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return false;
  }

 private:
  std::atomic<bool>& entered_;
  std::atomic<bool>& release_;
};

TEST(MixerThread, AStuckVoiceCostsTheGameThreadABoundedWaitAndThenNone) {
  SoundLayer layer;
  ASSERT_TRUE(layer.Open(std::make_unique<ThreadedDevice>()));
  const int s = layer.SampleFromMemory(ToneWav({.seconds = 0.5}), 0);
  ASSERT_GE(s, 0);
  std::atomic<bool> entered{false}, release{false};
  layer.PlayVoice(s, std::make_unique<StuckVoice>(entered, release));
  while (!entered) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  // A hundred sound calls while the mixing thread is stuck: without a bound
  // on the wait the first would never return.
  auto calls = std::async(std::launch::async, [&] {
    for (int i = 0; i < 50; ++i) {
      layer.Play(s, false);
      layer.IsPlaying(s);
    }
  });
  const bool returned = calls.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  release = true;
  calls.wait();
  EXPECT_TRUE(returned);

  // Once the thread mixes again, changes reach the mixer again.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  layer.Play(s, true);
  EXPECT_TRUE(layer.IsPlaying(s));
  layer.Close();
}

}  // namespace
}  // namespace ludora::test
