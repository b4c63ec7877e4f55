/*
 * Turns a bit mask into a series of effects and runs audio through them. The constructor walks a
 * fixed table and creates an effect for each row whose bit is set; processing then hands the same
 * buffer to each in turn, so an effect works on the output of those before it. The effects keep
 * their own state between calls, so consecutive blocks of a sound must go through the same chain.
 */
#include "sound/effect_chain.h"

namespace ludora {
namespace {

// The environmental reverb's defaults, in the terms of our reverb.
constexpr ReverbParams kEnvironmentDefaults{0, -8, 1490, 0.83};

std::unique_ptr<Effect> MakeEffect(EffectType type, int channels) {
  switch (type) {
    case EffectType::kChorus:
    case EffectType::kFlanger:
      return std::make_unique<ModulatedDelay>(type, channels);
    case EffectType::kEcho:
      return std::make_unique<Echo>(channels);
    case EffectType::kGargle:
      return std::make_unique<Gargle>(channels);
    case EffectType::kEqualizer:
      return std::make_unique<Equalizer>(channels);
    case EffectType::kReverb:
      return std::make_unique<Reverb>(type, channels, ReverbParams{});
    case EffectType::kCompressor:
      return std::make_unique<Compressor>(channels);
    case EffectType::kDistortion:
      return std::make_unique<Distortion>(channels);
    case EffectType::kEnvironmentReverb:
      // The same class as kReverb with other starting parameters; the stored type is what lets
      // Find tell the two apart.
      return std::make_unique<Reverb>(type, channels, kEnvironmentDefaults);
  }
  return nullptr;
}

struct Link {
  int bit;
  EffectType type;
};

// Row order is processing order and is independent of the bit values: kEffectEqualizer (64) runs
// before kEffectReverb (16).
constexpr Link kOrder[] = {
    {kEffectChorus, EffectType::kChorus},         {kEffectEcho, EffectType::kEcho},
    {kEffectFlanger, EffectType::kFlanger},       {kEffectGargle, EffectType::kGargle},
    {kEffectEqualizer, EffectType::kEqualizer},   {kEffectReverb, EffectType::kReverb},
    {kEffectCompressor, EffectType::kCompressor}, {kEffectDistortion, EffectType::kDistortion},
    {kEffectEnvironmentReverb, EffectType::kEnvironmentReverb},
};

}  // namespace

EffectChain::EffectChain(int bits, int channels) {
  for (const Link& link : kOrder)
    if (bits & link.bit) effects_.push_back(MakeEffect(link.type, channels));
}

std::vector<EffectType> EffectChain::Types() const {
  std::vector<EffectType> types;
  for (const auto& e : effects_) types.push_back(e->type());
  return types;
}

void EffectChain::Process(float* frames, int count) {
  for (auto& e : effects_) e->Process(frames, count);
}

}  // namespace ludora
