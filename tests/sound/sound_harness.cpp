/*
 * Makes test audio in memory, plays it through a sound system that mixes without a device, and
 * measures the floats that come out. Tones and clicks become file bytes by way of a temporary
 * file, MIDI is put together byte by byte, and AddSound turns such bytes into a resource. Render
 * pulls interleaved stereo from the mixer, and the measurements read one channel of it, with times
 * counted from the start of the vector passed in.
 */
#include "sound/sound_harness.h"

#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "base/file_bytes.h"
#include "sound/decoded_sound.h"

namespace ludora::test {

std::vector<float> ToneSamples(const Tone& tone) {
  // A fraction of a frame is dropped. At rate 8000, 0.25 seconds on two channels make 2000 frames
  // and so 4000 floats.
  const auto frames = static_cast<size_t>(tone.seconds * tone.rate);
  std::vector<float> out(frames * static_cast<size_t>(tone.channels));
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / tone.rate;
    const auto v = static_cast<float>(tone.amplitude * std::sin(2 * std::numbers::pi * tone.frequency * t));
    for (int ch = 0; ch < tone.channels; ++ch) out[i * static_cast<size_t>(tone.channels) + ch] = v;
  }
  return out;
}

std::vector<uint8_t> WavBytes(const std::vector<float>& samples, int channels, int rate) {
  return EncodedBytes(samples, channels, rate, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
}

std::vector<uint8_t> EncodedBytes(const std::vector<float>& samples, int channels, int rate, int format) {
  // The process id keeps test programs running side by side apart. Within one process the path
  // repeats, so calls must follow one another.
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("ludora_tone_" + std::to_string(getpid()) + ".snd")).string();
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
  if (!f) return {};
  // Counts frames, not floats: 4000 stereo samples are 2000 frames.
  sf_writef_float(f, samples.data(), static_cast<sf_count_t>(samples.size() / static_cast<size_t>(channels)));
  // Closing completes the header and flushes the data, so it must come before the read.
  sf_close(f);
  std::vector<uint8_t> bytes;
  ReadRegularFile(path, bytes);
  std::filesystem::remove(path);
  return bytes;
}

std::vector<uint8_t> ToneWav(const Tone& tone) { return WavBytes(ToneSamples(tone), tone.channels, tone.rate); }

std::vector<uint8_t> ClickWav(double seconds) {
  std::vector<float> samples(static_cast<size_t>(seconds * kMixRate), 0.0f);
  samples[0] = 1.0f;
  return WavBytes(samples, 1, kMixRate);
}

std::vector<uint8_t> TinyMidi(int notes) {
  std::vector<uint8_t> track = {0x00, 0xC0, 0x00};  // piano on channel 0
  for (int n = 0; n < notes; ++n) {
    const auto key = static_cast<uint8_t>(60 + n);
    // No tempo event is written, so MIDI's default of 120 beats per minute holds. Key bytes must
    // stay below 128, which allows 68 notes.
    track.insert(track.end(), {0x00, 0x90, key, 0x64, 0x60, 0x80, key, 0x40});  // 96 ticks each
  }
  track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
  std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k'};
  const auto size = static_cast<uint32_t>(track.size());
  // MIDI lengths are big-endian. One note gives a track of 3 + 8 + 4 = 15 bytes, written 0 0 0 15.
  file.insert(file.end(), {static_cast<uint8_t>(size >> 24), static_cast<uint8_t>(size >> 16),
                           static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size)});
  file.insert(file.end(), track.begin(), track.end());
  return file;
}

namespace {

std::pair<size_t, size_t> Window(const std::vector<float>& stereo, double from, double to) {
  const size_t frames = stereo.size() / 2;
  // Both ends are clamped to the buffer and b is raised to a, so a late or reversed window is
  // empty rather than out of range.
  const auto a = std::min(frames, static_cast<size_t>(from * kMixRate));
  const auto b = std::min(frames, static_cast<size_t>(to * kMixRate));
  return {a, std::max(a, b)};
}

}  // namespace

double Rms(const std::vector<float>& stereo, int channel, double from, double to) {
  auto [a, b] = Window(stereo, from, to);
  if (a == b) return 0;
  double sum = 0;
  for (size_t i = a; i < b; ++i) sum += static_cast<double>(stereo[2 * i + channel]) * stereo[2 * i + channel];
  return std::sqrt(sum / static_cast<double>(b - a));
}

double Peak(const std::vector<float>& stereo, int channel, double from, double to) {
  auto [a, b] = Window(stereo, from, to);
  double peak = 0;
  for (size_t i = a; i < b; ++i) peak = std::max(peak, static_cast<double>(std::abs(stereo[2 * i + channel])));
  return peak;
}

double Decibels(double ratio) { return 20 * std::log10(ratio); }

double FrequencyOf(const std::vector<float>& stereo, int channel, double from, double to) {
  auto [a, b] = Window(stereo, from, to);
  int first = -1, last = -1, crossings = 0;
  for (size_t i = a + 1; i < b; ++i)
    if (stereo[2 * (i - 1) + channel] < 0 && stereo[2 * i + channel] >= 0) {
      if (first < 0) first = static_cast<int>(i);
      last = static_cast<int>(i);
      ++crossings;
    }
  if (crossings < 2) return 0;
  // n crossings enclose n - 1 periods: crossings at frames 100, 200 and 300 make two periods in
  // 200 frames, or kMixRate / 100.
  return (crossings - 1) * static_cast<double>(kMixRate) / (last - first);
}

SoundHarness::SoundHarness() {
  sound().Open(MakeOfflineAudioDevice());
  layer().SetGlobalVolume(1.0);
  Render(0.01);  // the master level glides to its setting over one block
}

SoundHarness::~SoundHarness() { sound().Close(); }

int SoundHarness::AddSound(const std::vector<uint8_t>& data, int kind, const std::string& type, bool preload) {
  const int index = game.res.sounds.Count();
  CSound& s = game.res.sounds.Add("snd_" + std::to_string(index));
  s.kind = kind;
  s.file_type = type;
  s.file_name = "snd" + type;
  s.data = data;
  s.has_data = true;
  s.preload = preload;
  // Runs last because it needs the data, type and preload flag set above.
  sound().PrepareIfPreloaded(game, index);
  return index;
}

std::vector<float> SoundHarness::Render(double seconds) {
  std::vector<float> out(static_cast<size_t>(seconds * kMixRate) * 2);
  layer().Render(out.data(), static_cast<int>(out.size() / 2));
  return out;
}

}  // namespace ludora::test
