// The tables of built-in functions of the particle subsystem.
#pragma once

#include "script/builtin.h"

namespace ludora {

BuiltinFamily ParticleTypeFunctions();     // part_type_*
BuiltinFamily ParticleSystemFunctions();   // part_system_* and part_particles_*
BuiltinFamily ParticleElementFunctions();  // emitters, attractors, destroyers, deflectors, changers
BuiltinFamily EffectFunctions();           // effect_create_below, _above, effect_clear
BuiltinFamily ActionParticleFunctions();   // the particle and effect actions

}  // namespace ludora
