// A sound's effect chain and the parameters of each effect in it. The
// parameters go to the effect already in the chain: set before the effect is
// chosen with sound_effect_set, they are lost.
#include "sound/families.h"
#include "sound/sound_arguments.h"

namespace ludora {
namespace {

SoundLayer& Layer(BuiltinCall& c) { return SoundOf(c.game).layer(); }

ModulationParams Modulation(const BuiltinCall& c) {
  return {ArgReal(c, 1), ArgReal(c, 2), ArgReal(c, 3), ArgReal(c, 4), ArgInt(c, 5), ArgReal(c, 6), ArgInt(c, 7)};
}

void Set(BuiltinCall& c, RValue&) { Layer(c).SetEffects(SampleArg(c), ArgInt(c, 1)); }
void Chorus(BuiltinCall& c, RValue&) { Layer(c).SetChorus(SampleArg(c), Modulation(c)); }
void Flanger(BuiltinCall& c, RValue&) { Layer(c).SetFlanger(SampleArg(c), Modulation(c)); }

void Compressor(BuiltinCall& c, RValue&) {
  Layer(c).SetCompressor(SampleArg(c), {ArgReal(c, 1), ArgReal(c, 2), ArgReal(c, 3), ArgReal(c, 4),
                                        ArgReal(c, 5), ArgReal(c, 6)});
}

void Echo(BuiltinCall& c, RValue&) {
  Layer(c).SetEcho(SampleArg(c), {ArgReal(c, 1), ArgReal(c, 2), ArgReal(c, 3), ArgReal(c, 4), ArgInt(c, 5)});
}

void Gargle(BuiltinCall& c, RValue&) { Layer(c).SetGargle(SampleArg(c), {ArgInt(c, 1), ArgInt(c, 2)}); }

void Equalizer(BuiltinCall& c, RValue&) {
  Layer(c).SetEqualizer(SampleArg(c), {ArgReal(c, 1), ArgReal(c, 2), ArgReal(c, 3)});
}

void Reverb(BuiltinCall& c, RValue&) {
  Layer(c).SetReverb(SampleArg(c), {ArgReal(c, 1), ArgReal(c, 2), ArgReal(c, 3), ArgReal(c, 4)});
}

constexpr BuiltinFunction kFunctions[] = {
    {"sound_effect_set", 2, Set},
    {"sound_effect_chorus", 8, Chorus},
    {"sound_effect_compressor", 7, Compressor},
    {"sound_effect_echo", 6, Echo},
    {"sound_effect_flanger", 8, Flanger},
    {"sound_effect_gargle", 3, Gargle},
    {"sound_effect_equalizer", 4, Equalizer},
    {"sound_effect_reverb", 5, Reverb},
};

}  // namespace

BuiltinFamily SoundEffectFunctions() { return kFunctions; }

}  // namespace ludora
