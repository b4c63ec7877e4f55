/*
 * Plays short generated MIDI files through the sound functions and measures what comes out, then
 * checks how MIDI data is located inside a file. Rendering is what moves time on, so whether a
 * sound still plays depends on the seconds rendered before the question. The playback tests share
 * a fixture that skips them without a sound font; the search test needs none.
 */
#include "sound/decoded_sound.h"
#include "sound/midi_synth.h"
#include "sound/sound_harness.h"

namespace ludora::test {
namespace {

class Midi : public ::testing::Test {
 protected:
  void SetUp() override {
    if (FindSoundFont().empty()) GTEST_SKIP() << "no General MIDI sound font installed";
  }
};

TEST_F(Midi, AMidiFilePlaysUntilItsEnd) {
  SoundHarness h;
  const int s = h.AddSound(TinyMidi(2), 1, ".mid");  // two half-second notes
  ASSERT_GE(h.Sample(s), 0);
  EXPECT_EQ(h.game.res.sounds.Get(s)->kind, 1);
  h.Call("sound_play", {s});
  std::vector<float> out = h.Render(0.9);
  EXPECT_GT(Rms(out, 0, 0.05, 0.9), 1e-3);
  EXPECT_EQ(h.Call("sound_isplaying", {s}).Real(), 1);
  // Both renders add up to 1.2 s, past the 1 s that the two notes last, while the first stopped
  // short of it at 0.9 s.
  h.Render(0.3);
  EXPECT_EQ(h.Call("sound_isplaying", {s}).Real(), 0);
}

TEST_F(Midi, TempoFactorSpeedsItUpAndLoopingGoesOn) {
  for (double tempo : {1.0, 2.0}) {
    SoundHarness h;
    const int s = h.AddSound(TinyMidi(2), 0, ".mid");
    h.Call("sound_background_tempo", {tempo});
    h.Call("sound_play", {s});
    // At tempo 2 the one second of notes lasts 0.5 s, so 0.7 s is past the end there but not at
    // tempo 1.
    h.Render(0.7);
    EXPECT_EQ(h.Call("sound_isplaying", {s}).Real(), tempo == 1.0 ? 1 : 0) << tempo;
  }
  SoundHarness h;
  const int s = h.AddSound(TinyMidi(1), 1, ".mid");
  h.Call("sound_loop", {s});
  const std::vector<float> out = h.Render(2.0);
  EXPECT_EQ(h.Call("sound_isplaying", {s}).Real(), 1);
  // One pass lasts 0.5 s, so sound after 1.5 s can only come from a repeat.
  EXPECT_GT(Rms(out, 0, 1.5, 2.0), 1e-3);
}

TEST_F(Midi, OverlappingPlaysEachGetASynthesiser) {
  SoundHarness h;
  const int s = h.AddSound(TinyMidi(1), 0, ".mid");
  h.Call("sound_play", {s});
  h.Call("sound_play", {s});
  EXPECT_EQ(h.layer().PlayingVoices(), 2);
  h.Render(0.2);
  h.Call("sound_stop", {s});
  EXPECT_EQ(h.layer().PlayingVoices(), 0);
  h.Call("sound_play", {s});  // a synthesiser comes back from the pool
  EXPECT_GT(Rms(h.Render(0.3), 0, 0.05, 0.3), 1e-3);
}

TEST(MidiFiles, FoundBareOrInsideARiffFile) {
  const std::vector<uint8_t> smf = TinyMidi(1);
  EXPECT_EQ(FindMidiFile(smf).size(), smf.size());
  std::vector<uint8_t> riff = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'R', 'M', 'I', 'D', 'd', 'a', 't', 'a'};
  const auto n = static_cast<uint32_t>(smf.size());
  // The chunk length is written low byte first, as RIFF requires; the outer RIFF length stays
  // zero, so the search must not depend on it.
  riff.insert(riff.end(), {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
                           static_cast<uint8_t>(n >> 24)});
  riff.insert(riff.end(), smf.begin(), smf.end());
  const std::span<const uint8_t> inner = FindMidiFile(riff);
  EXPECT_TRUE(std::equal(inner.begin(), inner.end(), smf.begin(), smf.end()));
  EXPECT_TRUE(FindMidiFile(ToneWav({.seconds = 0.01})).empty());
  riff.resize(20);  // a chunk that claims more than there is
  EXPECT_TRUE(FindMidiFile(riff).empty());
}

}  // namespace
}  // namespace ludora::test
