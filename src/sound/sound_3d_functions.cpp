// Placement of 3D sounds (kind 2); other kinds ignore it.
#include "sound/families.h"
#include "sound/sound_arguments.h"

namespace ludora {
namespace {

SoundLayer& Layer(BuiltinCall& c) { return SoundOf(c.game).layer(); }
// Reads three consecutive arguments; first is 1 in these calls because argument 0 names the sound.
Vector3 VectorArg(const BuiltinCall& c, int first) {
  return {ArgReal(c, first), ArgReal(c, first + 1), ArgReal(c, first + 2)};
}

void Position(BuiltinCall& c, RValue&) { Layer(c).Set3DPosition(SampleArg(c), VectorArg(c, 1)); }
void Velocity(BuiltinCall& c, RValue&) { Layer(c).Set3DVelocity(SampleArg(c), VectorArg(c, 1)); }
void Distance(BuiltinCall& c, RValue&) { Layer(c).Set3DDistance(SampleArg(c), ArgReal(c, 1), ArgReal(c, 2)); }

void Cone(BuiltinCall& c, RValue&) {
  // The vector uses arguments 1 to 3, so the rest start at 4.
  Layer(c).Set3DCone(SampleArg(c), VectorArg(c, 1), ArgInt(c, 4), ArgInt(c, 5), ArgReal(c, 6));
}

// Each count includes the sound and is one more than the highest index read: Distance reads 0 to
// 2, hence 3.
constexpr BuiltinFunction kFunctions[] = {
    {"sound_3d_set_sound_position", 4, Position},
    {"sound_3d_set_sound_velocity", 4, Velocity},
    {"sound_3d_set_sound_distance", 3, Distance},
    {"sound_3d_set_sound_cone", 7, Cone},
};

}  // namespace

BuiltinFamily Sound3DFunctions() { return kFunctions; }

}  // namespace ludora
