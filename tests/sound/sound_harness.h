// Sound tests render the mixer offline and measure what comes out. Test
// audio is made in code: sine waves and clicks written as wav files with
// libsndfile, and tiny MIDI files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "library/library_harness.h"
#include "platform/audio_device.h"
#include "sound/sound_system.h"

namespace ludora::test {

struct Tone {
  double frequency = 440;
  double amplitude = 0.5;
  double seconds = 1;
  int rate = kMixRate;
  int channels = 1;  // the same wave on every channel
};

std::vector<float> ToneSamples(const Tone& tone);
// A wav file of interleaved float samples.
std::vector<uint8_t> WavBytes(const std::vector<float>& samples, int channels, int rate);
// The samples in any file format libsndfile writes (SF_FORMAT_* bits).
std::vector<uint8_t> EncodedBytes(const std::vector<float>& samples, int channels, int rate, int format);
std::vector<uint8_t> ToneWav(const Tone& tone);
// One full-scale sample followed by silence.
std::vector<uint8_t> ClickWav(double seconds);
// A format-0 MIDI file playing `notes` quarter notes (middle C upwards, piano)
// at 120 beats per minute: half a second each.
std::vector<uint8_t> TinyMidi(int notes);

// Measurements on interleaved stereo, times in seconds.
double Rms(const std::vector<float>& stereo, int channel, double from, double to);
double Peak(const std::vector<float>& stereo, int channel, double from, double to);
double Decibels(double ratio);
// Frequency from the rising zero crossings in the window.
double FrequencyOf(const std::vector<float>& stereo, int channel, double from, double to);

// A game whose sound system mixes offline (no device ever calls back), with
// the global volume at 1 as the preparation step leaves it.
class SoundHarness : public LibraryHarness {
 public:
  SoundHarness();
  ~SoundHarness();
  // A new sound resource; prepared when `preload`.
  int AddSound(const std::vector<uint8_t>& data, int kind, const std::string& type = ".wav", bool preload = true);
  std::vector<float> Render(double seconds);
  SoundSystem& sound() { return SoundOf(game); }
  SoundLayer& layer() { return sound().layer(); }
  int Sample(int index) { return sound().SampleOf(index); }
};

// The RMS of a sine of this amplitude.
inline double SineRms(double amplitude) { return amplitude / 1.4142135623730951; }

}  // namespace ludora::test
