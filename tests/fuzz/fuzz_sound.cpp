// Feeds arbitrary bytes to the sound loaders as a game's sounds reach them:
// recognised and decoded (WAV, OGG, MP3, FLAC, ... through libsndfile, or
// MIDI), then played for a moment, once and looping, through the source the
// mixer would use (short sampled sounds through the stream reader as well).
// The first byte picks looping and the 3D rate. A refusal
// or silence is the only allowed outcome for bad data; a crash, a
// sanitizer report or a loop that never ends is a fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "sound/decoded_sound.h"
#include "sound/midi_scan.h"
#include "sound/midi_synth.h"
#include "sound/voice_source.h"

namespace {

constexpr int kFrames = 4096;  // about a tenth of a second

void Play(ludora::VoiceSource* source, double rate) {
  if (!source) return;
  std::vector<float> out(2 * kFrames);
  for (int block = 0; block < 4 && source->Mix(out.data(), kFrames, rate); ++block) {
    for (float v : out)
      if (std::isnan(v)) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ludora;
  if (size < 1) return 0;
  static MidiSynthPool* pool = new MidiSynthPool;  // the sound font loads once
  const bool loop = (data[0] & 1) != 0;
  const double rate = (data[0] & 2) != 0 ? 0.25 + (data[0] >> 2) / 16.0 : 1.0;
  const std::span<const uint8_t> bytes(data + 1, size - 1);
  const DecodedSound sound = DecodeSound(bytes);
  if (sound.pcm) Play(MakePcmSource(sound.pcm, loop).get(), rate);
  // Long sounds stream; the stream reader gets short ones too.
  if (sound.pcm || sound.encoded) {
    auto file = sound.encoded ? sound.encoded : std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end());
    Play(MakeStreamSource(file, loop).get(), rate);
  }
  if (sound.midi) {
    MidiLengthTicks(*sound.midi);
    Play(MakeMidiSource(*pool, sound.midi, loop, rate).get(), 1.0);
  }
  return 0;
}
