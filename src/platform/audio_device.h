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
  // Stops calling back, once a call under way has returned. Whoever owns
  // what the callback mixes guards it with a lock of its own, so that the
  // game thread never waits on the device's.
  virtual void Close() = 0;
};

// Plays into nothing at the pace of the clock, on a thread of its own that
// mixes the time that passed (at most a minute) every few milliseconds, so
// sounds end when they would have on a sound card.
std::unique_ptr<AudioDevice> MakeNullAudioDevice();
// Never calls back: whoever owns the mixer renders it explicitly (tests,
// benchmarks, rendering to a buffer).
std::unique_ptr<AudioDevice> MakeOfflineAudioDevice();

}  // namespace ludora
