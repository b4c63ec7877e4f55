/*
 * Drives the sound functions by name through SoundHarness, renders the mixer offline and measures
 * the result. In a typical test a tone made in memory becomes a sound resource through AddSound,
 * Call changes settings or starts it, Render returns interleaved stereo, and Rms, Peak and
 * FrequencyOf judge a window of that output. Other tests read the values the layer stores, or hand
 * bytes straight to DecodeSound and MakeStreamSource. The MediaPlayer fixture sets a temporary
 * directory before a sound is added, because sounds of kind 3 are written out there when they are
 * prepared.
 */
#include <sndfile.h>

#include <cmath>
#include <functional>

#include "library/random.h"
#include "sound/decoded_sound.h"
#include "sound/sound_harness.h"
#include "sound/voice_source.h"
#include "support/test_support.h"

namespace ludora::test {
namespace {

// 0.05 dB allows an amplitude error of about 0.6 percent.
constexpr double kTolerance = 0.05;  // dB
// The 0 dB reference, 0.5 / sqrt(2) = 0.354. It matches the default amplitude of Tone, so a change
// to that default shifts the levels expected of ToneWav({}).
const double kToneRms = SineRms(0.5);

// Expected levels are relative to the tone as stored. The set callback gets the index of a sound
// that has been added but not yet played.
struct LevelCase {
  const char* label;
  std::function<void(SoundHarness&, int)> set;
  double left_db, right_db;  // NAN: silent
};

// Measures from 0.1 to 0.5 seconds, so the output must hold at least half a second.
void ExpectLevel(const std::vector<float>& out, int channel, double db, const char* label) {
  const double rms = Rms(out, channel, 0.1, 0.5);
  // Silence needs its own branch because a NAN expectation can never satisfy EXPECT_NEAR. The
  // limit of 1e-9 lies about 171 dB below the tone, so volume 0, which still leaves a signal at
  // -96 dB, cannot pass for silence.
  if (std::isnan(db)) {
    EXPECT_LT(rms, 1e-9) << label << " channel " << channel;
  } else {
    EXPECT_NEAR(Decibels(rms / kToneRms), db, kTolerance) << label << " channel " << channel;
  }
}

TEST(SoundLevels, VolumePanAndGlobalVolumeInDecibels) {
  // Volume v gives 96 * (v - 1) dB, and pan p takes 100 * |p| dB off the opposite side, with a
  // full pan silencing it. Global volume g stands for 110 * g - 100 dB, which is +10 dB at 1. The
  // harness starts at 1 and that counts as 0 here, so 0.5 is -45 dB in itself but is expected at
  // -55.
  const LevelCase cases[] = {
      {"as stored", [](SoundHarness&, int) {}, 0, 0},
      {"volume 0.5 is -48 dB", [](SoundHarness& h, int s) { h.Call("sound_volume", {s, 0.5}); }, -48, -48},
      {"volume 0 is -96 dB", [](SoundHarness& h, int s) { h.Call("sound_volume", {s, 0}); }, -96, -96},
      {"volume above 1 stays 0 dB", [](SoundHarness& h, int s) { h.Call("sound_volume", {s, 3}); }, 0, 0},
      {"pan 0.1 cuts the left by 10 dB", [](SoundHarness& h, int s) { h.Call("sound_pan", {s, 0.1}); }, -10, 0},
      {"pan -0.35 cuts the right by 35 dB", [](SoundHarness& h, int s) { h.Call("sound_pan", {s, -0.35}); }, 0, -35},
      {"pan 1 silences the left", [](SoundHarness& h, int s) { h.Call("sound_pan", {s, 1}); }, NAN, 0},
      {"volume and pan add",
       [](SoundHarness& h, int s) {
         // Volume 0.75 takes 24 dB off both sides and pan 0.2 another 20 off the left, hence -44
         // and -24.
         h.Call("sound_volume", {s, 0.75});
         h.Call("sound_pan", {s, 0.2});
       },
       -44, -24},
      {"global 10/11 is 0 dB, 10 below 1", [](SoundHarness& h, int) { h.Call("sound_global_volume", {10.0 / 11}); },
       -10, -10},
      {"global 0.5 is -45 dB", [](SoundHarness& h, int) { h.Call("sound_global_volume", {0.5}); }, -55, -55},
      {"global 0 is silence", [](SoundHarness& h, int) { h.Call("sound_global_volume", {0}); }, NAN, NAN},
  };
  for (const LevelCase& c : cases) {
    // A fresh harness for each case keeps the global volume of one case out of the next.
    SoundHarness h;
    const int s = h.AddSound(ToneWav({}), 0);
    // Settings are made before the play starts, so the whole rendered window has the final level.
    c.set(h, s);
    h.Call("sound_play", {s});
    EXPECT_EQ(h.LastError(), "") << c.label;
    const std::vector<float> out = h.Render(0.5);
    ExpectLevel(out, 0, c.left_db, c.label);
    ExpectLevel(out, 1, c.right_db, c.label);
  }
}

TEST(SoundLevels, StoredValuesInHundredthsOfADecibel) {
  SoundHarness h;
  const int s = h.AddSound(ToneWav({}), 0);
  // The layer has its own handle for a prepared sound: the game functions take s, the layer's
  // getters take sample.
  const int sample = h.Sample(s);
  struct Case {
    const char* function;
    double value;
    std::function<int()> read;
    int expected;
  };
  // The cases share one sound and run in order, each overwriting the value before it. Volume 0.5
  // is stored as 9600 * (0.5 - 1) = -4800 and global volume 1 as 1000; values outside the range
  // end at its nearest limit, as pan 5 does at 10000.
  const Case cases[] = {
      {"sound_volume", 0.5, [&] { return h.layer().Volume(sample); }, -4800},
      {"sound_volume", 1, [&] { return h.layer().Volume(sample); }, 0},
      {"sound_volume", 0, [&] { return h.layer().Volume(sample); }, -9600},
      {"sound_volume", -2, [&] { return h.layer().Volume(sample); }, -9600},
      {"sound_pan", 0.1, [&] { return h.layer().Pan(sample); }, 1000},
      {"sound_pan", -1, [&] { return h.layer().Pan(sample); }, -10000},
      {"sound_pan", 5, [&] { return h.layer().Pan(sample); }, 10000},
      {"sound_global_volume", 1, [&] { return h.layer().GlobalVolume(); }, 1000},
      {"sound_global_volume", 0, [&] { return h.layer().GlobalVolume(); }, -10000},
      {"sound_global_volume", 2, [&] { return h.layer().GlobalVolume(); }, 1000},
  };
  for (const Case& c : cases) {
    // The conversion to std::string compares the text rather than two pointers. The global volume
    // takes no sound index, so its argument list is shorter.
    if (std::string(c.function) == "sound_global_volume") {
      h.Call(c.function, {c.value});
    } else {
      h.Call(c.function, {s, c.value});
    }
    EXPECT_EQ(c.read(), c.expected) << c.function << "(" << c.value << ")";
  }
  // The tempo factor is held between 0.01 and 100: 0 becomes 0.01, 1000 becomes 100, and 2 passes
  // unchanged.
  for (auto [factor, expected] : {std::pair{0.0, 0.01}, {1000.0, 100.0}, {2.0, 2.0}}) {
    h.Call("sound_background_tempo", {factor});
    EXPECT_EQ(h.layer().Tempo(), expected);
  }
}

TEST(SoundLevels, FadeGoesInAStraightLineInDecibels) {
  SoundHarness h;
  // The tone outlasts both the one-second fade and the render, so there is still a signal to
  // measure once the fade is over.
  const int s = h.AddSound(ToneWav({.seconds = 1.2}), 0);
  h.Call("sound_play", {s});
  h.Call("sound_fade", {s, 0, 1000});
  const std::vector<float> out = h.Render(1.1);
  for (double at : {0.25, 0.5, 0.75}) {
    // The window is 10 ms wide, and the fade drops 0.96 dB within it. That drift is why the
    // tolerance is 0.6 dB here. At 0.25 seconds the expected level is -96 * 0.25 = -24 dB.
    const double db = Decibels(Rms(out, 0, at - 0.005, at + 0.005) / kToneRms);
    EXPECT_NEAR(db, -96 * at, 0.6) << at;
  }
  EXPECT_NEAR(Decibels(Rms(out, 0, 1.0, 1.1) / kToneRms), -96, 0.1);
  // When the fade is done, its target is also the stored volume.
  EXPECT_EQ(h.layer().Volume(h.Sample(s)), -9600);
}

TEST(SoundPlayback, TwoPlaysOverlapAndOneStopEndsBoth) {
  SoundHarness h;
  // Both plays start before anything is rendered, so the two waves run in phase and their
  // amplitudes add up: 0.25 twice is 0.5, a gain of 20 * log10(2) = 6.02 dB.
  const int s = h.AddSound(ToneWav({.amplitude = 0.25}), 0);
  h.Call("sound_play", {s});
  h.Call("sound_play", {s});
  EXPECT_EQ(h.layer().PlayingVoices(), 2);
  std::vector<float> out = h.Render(0.3);
  EXPECT_NEAR(Decibels(Rms(out, 0, 0.1, 0.3) / SineRms(0.25)), 6.02, kTolerance);
  h.Call("sound_stop", {s});
  EXPECT_EQ(h.Call("sound_isplaying", {s}).Real(), 0);
  out = h.Render(0.2);
  // Exact zero, because a stopped sound leaves no tail.
  EXPECT_EQ(Peak(out, 0, 0, 0.2), 0);
}

TEST(SoundPlayback, APlayEndsWithItsSoundAndALoopGoesOn) {
  SoundHarness h;
  const int once = h.AddSound(ToneWav({.frequency = 440, .seconds = 0.2}), 0);
  const int looped = h.AddSound(ToneWav({.frequency = 441, .seconds = 0.2}), 0);
  h.Call("sound_play", {once});
  std::vector<float> out = h.Render(0.5);
  EXPECT_EQ(h.Call("sound_isplaying", {once}).Real(), 0);
  // Starts 10 ms after the sound's end at 0.2 seconds.
  EXPECT_EQ(Peak(out, 0, 0.21, 0.5), 0);
  h.Call("sound_loop", {looped});
  out = h.Render(1.0);
  EXPECT_EQ(h.Call("sound_isplaying", {looped}).Real(), 1);
  // One pass lasts 0.2 seconds, so this window covers the fourth pass and half of the fifth. A
  // silent gap where the loop wraps would lower the level.
  EXPECT_NEAR(Decibels(Rms(out, 0, 0.6, 0.9) / kToneRms), 0, 0.1);
  h.Call("sound_stop_all");
  EXPECT_EQ(h.Call("sound_isplaying", {looped}).Real(), 0);
}

TEST(SoundPlayback, BackgroundMusicReplacesBackgroundMusicOnly) {
  SoundHarness h;
  // Kind 1 marks background music, of which one plays at a time. The effect below has kind 0 and
  // is not replaced.
  const int first = h.AddSound(ToneWav({.frequency = 440}), 1);
  const int second = h.AddSound(ToneWav({.frequency = 880}), 1);
  const int effect = h.AddSound(ToneWav({.frequency = 300, .amplitude = 0.25}), 0);
  h.Call("sound_loop", {first});
  h.Call("sound_play", {effect});
  h.Render(0.2);
  h.Call("sound_loop", {second});
  EXPECT_EQ(h.Call("sound_isplaying", {first}).Real(), 0);
  EXPECT_EQ(h.Call("sound_isplaying", {second}).Real(), 1);
  EXPECT_EQ(h.Call("sound_isplaying", {effect}).Real(), 1);
  // The effect is stopped before measuring so that the second music is all that should be left: a
  // first music still sounding would upset both the frequency and the level.
  h.Call("sound_stop", {effect});
  const std::vector<float> out = h.Render(0.4);
  EXPECT_NEAR(FrequencyOf(out, 0, 0.05, 0.4), 880, 1);
  EXPECT_NEAR(Decibels(Rms(out, 0, 0.05, 0.4) / kToneRms), 0, 0.1);
}

TEST(SoundPlayback, ResampledStereoFileKeepsPitchAndSides) {
  SoundHarness h;
  std::vector<float> left = ToneSamples({.frequency = 300, .amplitude = 0.5, .rate = 22050});
  std::vector<float> right = ToneSamples({.frequency = 500, .amplitude = 0.25, .rate = 22050});
  std::vector<float> both;
  // Interleaves the two sides as left, right, left, right. Both tones have the same length, so
  // indexing right by the size of left stays in range.
  for (size_t i = 0; i < left.size(); ++i) both.insert(both.end(), {left[i], right[i]});
  const int s = h.AddSound(WavBytes(both, 2, 22050), 0);
  h.Call("sound_play", {s});
  const std::vector<float> out = h.Render(0.5);
  // Different tones on the two sides reveal two mistakes: playing without rate conversion would
  // scale both frequencies, and swapped sides would exchange them.
  EXPECT_NEAR(FrequencyOf(out, 0, 0.05, 0.5), 300, 0.5);
  EXPECT_NEAR(FrequencyOf(out, 1, 0.05, 0.5), 500, 0.5);
  EXPECT_NEAR(Decibels(Rms(out, 1, 0.05, 0.5) / kToneRms), -6.02, 0.1);
}

TEST(SoundPlayback, CompressedFormatsPlay) {
  struct Case {
    const char* label;
    int format;
  };
  const Case cases[] = {{"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
                        {"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                        {"mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III}};
  for (const Case& c : cases) {
    SoundHarness h;
    const int s = h.AddSound(EncodedBytes(ToneSamples({.frequency = 500}), 1, kMixRate, c.format), 0);
    // A sound that could not be prepared has sample -1, and measuring its silence would tell
    // nothing useful.
    ASSERT_GE(h.Sample(s), 0) << c.label;
    h.Call("sound_play", {s});
    const std::vector<float> out = h.Render(0.8);
    // The window keeps clear of both ends of the one-second tone. The level may differ by 0.5 dB
    // because Vorbis and MP3 are lossy.
    EXPECT_NEAR(FrequencyOf(out, 0, 0.2, 0.7), 500, 1) << c.label;
    EXPECT_NEAR(Decibels(Rms(out, 0, 0.2, 0.7) / kToneRms), 0, 0.5) << c.label;
  }
}

TEST(SoundPlayback, LoadingAFileReplacesTheSound) {
  ScratchDir dir("sound_load");
  const std::vector<uint8_t> wav = ToneWav({.frequency = 700, .amplitude = 0.25});
  // The string is built from iterators, so zero bytes within the wav data are kept.
  WriteFileText(dir / "new.wav", std::string(wav.begin(), wav.end()));
  SoundHarness h;
  const int s = h.AddSound(ToneWav({}), 0);
  // A value unlike the default, to show below that a load does not carry old settings over.
  h.game.res.sounds.Get(s)->volume = 0.1;
  // Both failures are reported by the return value: first a file that is absent, then an index
  // that has no sound.
  EXPECT_FALSE(h.sound().LoadFromFile(h.game, s, (dir / "absent.wav").string(), 0, true));
  EXPECT_FALSE(h.sound().LoadFromFile(h.game, 5, (dir / "new.wav").string(), 0, true));
  ASSERT_TRUE(h.sound().LoadFromFile(h.game, s, (dir / "new.wav").string(), 1, true));
  const CSound& record = *h.game.res.sounds.Get(s);
  EXPECT_EQ(record.kind, 1);
  EXPECT_EQ(record.file_type, ".wav");
  EXPECT_EQ(record.file_name, "new.wav");
  EXPECT_EQ(record.volume, 1);  // the record starts afresh
  h.Call("sound_play", {s});
  EXPECT_NEAR(FrequencyOf(h.Render(0.3), 0, 0.05, 0.3), 700, 1);
  // Without preloading, a load also drops the prepared sample: the sound is unprepared again until
  // its first use.
  ASSERT_TRUE(h.sound().LoadFromFile(h.game, s, (dir / "new.wav").string(), 0, false));
  EXPECT_EQ(h.Sample(s), -1);
}

// Past ten seconds a sound is decoded while it plays instead of at once.
TEST(SoundPlayback, LongSoundsStreamAtPitchLevelAndLoop) {
  const std::vector<uint8_t> wav = ToneWav({.frequency = 300, .amplitude = 0.5, .seconds = 10.2, .rate = 22050});
  const DecodedSound decoded = DecodeSound(wav);
  // Long sounds keep their encoded bytes and have no pcm, while the 9.9 second tone below is
  // decoded at once.
  EXPECT_TRUE(decoded.encoded && !decoded.pcm);
  EXPECT_TRUE(DecodeSound(ToneWav({.seconds = 9.9})).pcm);
  for (bool loop : {false, true}) {
    SoundHarness h;
    const int s = h.AddSound(wav, 0);
    h.Call(loop ? "sound_loop" : "sound_play", {s});
    // Rendering 0.3 seconds past the end shows in one pass whether the sound stops or wraps
    // around.
    const std::vector<float> out = h.Render(10.5);
    EXPECT_NEAR(FrequencyOf(out, 0, 1, 2), 300, 0.5);
    EXPECT_NEAR(Decibels(Rms(out, 0, 1, 2) / kToneRms), 0, 0.1);
    EXPECT_EQ(h.Call("sound_isplaying", {s}).Real(), loop ? 1 : 0);
    if (loop) {
      EXPECT_NEAR(Decibels(Rms(out, 1, 10.25, 10.5) / kToneRms), 0, 0.1);
    } else {
      EXPECT_EQ(Peak(out, 1, 10.21, 10.5), 0);
    }
  }
}

TEST(SoundPlayback, PreloadOffPreparesOnFirstUseWithStoredSettings) {
  SoundHarness h;
  const int s = h.AddSound(ToneWav({}), 0, ".wav", false);
  // The settings go straight into the record, bypassing the sound functions, so the layer can get
  // them only when the sound is prepared.
  CSound& record = *h.game.res.sounds.Get(s);
  record.volume = 0.5;
  record.pan = 0.1;
  // Effects are a bit set: 2 stands for the echo and 64 for the equalizer, as the list read back
  // below shows.
  record.effects = 2 | 64;
  EXPECT_EQ(h.Sample(s), -1);
  // Even a stop counts as first use and prepares the sound, though nothing is playing.
  h.Call("sound_stop", {s});
  const int sample = h.Sample(s);
  ASSERT_GE(sample, 0);
  EXPECT_EQ(h.layer().Volume(sample), -4800);
  EXPECT_EQ(h.layer().Pan(sample), 1000);
  EXPECT_EQ(h.layer().EffectTypes(sample), (std::vector{EffectType::kEcho, EffectType::kEqualizer}));
}

TEST(SoundErrors, EveryFunctionButIsPlayingReportsAMissingSound) {
  SoundHarness h;
  h.AddSound(ToneWav({}), 0);
  struct Case {
    const char* name;
    // The array behind an initializer_list lives as long as the Case initialised with it here.
    // Copying a Case to a longer-lived place would copy a reference to the array, not its values.
    std::initializer_list<RValue> args;
  };
  const Case cases[] = {
      {"sound_play", {7}},
      {"sound_loop", {-1}},
      {"sound_stop", {999}},
      {"sound_volume", {7, 1}},
      {"sound_fade", {7, 1, 100}},
      {"sound_pan", {7, 0}},
      {"sound_effect_set", {7, 2}},
      {"sound_effect_chorus", {7, 50, 10, 25, 1.1, 1, 16, 3}},
      {"sound_effect_compressor", {7, 0, 10, 200, -20, 3, 4}},
      {"sound_effect_echo", {7, 50, 50, 500, 500, 0}},
      {"sound_effect_flanger", {7, 50, 100, -50, 0.25, 1, 2, 2}},
      {"sound_effect_gargle", {7, 20, 0}},
      {"sound_effect_equalizer", {7, 8000, 12, 0}},
      {"sound_effect_reverb", {7, 0, 0, 1000, 0.001}},
      {"sound_3d_set_sound_position", {7, 0, 0, 0}},
      {"sound_3d_set_sound_velocity", {7, 0, 0, 0}},
      {"sound_3d_set_sound_distance", {7, 1, 10}},
      {"sound_3d_set_sound_cone", {7, 0, 0, 1, 90, 180, 0.5}},
  };
  for (const Case& c : cases) {
    h.Call(c.name, c.args);
    EXPECT_EQ(h.LastError(), "Sound does not exist.") << c.name;
  }
  // Asking whether a missing sound plays is answered with 0 and sets no error.
  EXPECT_EQ(h.Call("sound_isplaying", {999}).Real(), 0);
  EXPECT_EQ(h.LastError(), "");
  h.Call("sound_stop", {S("0")});  // a string reads as 0: that sound exists
  EXPECT_EQ(h.LastError(), "");
}

TEST(SoundErrors, NumbersThatAreNotNumbersLeaveTheOutputFinite) {
  SoundHarness h;
  const int flat = h.AddSound(ToneWav({}), 0);
  // The 3D calls go to this sound of kind 2, the plain volume and pan calls to the other.
  const int placed = h.AddSound(ToneWav({}), 2);
  const double nan = std::nan("");
  const double inf = HUGE_VAL;
  h.Call("sound_volume", {flat, nan});
  h.Call("sound_pan", {flat, nan});
  h.Call("sound_fade", {placed, nan, nan});
  h.Call("sound_global_volume", {nan});
  h.Call("sound_background_tempo", {nan});
  h.Call("sound_3d_set_sound_position", {placed, nan, 0, inf});
  h.Call("sound_3d_set_sound_velocity", {placed, inf, 0, 0});
  h.Call("sound_3d_set_sound_distance", {placed, nan, inf});
  h.Call("sound_3d_set_sound_cone", {placed, nan, 0, 1, nan, inf, nan});
  // NaN ends at the lower limit, the same result as a factor of 0.
  EXPECT_EQ(h.layer().Tempo(), 0.01);
  h.Call("sound_play", {flat});
  h.Call("sound_play", {placed});
  // An assertion, so that the first bad sample ends the test instead of reporting thousands.
  for (float v : h.Render(0.2)) ASSERT_TRUE(std::isfinite(v));
}

// A sound the layer cannot decode becomes a multimedia-player sound; without a
// temporary directory it cannot even be written out and stays unprepared.
// Either way every function accepts it quietly and nothing plays.
TEST(SoundErrors, SoundsThatCannotBePreparedDoNothing) {
  SoundHarness h;
  const std::vector<uint8_t> garbage = {'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o'};
  const int broken = h.AddSound(garbage, 0, ".xyz");
  // Valid audio of an unknown kind. It stays unprepared and keeps its kind 7, whereas undecodable
  // bytes are changed to kind 3.
  const int odd_kind = h.AddSound(ToneWav({}), 7);
  EXPECT_EQ(h.game.res.sounds.Get(broken)->kind, 3);
  EXPECT_EQ(h.game.res.sounds.Get(odd_kind)->kind, 7);
  for (int s : {broken, odd_kind}) {
    EXPECT_EQ(h.Sample(s), -1);
    for (const char* f : {"sound_play", "sound_loop", "sound_stop", "sound_isplaying"}) {
      h.Call(f, {s});
      EXPECT_EQ(h.LastError(), "") << f;
    }
    h.Call("sound_volume", {s, 0.5});
    h.Call("sound_effect_set", {s, 511});
    h.Call("sound_effect_echo", {s, 50, 50, 100, 100, 1});
    h.Call("sound_3d_set_sound_cone", {s, 0, 0, 1, 90, 180, 0.5});
    EXPECT_EQ(h.LastError(), "");
  }
  EXPECT_EQ(Peak(h.Render(0.2), 0, 0, 0.2), 0);
  EXPECT_TRUE(h.game.res.sounds.Get(broken)->has_data);  // kept: nothing was written
}

// A header claiming millions of frames a second (or hundreds of channels)
// made a stream read that much for every frame played, stalling the mixer.
TEST(SoundErrors, AnImplausibleRateOrChannelCountIsNoSound) {
  // The pairs around 768000 pin the highest accepted rate exactly.
  const struct {
    uint32_t rate;
    uint16_t channels;
    bool plays;
  } cases[] = {{44100, 1, true}, {768000, 1, true}, {768001, 1, false}, {100000000, 1, false}, {8000, 65, false}};
  for (const auto& c : cases) {
    std::vector<uint8_t> wav = WavBytes(std::vector<float>(size_t{1000} * c.channels, 0.25f), c.channels, 44100);
    // The file is written with an ordinary rate first, then the rate field at byte 24 of the wav
    // header is overwritten in little-endian order: 768001 becomes 01 B8 0B 00. The channel count
    // needs no patching, since WavBytes writes it as given.
    for (int i = 0; i < 4; ++i) wav[24 + i] = static_cast<uint8_t>(c.rate >> (8 * i));
    auto data = std::make_shared<const std::vector<uint8_t>>(wav);
    // Decoding at once and streaming must agree on what they refuse.
    EXPECT_EQ(!DecodeSound(wav).Empty(), c.plays) << c.rate << " " << c.channels;
    EXPECT_EQ(MakeStreamSource(data, true) != nullptr, c.plays) << c.rate << " " << c.channels;
  }
}

// A float file's NaN or infinite samples used to turn the whole mix into NaN.
TEST(SoundErrors, SamplesThatAreNoNumbersPlayAsSilence) {
  std::vector<float> samples(50000, 0.25f);
  // Every seventh sample is bad: NaN at odd indices, -1e30 at even multiples of 3 and infinity at
  // the other even ones. Thus 7 gets NaN, 14 infinity and 42 gets -1e30.
  for (size_t i = 0; i < samples.size(); i += 7) samples[i] = i % 2 ? NAN : (i % 3 ? INFINITY : -1e30f);
  const std::vector<uint8_t> wav = WavBytes(samples, 1, 44100);
  const DecodedSound sound = DecodeSound(wav);
  ASSERT_TRUE(sound.pcm);
  // The bound of 16 is there for -1e30, which is finite and would pass the first check.
  for (float v : sound.pcm->samples) ASSERT_TRUE(std::isfinite(v) && std::abs(v) <= 16);
  // The same short file is forced through the streaming path, which DecodeSound would choose just
  // for long sounds.
  auto stream = MakeStreamSource(std::make_shared<const std::vector<uint8_t>>(wav), false);
  ASSERT_TRUE(stream);
  std::vector<float> out(2 * 4096);
  stream->Mix(out.data(), 4096, 1.0);
  for (float v : out) ASSERT_TRUE(std::isfinite(v));
}

class MediaPlayer : public ::testing::Test {
 protected:
  void SetUp() override { h.game.shell.temp_directory = dir.path().string(); }
  // Declared before the harness and so destroyed after it: the directory outlives the game that
  // writes into it.
  ScratchDir dir{"media_player"};
  SoundHarness h;
};

TEST_F(MediaPlayer, ItsFileIsNamedFromTheGamesRandomGenerator) {
  SetRandomSeed(h.game, 7);
  // One step of the random generator, modulo 2^32. Seed 7 gives 943430692; the next line scales
  // that to the range 0 to 99999, here 21965, for a file named a21965.wav. The product is widened
  // to 64 bits because it would overflow 32.
  const uint32_t next = 7u * 134775813u + 1u;
  const auto n = static_cast<uint32_t>((static_cast<uint64_t>(next) * 100000) >> 32);
  const std::vector<uint8_t> wav = ToneWav({});
  const int s = h.AddSound(wav, 3);
  // Preparing the sound takes exactly one number from the generator the game itself uses. Drawing
  // more or fewer would shift the random numbers the game gets afterwards.
  EXPECT_EQ(RandomSeed(h.game), next);
  const std::string expected = dir.path().string() + "/a" + std::to_string(n) + ".wav";
  EXPECT_EQ(h.sound().TempFileOf(s), expected);
  EXPECT_EQ(ReadFileText(expected), std::string(wav.begin(), wav.end()));
  EXPECT_FALSE(h.game.res.sounds.Get(s)->has_data);  // the memory copy is dropped
  EXPECT_EQ(h.layer().SampleKind(h.Sample(s)), 3);
  // An unsafe file type is left out of the name.
  h.game.res.sounds.Get(h.AddSound(wav, 3, "/../../x"));
  EXPECT_EQ(SafeExtension("/../../x"), "");
  EXPECT_EQ(SafeExtension(".mp3"), ".mp3");
  EXPECT_EQ(SafeExtension(".a b"), "");
}

TEST_F(MediaPlayer, PlaysOneFileBesideTheMusicAndIgnoresLevels) {
  const int music = h.AddSound(ToneWav({.frequency = 440, .amplitude = 0.25}), 1);
  const int first = h.AddSound(ToneWav({.frequency = 660, .amplitude = 0.25}), 3);
  const int second = h.AddSound(ToneWav({.frequency = 1000, .amplitude = 0.25}), 3);
  h.Call("sound_loop", {music});
  h.Call("sound_loop", {first});
  EXPECT_EQ(h.Call("sound_isplaying", {music}).Real(), 1);
  EXPECT_EQ(h.Call("sound_isplaying", {first}).Real(), 1);
  // The player holds one file at a time, so the second replaces the first, while the background
  // music is not affected.
  h.Call("sound_loop", {second});
  EXPECT_EQ(h.Call("sound_isplaying", {first}).Real(), 0);
  EXPECT_EQ(h.Call("sound_isplaying", {second}).Real(), 1);
  h.Call("sound_stop", {first});  // not the player's file: changes nothing
  EXPECT_EQ(h.Call("sound_isplaying", {second}).Real(), 1);
  h.Call("sound_stop", {music});
  // Either setting would make an ordinary sound silent or nearly so; a sound of kind 3 keeps its
  // full level.
  h.Call("sound_volume", {second, 0});
  h.Call("sound_global_volume", {0});
  const std::vector<float> out = h.Render(0.5);
  EXPECT_NEAR(FrequencyOf(out, 0, 0.05, 0.5), 1000, 1);
  EXPECT_NEAR(Decibels(Rms(out, 0, 0.05, 0.5) / SineRms(0.25)), 0, 0.1);
}

TEST_F(MediaPlayer, UndecodableDataIsWrittenOutAndPlaysNothing) {
  const int s = h.AddSound({'j', 'u', 'n', 'k'}, 0, ".bin");
  EXPECT_EQ(h.game.res.sounds.Get(s)->kind, 3);
  // With a temporary directory the bytes are written out even though they cannot be decoded, so a
  // file name exists.
  EXPECT_FALSE(h.sound().TempFileOf(s).empty());
  h.Call("sound_play", {s});
  EXPECT_EQ(h.Call("sound_isplaying", {s}).Real(), 0);
  EXPECT_EQ(Peak(h.Render(0.1), 0, 0, 0.1), 0);
  // It is not read and decoded again on every play (each failed decoding
  // leaves memory behind): even a file that has since become playable stays
  // silent.
  const std::vector<uint8_t> wav = ToneWav({});
  WriteFileText(h.sound().TempFileOf(s), std::string(wav.begin(), wav.end()));
  h.Call("sound_play", {s});
  EXPECT_EQ(h.Call("sound_isplaying", {s}).Real(), 0);
}

}  // namespace
}  // namespace ludora::test
