/*
 * Renders clicks and tones through the effect chain and measures delay, level or waveform against
 * values worked out by hand. A click shows when echoes arrive, while a steady tone shows gain and
 * modulation. RenderWith carries the usual path: it adds the sound, chooses the effects by bit
 * mask, sets their parameters, then plays and renders. That order matters, because parameters
 * given for an effect that is not in the chain are lost. Each render starts from a new harness, so
 * no effect state passes from one to the next.
 */
#include <cmath>

#include "sound/effect_chain.h"
#include "sound/sound_harness.h"

namespace ludora::test {
namespace {

// These values are bits of one mask and can be combined; kCompressor | kEcho is 34. The mask 511
// used below sets nine bits, which also turns on the two effects without a constant here.
constexpr int kEcho = 2, kChorus = 1, kFlanger = 4, kGargle = 8, kReverb = 16, kCompressor = 32, kEqualizer = 64;

// The output of a sound with the effects `bits`, set up by `configure`.
template <class F>
std::vector<float> RenderWith(const std::vector<uint8_t>& wav, int bits, F&& configure, double seconds, int kind = 0) {
  // The harness ends with this call; only the rendered samples, interleaved left and right,
  // outlive it.
  SoundHarness h;
  const int s = h.AddSound(wav, kind);
  h.Call("sound_effect_set", {s, bits});
  // This runs after the chain is chosen so that its parameter calls find their effect. With bits 0
  // it may choose the chain itself, which one test below uses.
  configure(h, s);
  EXPECT_EQ(h.LastError(), "");
  h.Call("sound_play", {s});
  return h.Render(seconds);
}

std::vector<float> RenderWith(const std::vector<uint8_t>& wav, int bits, double seconds) {
  return RenderWith(wav, bits, [](SoundHarness&, int) {}, seconds);
}

// Frame of the largest sample of the channel within the window.
size_t PeakFrame(const std::vector<float>& out, int channel, double from, double to) {
  // The window includes its first frame but not its last. Starting the peak at -1 makes a silent
  // window give its first frame, and the strict comparison keeps the earliest of equal peaks. An
  // empty window gives 0.
  size_t best = 0;
  float peak = -1;
  for (auto i = static_cast<size_t>(from * kMixRate); i < static_cast<size_t>(to * kMixRate); ++i)
    if (std::abs(out[2 * i + channel]) > peak) {
      peak = std::abs(out[2 * i + channel]);
      best = i;
    }
  return best;
}

// Rounds to the nearest frame, since truncating a product that falls just short of a whole number
// would be one frame off.
size_t Frames(double ms) { return static_cast<size_t>(ms * kMixRate / 1000 + 0.5); }

TEST(SoundEffects, TheChainKeepsItsOwnOrderAndIsReplacedWhole) {
  SoundHarness h;
  const int s = h.AddSound(ToneWav({}), 0);
  const int sample = h.Sample(s);
  h.Call("sound_effect_set", {s, 511});
  EXPECT_EQ(h.layer().EffectTypes(sample),
            (std::vector{EffectType::kChorus, EffectType::kEcho, EffectType::kFlanger, EffectType::kGargle,
                         EffectType::kEqualizer, EffectType::kReverb, EffectType::kCompressor,
                         EffectType::kDistortion, EffectType::kEnvironmentReverb}));
  // The new mask replaces the old chain instead of adding to it, and the result follows the
  // chain's fixed order, not the order in which the bits are written.
  h.Call("sound_effect_set", {s, kCompressor | kEcho});
  EXPECT_EQ(h.layer().EffectTypes(sample), (std::vector{EffectType::kEcho, EffectType::kCompressor}));
  h.Call("sound_effect_set", {s, 0});
  EXPECT_TRUE(h.layer().EffectTypes(sample).empty());
}

TEST(SoundEffects, EchoRepeatsEachSideAfterItsDelay) {
  const std::vector<float> out = RenderWith(
      ClickWav(0.05), kEcho, [](SoundHarness& h, int s) { h.Call("sound_effect_echo", {s, 50, 0, 250, 400, 0}); }, 0.6);
  EXPECT_FLOAT_EQ(out[0], 0.5f);  // the dry half
  // The window opens at 10 ms to leave out the dry click at frame 0, which would otherwise tie
  // with the echo at 0.5.
  EXPECT_EQ(PeakFrame(out, 0, 0.01, 0.6), Frames(250));
  EXPECT_EQ(PeakFrame(out, 1, 0.01, 0.6), Frames(400));
  EXPECT_NEAR(Peak(out, 0, 0.01, 0.6), 0.5, 1e-6);
  EXPECT_LT(Peak(out, 0, 0.26, 0.6), 1e-6);  // no feedback: one echo
}

TEST(SoundEffects, PanDelaySendsEachEchoToTheOtherSide) {
  // Interleaved stereo with a single full-scale sample on the left, so anything heard on the right
  // must have crossed over.
  std::vector<float> click(static_cast<size_t>(0.05 * kMixRate) * 2, 0.0f);
  click[0] = 1.0f;  // left only
  const std::vector<uint8_t> wav = WavBytes(click, 2, kMixRate);
  for (int swap : {0, 1}) {
    // The mix is fully wet, so the click itself is absent, and the feedback of 50 is what produces
    // second and later echoes.
    const std::vector<float> out = RenderWith(
        wav, kEcho, [swap](SoundHarness& h, int s) { h.Call("sound_effect_echo", {s, 100, 50, 100, 150, swap}); },
        0.4);
    EXPECT_EQ(PeakFrame(out, 0, 0.01, 0.15), Frames(100)) << swap;
    if (swap) {
      EXPECT_EQ(PeakFrame(out, 1, 0.01, 0.4), Frames(250));  // 100 ms on the left, then 150 on the right
      EXPECT_LT(Peak(out, 0, 0.15, 0.34), 1e-6);  // the third comes back left at 350 ms
    } else {
      // Without the swap the left line feeds itself and repeats every 100 ms. The window also
      // holds the echo at 300 ms, but feedback has made that one weaker than the echo at 200 ms.
      EXPECT_EQ(PeakFrame(out, 0, 0.15, 0.4), Frames(200));
      EXPECT_LT(Peak(out, 1, 0, 0.4), 1e-6);
    }
  }
}

TEST(SoundEffects, ChorusAndFlangerWithoutDepthAreAPureDelay) {
  const std::vector<uint8_t> wav = ToneWav({.frequency = 440, .amplitude = 0.25});
  const std::vector<float> dry = RenderWith(wav, 0, 0.3);
  struct Case {
    int bit;
    const char* function;
    double delay_ms;
  };
  for (const Case& c : {Case{kChorus, "sound_effect_chorus", 10}, Case{kFlanger, "sound_effect_flanger", 3}}) {
    const std::vector<float> wet = RenderWith(
        wav, c.bit,
        [&c](SoundHarness& h, int s) { h.Call(c.function, {s, 100, 0, 0, 1, 1, c.delay_ms, 2}); }, 0.3);
    // The delay is a fraction of a sample: compare with the dry signal
    // interpolated there.
    const double shift = c.delay_ms * kMixRate / 1000;
    // Splits the delay into whole frames and a fraction t for the interpolation. At a 44100 Hz mix
    // rate, for example, 3 ms is 132.3 frames, so whole is 132 and t is 0.3.
    const auto whole = static_cast<size_t>(shift);
    const double t = shift - static_cast<double>(whole);
    double worst = 0;
    // Starting at 20 ms, beyond the longest delay of 10 ms, keeps the unsigned index i - whole - 1
    // from wrapping below zero and skips the part where the delay line is still empty.
    for (size_t i = Frames(20); i < Frames(290); ++i) {
      const double expected = (1 - t) * dry[2 * (i - whole)] + t * dry[2 * (i - whole - 1)];
      worst = std::max(worst, std::abs(wet[2 * i] - expected));
    }
    EXPECT_LT(worst, 1e-5) << c.function;
  }
}

TEST(SoundEffects, ModulationPhaseSetsTheRightSideAgainstTheLeft) {
  const std::vector<uint8_t> wav = ToneWav({.frequency = 440, .amplitude = 0.25});
  // Phase 2 moves both sides together, so the mono tone stays equal on left and right. Phase 4
  // sets them apart, and the two delays then differ.
  for (int phase : {2, 4}) {
    const std::vector<float> out = RenderWith(
        wav, kFlanger, [phase](SoundHarness& h, int s) { h.Call("sound_effect_flanger", {s, 50, 100, 0, 5, 1, 2, phase}); },
        0.5);
    double difference = 0;
    for (size_t i = 0; i < out.size() / 2; ++i) difference = std::max(difference, static_cast<double>(std::abs(out[2 * i] - out[2 * i + 1])));
    if (phase == 2) {
      EXPECT_LT(difference, 1e-6);
    } else {
      EXPECT_GT(difference, 0.05);
    }
  }
}

TEST(SoundEffects, GargleModulatesTheAmplitude) {
  const std::vector<uint8_t> wav = ToneWav({.frequency = 2000, .amplitude = 0.25});
  const std::vector<float> square = RenderWith(
      wav, kGargle, [](SoundHarness& h, int s) { h.Call("sound_effect_gargle", {s, 10, 1}); }, 0.3);
  // At 10 Hz a period lasts 100 ms, open for its first half and closed for its second. The windows
  // lie in the second period, from 100 to 150 ms and from 150 to 200 ms, with 5 ms kept clear of
  // each switch.
  EXPECT_NEAR(Rms(square, 0, 0.105, 0.145), SineRms(0.25), 0.002);
  EXPECT_LT(Rms(square, 0, 0.155, 0.195), 1e-6);
  // A triangle keeps a third of the power.
  const std::vector<float> triangle = RenderWith(wav, kGargle, 0.3);  // 20 Hz triangle by default
  // The mean square of a ramp between 0 and 1 is 1/3, and 10 * log10(1/3) = -4.77 dB. The 0.2 s
  // window holds four whole periods, so the average is not biased by a partial one.
  EXPECT_NEAR(Decibels(Rms(triangle, 0, 0.1, 0.3) / SineRms(0.25)), -4.77, 0.1);
}

TEST(SoundEffects, EqualizerRaisesItsBandByItsGain) {
  struct Case {
    double tone, center, gain, expected_db, tolerance;
  };
  // The first two tones sit on the band's centre and take its full gain. The third is four octaves
  // above the centre, where a boost of 15 dB should have nearly died out, hence the wider
  // tolerance.
  const Case cases[] = {{1000, 1000, 12, 12, 0.05}, {1000, 1000, -15, -15, 0.05}, {8000, 500, 15, 0, 0.3}};
  for (const Case& c : cases) {
    const std::vector<float> out = RenderWith(
        ToneWav({.frequency = c.tone, .amplitude = 0.1}), kEqualizer,
        [&c](SoundHarness& h, int s) { h.Call("sound_effect_equalizer", {s, c.center, 12, c.gain}); }, 0.5);
    EXPECT_NEAR(Decibels(Rms(out, 0, 0.2, 0.5) / SineRms(0.1)), c.expected_db, c.tolerance) << c.tone << " " << c.center;
  }
}

TEST(SoundEffects, CompressorReducesWhatIsOverTheThreshold) {
  struct Case {
    double gain, ratio, expected_db, tolerance;
  };
  // A sine of amplitude 0.5 peaks at -6 dB: 14 dB over a -20 dB threshold.
  const Case cases[] = {{0, 1, 0, 0.05}, {-6, 1, -6, 0.05}, {0, 4, -10.5, 1.0}, {0, 100, -13.9, 1.0}};
  for (const Case& c : cases) {
    const std::vector<float> out = RenderWith(
        ToneWav({.frequency = 500, .amplitude = 0.5}), kCompressor,
        [&c](SoundHarness& h, int s) { h.Call("sound_effect_compressor", {s, c.gain, 1, 50, -20, c.ratio, 0}); }, 0.5);
    EXPECT_NEAR(Decibels(Rms(out, 0, 0.2, 0.5) / SineRms(0.5)), c.expected_db, c.tolerance) << c.ratio;
  }
}

TEST(SoundEffects, ReverbRingsOnForItsDecayTime) {
  const std::vector<uint8_t> click = ClickWav(0.05);
  // Without effects the click leaves nothing after 10 ms, so whatever is measured later comes from
  // the reverb.
  EXPECT_LT(Peak(RenderWith(click, 0, 0.5), 0, 0.01, 0.5), 1e-9);
  auto tail = [&click](double time) {
    const std::vector<float> out = RenderWith(
        click, kReverb, [time](SoundHarness& h, int s) { h.Call("sound_effect_reverb", {s, 0, 0, time, 0.5}); }, 1.5);
    // The window opens 1 s after the click: more than three decay times for the 300 ms reverb, but
    // only a third of one for 3000 ms.
    return Rms(out, 0, 1.0, 1.5);
  };
  const double short_tail = tail(300), long_tail = tail(3000);
  EXPECT_GT(long_tail, 1e-4);
  EXPECT_GT(long_tail, 1000 * short_tail);
}

TEST(SoundEffects, ParametersReachOnlyAnEffectInTheChainAndOnlyInRange) {
  const std::vector<uint8_t> click = ClickWav(0.05);
  // Set before the chain was chosen: lost; the echo keeps its 500 ms default.
  std::vector<float> out = RenderWith(
      click, 0,
      [](SoundHarness& h, int s) {
        h.Call("sound_effect_echo", {s, 50, 0, 100, 100, 0});
        h.Call("sound_effect_set", {s, kEcho});
      },
      0.7);
  EXPECT_EQ(PeakFrame(out, 0, 0.01, 0.7), Frames(500));
  // A delay beyond 2000 ms is refused whole: the 100 ms set before stays.
  out = RenderWith(
      click, kEcho,
      [](SoundHarness& h, int s) {
        // The right delay is the same valid 100 ms in both calls, so only the left value can cause
        // the refusal.
        h.Call("sound_effect_echo", {s, 50, 0, 100, 100, 0});
        h.Call("sound_effect_echo", {s, 50, 0, 5000, 100, 0});
      },
      0.7);
  EXPECT_EQ(PeakFrame(out, 0, 0.01, 0.7), Frames(100));
}

TEST(SoundEffects, EffectsWorkOnMono3DSoundsAndAfterTheSoundEnds) {
  const std::vector<float> out = RenderWith(
      ClickWav(0.05), kEcho, [](SoundHarness& h, int s) { h.Call("sound_effect_echo", {s, 50, 0, 300, 300, 0}); }, 0.5,
      2);
  // The echo arrives 300 ms after a sound of only 50 ms, so the chain has to keep running once its
  // source is exhausted. Equal delays on both sides match a sound placed at the listener.
  EXPECT_EQ(PeakFrame(out, 0, 0.01, 0.5), Frames(300));
  EXPECT_EQ(PeakFrame(out, 1, 0.01, 0.5), Frames(300));
}

TEST(SoundEffects, EveryEffectStaysFiniteOnLoudInput) {
  const std::vector<float> out = RenderWith(ToneWav({.frequency = 300, .amplitude = 1.0}), 511, 1.0);
  // ASSERT stops at the first bad sample; EXPECT would report every later one too, once a NaN has
  // entered a feedback path.
  for (float v : out) ASSERT_TRUE(std::isfinite(v) && std::abs(v) <= 1.0f);
}

}  // namespace
}  // namespace ludora::test
