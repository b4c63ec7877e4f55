// The audio output the mixer plays through. The mixer never talks to a
// sound card itself: the platform layer opens one and calls back for audio,
// and the null and offline devices stand in when there is none.
#pragma once

#include <functional>
#include <memory>

namespace ludora {

// Everything is mixed as interleaved stereo 32-bit floats at one rate.
inline constexpr int kMixRate = 44100;
inline constexpr int kMixChannels = 2;

// Fills `frames` stereo frames (2 * frames floats) of `out`.
using MixCallback = std::function<void(float* out, int frames)>;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts calling `mix` (possibly on another thread). False when no output
  // could be opened.
  virtual bool Open(MixCallback mix) = 0;
  // While locked the callback does not run, so the game thread may change
  // what it mixes.
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  virtual void Close() = 0;
};

// Plays into nothing at the pace of the clock: whenever it is locked it first
// mixes the time that passed (at most a minute), so sounds end when they
// would have on a sound card.
std::unique_ptr<AudioDevice> MakeNullAudioDevice();
// Never calls back: whoever owns the mixer renders it explicitly (tests,
// benchmarks, rendering to a buffer).
std::unique_ptr<AudioDevice> MakeOfflineAudioDevice();

// Holds a device's lock for a scope; a null device pointer locks nothing.
class AudioLock {
 public:
  explicit AudioLock(AudioDevice* device) : device_(device) {
    if (device_) device_->Lock();
  }
  ~AudioLock() {
    if (device_) device_->Unlock();
  }
  AudioLock(const AudioLock&) = delete;
  AudioLock& operator=(const AudioLock&) = delete;

 private:
  AudioDevice* device_;
};

}  // namespace ludora
