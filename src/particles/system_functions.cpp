// part_system_* and part_particles_*: systems, their settings, updating
// and drawing them by hand, and filling them with particles.
#include "particles/families.h"
#include "particles/particle_args.h"
#include "particles/particle_draw.h"
#include "particles/particle_engine.h"

namespace ludora {
namespace {

using particles_detail::ReturnBool;
using particles_detail::SystemArg;

// Binds script calls on particle systems to the engine. The table at the end pairs script names
// with handlers and argument counts, and ParticleSystemFunctions hands that table out. Create
// returns a new system's number as a real, which scripts pass back as argument 0. Destroy gives
// that number straight to the engine; the other handlers look it up through SystemArg and skip
// their work when it yields null. Setters only store values in the system, while updating, drawing
// and filling happen during the call.
void Create(BuiltinCall& c, RValue& r) { r = static_cast<double>(CreateSystem(ParticlesOf(c.game))); }
void Destroy(BuiltinCall& c, RValue&) { DestroySystem(ParticlesOf(c.game), ArgInt(c, 0)); }
void Exists(BuiltinCall& c, RValue& r) { ReturnBool(r, SystemArg(c, 0) != nullptr); }
void Clear(BuiltinCall& c, RValue&) {
  if (ParticleSystem* s = SystemArg(c, 0)) ClearSystem(*s);
}
void DrawOrder(BuiltinCall& c, RValue&) {
  if (ParticleSystem* s = SystemArg(c, 0)) s->old_to_new = ArgBool(c, 1);
}
void Depth(BuiltinCall& c, RValue&) {
  if (ParticleSystem* s = SystemArg(c, 0)) s->depth = ArgReal(c, 1);
}
// The comma keeps both assignments in the one statement the if governs, so neither runs without a
// system.
void Position(BuiltinCall& c, RValue&) {
  if (ParticleSystem* s = SystemArg(c, 0)) s->x = ArgReal(c, 1), s->y = ArgReal(c, 2);
}
void AutomaticUpdate(BuiltinCall& c, RValue&) {
  if (ParticleSystem* s = SystemArg(c, 0)) s->automatic_update = ArgBool(c, 1);
}
void AutomaticDraw(BuiltinCall& c, RValue&) {
  if (ParticleSystem* s = SystemArg(c, 0)) s->automatic_draw = ArgBool(c, 1);
}
// automatic_update is not consulted here, so the call goes through whichever way that flag is set.
void Update(BuiltinCall& c, RValue&) {
  if (ParticleSystem* s = SystemArg(c, 0)) UpdateSystem(c.game, *s);
}
void DrawIt(BuiltinCall& c, RValue&) {
  if (ParticleSystem* s = SystemArg(c, 0)) DrawParticleSystem(c.game, *s);
}

void ParticlesCreate(BuiltinCall& c, RValue&) {
  if (ParticleSystem* s = SystemArg(c, 0))
    CreateParticles(c.game, *s, ArgReal(c, 1), ArgReal(c, 2), ArgInt(c, 3), ArgInt(c, 4));
}
// The colour takes argument 4 and moves the final integer to 5, one place later than in
// ParticlesCreate.
void ParticlesCreateColor(BuiltinCall& c, RValue&) {
  if (ParticleSystem* s = SystemArg(c, 0))
    CreateParticlesColored(c.game, *s, ArgReal(c, 1), ArgReal(c, 2), ArgInt(c, 3), ArgColor(c, 4), ArgInt(c, 5));
}
void ParticlesClear(BuiltinCall& c, RValue&) {
  if (ParticleSystem* s = SystemArg(c, 0)) s->particles.Clear();
}
// Without a system r is left unassigned, so the result stays whatever the caller put there.
void ParticlesCount(BuiltinCall& c, RValue& r) {
  if (ParticleSystem* s = SystemArg(c, 0)) r = static_cast<double>(s->particles.Size());
}

// The number counts the system argument too: ParticlesCreateColor reads arguments 0 to 5, hence 6.
constexpr BuiltinFunction kFunctions[] = {
    {"part_system_create", 0, Create},
    {"part_system_destroy", 1, Destroy},
    {"part_system_exists", 1, Exists},
    {"part_system_clear", 1, Clear},
    {"part_system_draw_order", 2, DrawOrder},
    {"part_system_depth", 2, Depth},
    {"part_system_position", 3, Position},
    {"part_system_automatic_update", 2, AutomaticUpdate},
    {"part_system_automatic_draw", 2, AutomaticDraw},
    {"part_system_update", 1, Update},
    {"part_system_drawit", 1, DrawIt},
    {"part_particles_create", 5, ParticlesCreate},
    {"part_particles_create_color", 6, ParticlesCreateColor},
    {"part_particles_clear", 1, ParticlesClear},
    {"part_particles_count", 1, ParticlesCount},
};

}  // namespace

BuiltinFamily ParticleSystemFunctions() { return kFunctions; }

}  // namespace ludora
