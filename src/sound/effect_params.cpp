/*
 * Range checks that the effects' Set methods run before storing new parameters. Both ends of a
 * range are accepted, and one value outside fails the whole set. The processing code relies on
 * these limits, as when it divides by a ratio or a decay time.
 */
#include "sound/effect_params.h"

namespace ludora {
namespace {

// NaN fails both comparisons and is therefore refused.
bool In(double v, double lo, double hi) { return v >= lo && v <= hi; }

// Only the delay limit differs between the two callers: 10 ms is valid for a chorus but not for a
// flanger.
bool ValidModulation(const ModulationParams& p, double max_delay) {
  return In(p.wet_dry, 0, 100) && In(p.depth, 0, 100) && In(p.feedback, -99, 99) &&
         In(p.frequency, 0, 10) && In(p.waveform, 0, 1) && In(p.delay, 0, max_delay) && In(p.phase, 0, 4);
}

}  // namespace

bool ValidChorus(const ModulationParams& p) { return ValidModulation(p, kChorusMaxDelay); }
bool ValidFlanger(const ModulationParams& p) { return ValidModulation(p, kFlangerMaxDelay); }

bool Valid(const EchoParams& p) {
  return In(p.wet_dry, 0, 100) && In(p.feedback, 0, 100) && In(p.left_delay, 1, 2000) &&
         In(p.right_delay, 1, 2000) && In(p.pan_delay, 0, 1);
}

bool Valid(const GargleParams& p) { return In(p.rate, 1, 1000) && In(p.wave_shape, 0, 1); }

bool Valid(const CompressorParams& p) {
  return In(p.gain, -60, 60) && In(p.attack, 0.01, 500) && In(p.release, 50, 3000) &&
         In(p.threshold, -60, 0) && In(p.ratio, 1, 100) && In(p.predelay, 0, 4);
}

bool Valid(const EqualizerParams& p) {
  return In(p.center, 80, 16000) && In(p.bandwidth, 1, 36) && In(p.gain, -15, 15);
}

bool Valid(const ReverbParams& p) {
  return In(p.in_gain, -96, 0) && In(p.mix, -96, 0) && In(p.time, 0.001, 3000) && In(p.hf_ratio, 0.001, 0.999);
}

}  // namespace ludora
