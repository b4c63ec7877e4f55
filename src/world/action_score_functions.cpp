// The score, lives and health actions: setting them (relative: adding,
// with the events of lives or health running out) and comparing them.
#include "shell/context.h"
#include "world/action_arguments.h"
#include "world/families.h"
#include "world/game_values.h"
#include "world/world.h"

namespace ludora {
namespace {

using action_detail::Compare;
using action_detail::Truth;

// Kept so that games made with it still load.
void Nothing(BuiltinCall&, RValue&) {}

void SetScoreAction(BuiltinCall& c, RValue&) { SetScore(c.game, Relative(c, WorldOf(c.game).score, ArgReal(c, 0))); }
void SetLifeAction(BuiltinCall& c, RValue&) { SetLives(c.game, Relative(c, WorldOf(c.game).lives, ArgReal(c, 0))); }
void SetHealthAction(BuiltinCall& c, RValue&) {
  SetHealth(c.game, Relative(c, WorldOf(c.game).health, ArgReal(c, 0)));
}

template <auto World::*Value>
void IfValue(BuiltinCall& c, RValue& r) {
  r = Truth(Compare(WorldOf(c.game).*Value, ArgReal(c, 0), ArgInt(c, 1)));
}

constexpr BuiltinFunction kFunctions[] = {
    {"action_highscore", 0, Nothing},
    {"action_set_score", 1, SetScoreAction},
    {"action_if_score", 2, IfValue<&World::score>},
    {"action_set_life", 1, SetLifeAction},
    {"action_if_life", 2, IfValue<&World::lives>},
    {"action_set_health", 1, SetHealthAction},
    {"action_if_health", 2, IfValue<&World::health>},
};

}  // namespace

BuiltinFamily ActionScoreFunctions() { return kFunctions; }

}  // namespace ludora
