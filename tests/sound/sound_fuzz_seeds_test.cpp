// Writes the files that seed the sound loaders' fuzzing; run it by hand with
// --gtest_also_run_disabled_tests --gtest_filter='*SoundFuzzSeeds*'. Each
// seed starts with the byte that picks looping and the 3D rate.
#include <sndfile.h>

#include <filesystem>
#include <fstream>

#include "sound/sound_harness.h"

namespace ludora::test {
namespace {

TEST(SoundFuzz, DISABLED_WriteSoundFuzzSeeds) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(LUDORA_SOURCE_DIR) / "tests/fuzz/seeds/sound";
  fs::create_directories(dir);
  auto save = [&dir](const std::string& name, uint8_t mode, const std::vector<uint8_t>& bytes) {
    std::ofstream out(dir / name, std::ios::binary);
    out.put(static_cast<char>(mode));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  const std::vector<float> tone = ToneSamples({.frequency = 440, .amplitude = 0.5, .seconds = 0.05, .rate = 22050});
  save("wav_float", 0, WavBytes(tone, 1, 22050));
  save("wav_pcm16_loop", 1, EncodedBytes(tone, 1, 22050, SF_FORMAT_WAV | SF_FORMAT_PCM_16));
  save("ogg_vorbis", 0, EncodedBytes(tone, 1, 22050, SF_FORMAT_OGG | SF_FORMAT_VORBIS));
  save("ogg_vorbis_3d", 3 | (8 << 2), EncodedBytes(tone, 1, 22050, SF_FORMAT_OGG | SF_FORMAT_VORBIS));
  save("mp3", 0, EncodedBytes(tone, 1, 22050, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III));
  save("flac_loop", 1, EncodedBytes(tone, 1, 22050, SF_FORMAT_FLAC | SF_FORMAT_PCM_16));
  save("midi", 0, TinyMidi(2));
  save("midi_loop", 1, TinyMidi(1));
  save("midi_end_only_loop", 1, {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 0x60,
                                 'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x2F, 0});
}

}  // namespace
}  // namespace ludora::test
