// Parameters of the sound effects, with the meanings, ranges and defaults of
// the standard effects games were written against. A parameter set outside
// its ranges is refused as a whole and the effect keeps what it had.
#pragma once

namespace ludora {

// The effect bits of a sound.
enum EffectBit : int {
  kEffectChorus = 1,
  kEffectEcho = 2,
  kEffectFlanger = 4,
  kEffectGargle = 8,
  kEffectReverb = 16,
  kEffectCompressor = 32,
  kEffectEqualizer = 64,
  kEffectDistortion = 128,
  kEffectEnvironmentReverb = 256,
};

// Chorus and flanger share their shape: a delay swept by a slow oscillator.
struct ModulationParams {
  double wet_dry;    // % processed, 0..100
  double depth;      // % of the delay swept, 0..100
  double feedback;   // %, -99..99
  double frequency;  // of the oscillator, Hz, 0..10
  int waveform;      // 0 triangle, 1 sine
  double delay;      // ms
  int phase;         // right against left oscillator: 0..4 = -180, -90, 0, 90, 180 degrees
};
inline constexpr ModulationParams kChorusDefaults{50, 10, 25, 1.1, 1, 16, 3};
inline constexpr ModulationParams kFlangerDefaults{50, 100, -50, 0.25, 1, 2, 2};
inline constexpr double kChorusMaxDelay = 20;
inline constexpr double kFlangerMaxDelay = 4;

struct EchoParams {
  double wet_dry = 50;      // %, 0..100
  double feedback = 50;     // %, 0..100
  double left_delay = 500;  // ms, 1..2000
  double right_delay = 500;
  int pan_delay = 0;  // 1: each echo swaps sides
};

struct GargleParams {
  int rate = 20;       // Hz, 1..1000
  int wave_shape = 0;  // 0 triangle, 1 square
};

struct CompressorParams {
  double gain = 0;         // dB after compression, -60..60
  double attack = 10;      // ms, 0.01..500
  double release = 200;    // ms, 50..3000
  double threshold = -20;  // dB, -60..0
  double ratio = 3;        // 1..100
  double predelay = 4;     // ms of look-ahead, 0..4
};

struct EqualizerParams {
  double center = 8000;   // Hz, 80..16000
  double bandwidth = 12;  // semitones, 1..36
  double gain = 0;        // dB, -15..15
};

struct ReverbParams {
  double in_gain = 0;       // dB, -96..0
  double mix = 0;           // dB of the reverberation, -96..0
  double time = 1000;       // ms, 0.001..3000
  double hf_ratio = 0.001;  // high-frequency decay time / decay time, 0.001..0.999
};

bool ValidChorus(const ModulationParams& p);
bool ValidFlanger(const ModulationParams& p);
bool Valid(const EchoParams& p);
bool Valid(const GargleParams& p);
bool Valid(const CompressorParams& p);
bool Valid(const EqualizerParams& p);
bool Valid(const ReverbParams& p);

}  // namespace ludora
