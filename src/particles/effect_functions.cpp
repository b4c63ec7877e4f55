// effect_create_below, effect_create_above and effect_clear.
#include "particles/families.h"
#include "particles/particle_effects.h"

namespace ludora {
namespace {

// The layer is a template argument, so one body serves both table rows. Arguments are kind, x, y,
// size and colour; CreateEffect drops a kind it does not know.
template <bool Above>
void CreateAt(BuiltinCall& c, RValue&) {
  CreateEffect(c.game, Above, ArgInt(c, 0), ArgReal(c, 1), ArgReal(c, 2), ArgInt(c, 3), ArgColor(c, 4));
}
void Clear(BuiltinCall& c, RValue&) { ClearEffects(c.game); }

constexpr BuiltinFunction kFunctions[] = {
    {"effect_create_below", 5, CreateAt<false>},
    {"effect_create_above", 5, CreateAt<true>},
    {"effect_clear", 0, Clear},
};

}  // namespace

BuiltinFamily EffectFunctions() { return kFunctions; }

}  // namespace ludora
