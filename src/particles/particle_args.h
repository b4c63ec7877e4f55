// Reading the particle functions' index arguments: an index that names no
// existing entry makes the call do nothing and answer 0, without an error.
#pragma once

#include "particles/particle_state.h"
#include "script/builtin.h"

namespace ludora::particles_detail {

inline ParticleType* TypeArg(BuiltinCall& c, int i) { return FindType(ParticlesOf(c.game), ArgInt(c, i)); }
inline ParticleSystem* SystemArg(BuiltinCall& c, int i) { return FindSystem(ParticlesOf(c.game), ArgInt(c, i)); }
inline void ReturnBool(RValue& r, bool b) { r = b ? 1.0 : 0.0; }

}  // namespace ludora::particles_detail
