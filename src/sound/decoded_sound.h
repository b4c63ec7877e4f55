// What a sound file turns into for the mixer: sampled audio, decoded once,
// or a MIDI file, synthesised while it plays.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ludora {

// Interleaved stereo frames at the mixing rate.
struct Pcm {
  std::vector<float> samples;
  int64_t Frames() const { return static_cast<int64_t>(samples.size() / 2); }
};

// Sounds longer than this are decoded while they play.
inline constexpr int kStreamAfterSeconds = 10;

struct DecodedSound {
  std::shared_ptr<const Pcm> pcm;                      // short sampled audio, decoded, or
  std::shared_ptr<const std::vector<uint8_t>> encoded;  // long sampled audio as stored, or
  std::shared_ptr<const std::vector<uint8_t>> midi;     // a standard MIDI file
  bool Empty() const { return !pcm && !encoded && !midi; }
};

// A standard MIDI file, bare or wrapped in a RIFF "RMID" file; the bare file
// when found.
std::span<const uint8_t> FindMidiFile(std::span<const uint8_t> data);

// Decodes any format libsndfile reads (wav, ogg, flac, mp3, aiff, ...) to
// stereo at the mixing rate. Null when the data is not such a file.
std::shared_ptr<const Pcm> DecodeSampled(std::span<const uint8_t> data);

// MIDI when the data is a MIDI file, else sampled audio (decoded or kept for
// streaming by its length); empty when neither.
DecodedSound DecodeSound(std::span<const uint8_t> data);

}  // namespace ludora
