// Defining room transitions of the game's own and asking which exist.
#include "graphics/families.h"
#include "graphics/transitions.h"

namespace ludora {
namespace {

void TransitionDefine(BuiltinCall& c, RValue& r) {
  r = DefineTransition(c.game, ArgInt(c, 0), ArgText(c, 1)) ? 1.0 : 0.0;
}

void TransitionExistsCall(BuiltinCall& c, RValue& r) { r = TransitionExists(c.game, ArgInt(c, 0)) ? 1.0 : 0.0; }

constexpr BuiltinFunction kFunctions[] = {
    {"transition_define", 2, TransitionDefine},
    {"transition_exists", 1, TransitionExistsCall},
};

}  // namespace

BuiltinFamily TransitionFunctions() { return kFunctions; }

}  // namespace ludora
