// Mixing 64 simultaneous voices through their effects: CPU time per second of
// audio. One iteration renders one second offline; the "x_realtime" counter
// is how many seconds of audio one second of CPU mixes (it must stay far
// above 1 for the mixer to be a small part of a game's time).
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "sound/sound_layer.h"

using namespace ludora;

namespace {

constexpr int kSounds = 16;
constexpr int kVoicesPerSound = 4;

// A two-second 16-bit mono wav of a sine, made by hand.
std::vector<uint8_t> ToneWav(double frequency) {
  const int frames = 2 * kMixRate;
  auto put32 = [](std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto put16 = [](std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
  put32(b, 36 + frames * 2);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(b, 16);
  put16(b, 1);
  put16(b, 1);
  put32(b, kMixRate);
  put32(b, kMixRate * 2);
  put16(b, 2);
  put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put32(b, frames * 2);
  for (int i = 0; i < frames; ++i)
    put16(b, static_cast<uint16_t>(static_cast<int16_t>(3000 * std::sin(2 * std::numbers::pi * frequency * i / kMixRate))));
  return b;
}

// Half the sounds are 3D sounds placed around the listener; every sound has
// the effects `bits` and plays four overlapping looping voices.
void MixVoices(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  SoundLayer layer;
  layer.Open(MakeOfflineAudioDevice());
  layer.SetGlobalVolume(1);
  for (int s = 0; s < kSounds; ++s) {
    const int kind = s % 2 == 0 ? 0 : 2;
    const int sample = layer.SampleFromMemory(ToneWav(200 + 50 * s), kind);
    layer.SetEffects(sample, bits);
    layer.SetVolume(sample, 0, 0.9);
    if (kind == 2) layer.Set3DPosition(sample, {std::cos(s) * 5, 0, std::sin(s) * 5});
    for (int v = 0; v < kVoicesPerSound; ++v) layer.Play(sample, true);
  }
  if (layer.PlayingVoices() != kSounds * kVoicesPerSound) state.SkipWithError("voices did not start");
  std::vector<float> out(static_cast<size_t>(kMixRate) * 2);
  for (auto _ : state) {
    layer.Render(out.data(), kMixRate);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

// 0: no effects; each effect bit alone; 115 = chorus, echo, reverb,
// compressor and equalizer together; 511: every effect the layer has.
BENCHMARK(MixVoices)
    ->Arg(0)
    ->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Arg(128)->Arg(256)
    ->Arg(1 | 2 | 16 | 32 | 64)
    ->Arg(511)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

BENCHMARK_MAIN();
