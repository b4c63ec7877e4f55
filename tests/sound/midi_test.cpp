/*
 * Checks MIDI playback through the sound functions a game calls, and the scanner that measures or
 * rejects MIDI data. The playback tests render audio through a harness and look at loudness and at
 * whether the sound still counts as playing; they need an installed sound font and are skipped
 * without one. The scanner tests only read bytes and run everywhere. One table of well-formed and
 * damaged files serves both: the scanner must give the listed length for each, and those without a
 * positive length must stay silent when looped.
 */
#include "sound/decoded_sound.h"
#include "sound/midi_scan.h"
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
  // The two notes last one second, so the sound is still playing at 0.9 and has ended by 1.2.
  std::vector<float> out = h.Render(0.9);
  EXPECT_GT(Rms(out, 0, 0.05, 0.9), 1e-3);
  EXPECT_EQ(h.Call("sound_isplaying", {s}).Real(), 1);
  h.Render(0.3);
  EXPECT_EQ(h.Call("sound_isplaying", {s}).Real(), 0);
}

TEST_F(Midi, TempoFactorSpeedsItUpAndLoopingGoesOn) {
  // At factor 2 the one second of notes takes half a second, so after 0.7 seconds only the normal
  // tempo is still playing.
  for (double tempo : {1.0, 2.0}) {
    SoundHarness h;
    const int s = h.AddSound(TinyMidi(2), 0, ".mid");
    h.Call("sound_background_tempo", {tempo});
    h.Call("sound_play", {s});
    h.Render(0.7);
    EXPECT_EQ(h.Call("sound_isplaying", {s}).Real(), tempo == 1.0 ? 1 : 0) << tempo;
  }
  SoundHarness h;
  const int s = h.AddSound(TinyMidi(1), 1, ".mid");
  h.Call("sound_loop", {s});
  // The file lasts half a second. Sound between 1.5 and 2.0 therefore means that it has started
  // over, not that a note is dying away.
  const std::vector<float> out = h.Render(2.0);
  EXPECT_EQ(h.Call("sound_isplaying", {s}).Real(), 1);
  EXPECT_GT(Rms(out, 0, 1.5, 2.0), 1e-3);
}

TEST_F(Midi, OverlappingPlaysEachGetASynthesiser) {
  SoundHarness h;
  const int s = h.AddSound(TinyMidi(1), 0, ".mid");
  h.Call("sound_play", {s});
  h.Call("sound_play", {s});
  EXPECT_EQ(h.layer().PlayingVoices(), 2);
  h.Render(0.2);
  // Stopping works on the sound and not on one voice, so both overlapping plays end together.
  h.Call("sound_stop", {s});
  EXPECT_EQ(h.layer().PlayingVoices(), 0);
  h.Call("sound_play", {s});  // a synthesiser comes back from the pool
  EXPECT_GT(Rms(h.Render(0.3), 0, 0.05, 0.3), 1e-3);
}

// Hostile variations of a one-track file: the header, then one MTrk chunk
// with the given size field and body.
std::vector<uint8_t> OneTrack(std::vector<uint8_t> body, uint32_t size, uint16_t tracks = 1, uint16_t division = 96) {
  // The header chunk has length 6 and format 0, and the track count fits in its last byte. Numbers
  // in MIDI files are stored high byte first. The size field is written as given, even if it
  // contradicts the body.
  std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, static_cast<uint8_t>(tracks),
                               static_cast<uint8_t>(division >> 8), static_cast<uint8_t>(division)};
  // With no tracks announced the file ends after its header.
  if (tracks == 0) return file;
  file.insert(file.end(), {'M', 'T', 'r', 'k', static_cast<uint8_t>(size >> 24), static_cast<uint8_t>(size >> 16),
                           static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size)});
  file.insert(file.end(), body.begin(), body.end());
  return file;
}
// The honest form, whose size field matches the body.
std::vector<uint8_t> OneTrack(const std::vector<uint8_t>& body) {
  return OneTrack(body, static_cast<uint32_t>(body.size()));
}

// A delta time of zero followed by the end-of-track event.
const std::vector<uint8_t> kEnd = {0x00, 0xFF, 0x2F, 0x00};

struct MidiCase {
  const char* name;
  std::vector<uint8_t> file;
  // Length up to the end of the track, or empty when the file must be refused. Zero is a valid
  // length, not a refusal.
  std::optional<int64_t> ticks;
};

std::vector<MidiCase> MidiCases() {
  // Cuts into the end of the track, so its stated size reaches past the data.
  std::vector<uint8_t> truncated = TinyMidi(2);
  truncated.resize(truncated.size() - 6);
  // The late end adds up as 0 + 16 + 128 = 144: the second note has no status byte of its own, and
  // the delta 81 00 is 1 * 128 + 0. Division 0xE728 has its top bit set, which means timing by
  // frames. A delta time may take four bytes at most, so five are refused.
  return {
      {"two notes", TinyMidi(2), 192},
      {"only the end", OneTrack(kEnd), 0},
      {"no tracks", OneTrack({}, 0, 0), 0},
      {"running status and a late end", OneTrack({0x00, 0x90, 60, 100, 0x10, 61, 100, 0x81, 0x00, 0xFF, 0x2F, 0x00}), 144},
      {"no end of track", OneTrack({0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0}), std::nullopt},
      {"truncated", truncated, std::nullopt},
      {"bare header", {'M', 'T', 'h', 'd'}, std::nullopt},
      {"track size 0x7FFFFFFF", OneTrack(kEnd, 0x7FFFFFFF), std::nullopt},
      {"track size 0xFFFFFFFF", OneTrack(kEnd, 0xFFFFFFFF), std::nullopt},
      {"more tracks announced", OneTrack(kEnd, 4, 2), std::nullopt},
      {"division 0", OneTrack(kEnd, 4, 1, 0), std::nullopt},
      {"frame timing", OneTrack(kEnd, 4, 1, 0xE728), std::nullopt},
      {"tempo 0", OneTrack({0x00, 0xFF, 0x51, 0x03, 0, 0, 0, 0x60, 0xFF, 0x2F, 0x00}), std::nullopt},
      {"running status first", OneTrack({0x00, 60, 100, 0x00, 0xFF, 0x2F, 0x00}), std::nullopt},
      {"five-byte delta", OneTrack({0x81, 0x81, 0x81, 0x81, 0x01, 0xFF, 0x2F, 0x00}), std::nullopt},
  };
}

TEST(MidiFiles, LengthInTicksOrNothingForAFileThePlayerCannotTrust) {
  for (const MidiCase& c : MidiCases()) EXPECT_EQ(MidiLengthTicks(c.file), c.ticks) << c.name;
}

// Looped, an empty or broken file used to spin the mixing thread for ever.
TEST_F(Midi, LoopingAnEmptyOrBrokenFilePlaysSilenceUntilStopped) {
  for (const MidiCase& c : MidiCases()) {
    // Keeps the files with length zero as well as the refused ones, since neither gives a loop any
    // time to advance.
    if (c.ticks.value_or(0) > 0) continue;
    SoundHarness h;
    const int s = h.AddSound(c.file, 1, ".mid");
    if (h.Sample(s) < 0) continue;  // not even recognised as MIDI
    h.Call("sound_loop", {s});
    EXPECT_EQ(Peak(h.Render(0.2), 0, 0, 0.2), 0) << c.name;
    // The loop counts as playing although it is silent; only sound_stop ends it.
    EXPECT_EQ(h.Call("sound_isplaying", {s}).Real(), 1) << c.name;
    h.Call("sound_stop", {s});
    EXPECT_EQ(h.Call("sound_isplaying", {s}).Real(), 0) << c.name;
  }
}

TEST(MidiFiles, FoundBareOrInsideARiffFile) {
  const std::vector<uint8_t> smf = TinyMidi(1);
  EXPECT_EQ(FindMidiFile(smf).size(), smf.size());
  // The overall RIFF size is left at 0, and the MIDI data must be found all the same.
  std::vector<uint8_t> riff = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'R', 'M', 'I', 'D', 'd', 'a', 't', 'a'};
  const auto n = static_cast<uint32_t>(smf.size());
  // RIFF stores sizes low byte first, the reverse of the MIDI chunks inside.
  riff.insert(riff.end(), {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
                           static_cast<uint8_t>(n >> 24)});
  riff.insert(riff.end(), smf.begin(), smf.end());
  const std::span<const uint8_t> inner = FindMidiFile(riff);
  // A span only points into the RIFF bytes, so it has to be compared before they are resized
  // below.
  EXPECT_TRUE(std::equal(inner.begin(), inner.end(), smf.begin(), smf.end()));
  // A wave file is RIFF too, so the container alone must not be taken for MIDI.
  EXPECT_TRUE(FindMidiFile(ToneWav({.seconds = 0.01})).empty());
  riff.resize(20);  // a chunk that claims more than there is
  EXPECT_TRUE(FindMidiFile(riff).empty());
}

}  // namespace
}  // namespace ludora::test
