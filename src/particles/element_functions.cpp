// The elements of a system that act on its particles: emitters,
// attractors, destroyers, deflectors and changers. Each kind is a list of
// records in its system; a destroyed record is reused by the next create.
#include <vector>

#include "particles/families.h"
#include "particles/particle_args.h"
#include "particles/particle_engine.h"

namespace ludora {
namespace {

using particles_detail::ReturnBool;
using particles_detail::SystemArg;

// The life-cycle functions every kind shares: (ps), (ps, ind).
template <class Element, std::vector<Element> ParticleSystem::*List>
struct Elements {
  // Looks up system argument 0 and record argument 1. Null stands for a missing system, an index
  // outside the list or a destroyed record, and callers then do nothing. The pointer leads into
  // the vector, so it must not be kept past a Create or DestroyAll on that list.
  static Element* Find(BuiltinCall& c) {
    ParticleSystem* s = SystemArg(c, 0);
    if (s == nullptr) return nullptr;
    std::vector<Element>& list = s->*List;
    const int i = ArgInt(c, 1);
    // The exists flag is read last, once both bounds tests have passed.
    if (i < 0 || static_cast<size_t>(i) >= list.size() || !list[static_cast<size_t>(i)].exists) return nullptr;
    return &list[static_cast<size_t>(i)];
  }
  // Answers the lowest free index: with 0 and 2 existing and 1 destroyed, the next two calls
  // answer 1 and 3. Without a system, r is left untouched.
  static void Create(BuiltinCall& c, RValue& r) {
    ParticleSystem* s = SystemArg(c, 0);
    if (s == nullptr) return;
    std::vector<Element>& list = s->*List;
    size_t i = 0;
    while (i < list.size() && list[i].exists) ++i;
    if (i == list.size()) list.emplace_back();
    // Setting exists here is what claims the slot; otherwise the next create would hand out the
    // same index.
    list[i] = Element{.exists = true};
    r = static_cast<double>(i);
  }
  // Resets the record in place instead of erasing it, because erasing would shift the indices that
  // scripts hold for later records.
  static void Destroy(BuiltinCall& c, RValue&) {
    if (Element* e = Find(c)) *e = Element{};
  }
  // Empties the list itself, so the next create starts again at index 0.
  static void DestroyAll(BuiltinCall& c, RValue&) {
    if (ParticleSystem* s = SystemArg(c, 0)) (s->*List).clear();
  }
  static void Exists(BuiltinCall& c, RValue& r) { ReturnBool(r, Find(c) != nullptr); }
  // Unlike Destroy, the record keeps its index and stays in existence; only its settings return to
  // their defaults.
  static void Clear(BuiltinCall& c, RValue&) {
    if (Element* e = Find(c)) *e = Element{.exists = true};
  }
};

using Emitters = Elements<ParticleEmitter, &ParticleSystem::emitters>;
using Attractors = Elements<ParticleAttractor, &ParticleSystem::attractors>;
using Destroyers = Elements<ParticleDestroyer, &ParticleSystem::destroyers>;
using Deflectors = Elements<ParticleDeflector, &ParticleSystem::deflectors>;
using Changers = Elements<ParticleChanger, &ParticleSystem::changers>;

// xmin, xmax, ymin, ymax from argument 2, and the shape after them.
void ReadRegion(BuiltinCall& c, ParticleRegion& r, bool with_shape) {
  // Both x bounds come before both y bounds, so these are not two corner points.
  r.xmin = ArgReal(c, 2), r.xmax = ArgReal(c, 3), r.ymin = ArgReal(c, 4), r.ymax = ArgReal(c, 5);
  // Deflector calls pass false: their table row has six arguments, so there is no argument 6 to
  // read.
  if (with_shape) r.shape = ArgInt(c, 6);
}

void EmitterRegion(BuiltinCall& c, RValue&) {
  if (ParticleEmitter* e = Emitters::Find(c)) {
    ReadRegion(c, e->region, true);
    e->distribution = ArgInt(c, 7);
  }
}
// The system needs no null test of its own: Find looks up the same argument 0 and yields null
// without it.
void EmitterBurst(BuiltinCall& c, RValue&) {
  ParticleSystem* s = SystemArg(c, 0);
  if (ParticleEmitter* e = Emitters::Find(c)) Burst(c.game, *s, *e, ArgInt(c, 2), ArgInt(c, 3));
}
// Only records what to emit; this call makes no particles, unlike EmitterBurst.
void EmitterStream(BuiltinCall& c, RValue&) {
  if (ParticleEmitter* e = Emitters::Find(c)) e->stream_type = ArgInt(c, 2), e->stream_number = ArgInt(c, 3);
}

void AttractorPosition(BuiltinCall& c, RValue&) {
  if (ParticleAttractor* a = Attractors::Find(c)) a->x = ArgReal(c, 2), a->y = ArgReal(c, 3);
}
void AttractorForce(BuiltinCall& c, RValue&) {
  ParticleAttractor* a = Attractors::Find(c);
  if (a == nullptr) return;
  a->force = ArgReal(c, 2);
  a->distance = ArgReal(c, 3);
  a->kind = ArgInt(c, 4);
  a->additive = ArgBool(c, 5);
}

void DestroyerRegion(BuiltinCall& c, RValue&) {
  if (ParticleDestroyer* d = Destroyers::Find(c)) ReadRegion(c, d->region, true);
}

void DeflectorRegion(BuiltinCall& c, RValue&) {
  if (ParticleDeflector* d = Deflectors::Find(c)) ReadRegion(c, d->region, false);
}
void DeflectorKind(BuiltinCall& c, RValue&) {
  if (ParticleDeflector* d = Deflectors::Find(c)) d->kind = ArgInt(c, 2);
}
void DeflectorFriction(BuiltinCall& c, RValue&) {
  if (ParticleDeflector* d = Deflectors::Find(c)) d->friction = ArgReal(c, 2);
}

void ChangerRegion(BuiltinCall& c, RValue&) {
  if (ParticleChanger* ch = Changers::Find(c)) ReadRegion(c, ch->region, true);
}
void ChangerTypes(BuiltinCall& c, RValue&) {
  if (ParticleChanger* ch = Changers::Find(c)) ch->type_from = ArgInt(c, 2), ch->type_to = ArgInt(c, 3);
}
void ChangerKind(BuiltinCall& c, RValue&) {
  if (ParticleChanger* ch = Changers::Find(c)) ch->kind = ArgInt(c, 2);
}

// Adjacent string literals join, so "part_emitter" and "_create" form one name; PREFIX must
// therefore be a literal. The last row has no comma, which the place of use supplies.
#define LUDORA_ELEMENT_CALLS(PREFIX, KIND)        \
  {PREFIX "_create", 1, KIND::Create},            \
  {PREFIX "_destroy", 2, KIND::Destroy},          \
  {PREFIX "_destroy_all", 1, KIND::DestroyAll},   \
  {PREFIX "_exists", 2, KIND::Exists},            \
  {PREFIX "_clear", 2, KIND::Clear}

// Each number is the argument count and must cover the highest index its function reads:
// EmitterRegion reads argument 7, so its row says 8.
constexpr BuiltinFunction kFunctions[] = {
    LUDORA_ELEMENT_CALLS("part_emitter", Emitters),
    {"part_emitter_region", 8, EmitterRegion},
    {"part_emitter_burst", 4, EmitterBurst},
    {"part_emitter_stream", 4, EmitterStream},
    LUDORA_ELEMENT_CALLS("part_attractor", Attractors),
    {"part_attractor_position", 4, AttractorPosition},
    {"part_attractor_force", 6, AttractorForce},
    LUDORA_ELEMENT_CALLS("part_destroyer", Destroyers),
    {"part_destroyer_region", 7, DestroyerRegion},
    LUDORA_ELEMENT_CALLS("part_deflector", Deflectors),
    {"part_deflector_region", 6, DeflectorRegion},
    {"part_deflector_kind", 3, DeflectorKind},
    {"part_deflector_friction", 3, DeflectorFriction},
    LUDORA_ELEMENT_CALLS("part_changer", Changers),
    {"part_changer_region", 7, ChangerRegion},
    {"part_changer_types", 4, ChangerTypes},
    {"part_changer_kind", 3, ChangerKind},
};

#undef LUDORA_ELEMENT_CALLS

}  // namespace

BuiltinFamily ParticleElementFunctions() { return kFunctions; }

}  // namespace ludora
