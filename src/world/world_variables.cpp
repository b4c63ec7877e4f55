// The game-wide built-in variables the world serves: the event being
// performed, the instance list, argument_relative, and score, lives and
// health (whose drop to zero performs an event for every instance).
#include <vector>

#include "script/number.h"
#include "script/variables_builtin.h"
#include "shell/context.h"
#include "world/game_values.h"
#include "world/performer.h"
#include "world/world.h"

namespace ludora {
namespace {

// Taking the field as a template argument turns each EventContext member into a separate plain
// function with the accessor signature, which the table can point at. The field is read from the
// current event at each call.
template <int EventContext::*Field>
bool GetEventField(GameContext& game, CInstance*, int, RValue& out) {
  out = static_cast<double>(WorldOf(game).Event().*Field);
  return true;
}

// The length of the active list and its ids, instances marked for
// destruction but not yet removed included.
bool GetInstanceCount(GameContext& game, CInstance*, int, RValue& out) {
  out = static_cast<double>(WorldOf(game).Active().size());
  return true;
}
bool GetInstanceId(GameContext& game, CInstance*, int index, RValue& out) {
  const auto& active = WorldOf(game).Active();
  // The sign is tested before the size, so a negative index never reaches the list. With three
  // active instances, indexes 0 to 2 give ids, while 3 and -1 give -4.
  out = index >= 0 && index < static_cast<int>(active.size()) ? static_cast<double>(active[index]->id) : -4.0;
  return true;
}

bool GetArgumentRelative(GameContext& game, CInstance*, int, RValue& out) {
  out = WorldOf(game).argument_relative ? 1.0 : 0.0;
  return true;
}

bool GetScore(GameContext& game, CInstance*, int, RValue& out) {
  out = static_cast<double>(WorldOf(game).score);
  return true;
}
bool SetScoreVariable(GameContext& game, CInstance*, int, const RValue& v) {
  SetScore(game, v.Real());
  return true;
}

bool GetLives(GameContext& game, CInstance*, int, RValue& out) {
  out = static_cast<double>(WorldOf(game).lives);
  return true;
}
bool SetLivesVariable(GameContext& game, CInstance*, int, const RValue& v) {
  SetLives(game, v.Real());
  return true;
}

bool GetHealth(GameContext& game, CInstance*, int, RValue& out) {
  out = WorldOf(game).health;
  return true;
}
bool SetHealthVariable(GameContext& game, CInstance*, int, const RValue& v) {
  SetHealth(game, v.Real());
  return true;
}

// A null third entry means the row offers no setter. The three writable rows go through the public
// Set functions below, so a script assignment gets the same rounding and events as a call from
// C++.
constexpr BuiltinVariableAccessor kVariables[] = {
    {"instance_count", &GetInstanceCount, nullptr},
    {"instance_id", &GetInstanceId, nullptr},
    {"event_type", &GetEventField<&EventContext::event_type>, nullptr},
    {"event_number", &GetEventField<&EventContext::event_number>, nullptr},
    {"event_object", &GetEventField<&EventContext::object_index>, nullptr},
    {"event_action", &GetEventField<&EventContext::action_index>, nullptr},
    {"argument_relative", &GetArgumentRelative, nullptr},
    {"score", &GetScore, &SetScoreVariable},
    {"lives", &GetLives, &SetLivesVariable},
    {"health", &GetHealth, &SetHealthVariable},
};

}  // namespace

void SetScore(GameContext& game, double value) { WorldOf(game).score = RoundToInt32(value); }

// Only a fall from above zero performs the event: 1 to 0 does, 0 to -1 does not. The test uses the
// stored, rounded number, not the raw argument.
void SetLives(GameContext& game, double value) {
  World& world = WorldOf(game);
  const int32_t before = world.lives;
  world.lives = RoundToInt32(value);
  // The new count is stored first, so code run by the event already reads it, and an assignment
  // made there is compared with it.
  if (before > 0 && world.lives <= 0) PerformEventAll(game, kEventOther, kOtherNoMoreLives);
}

// Works as SetLives does but keeps the fraction: going from 10 to 0.5 performs nothing, and from
// 0.5 to 0 performs the event.
void SetHealth(GameContext& game, double value) {
  World& world = WorldOf(game);
  const double before = world.health;
  world.health = value;
  if (before > 0 && world.health <= 0) PerformEventAll(game, kEventOther, kOtherNoMoreHealth);
}

BuiltinVariableTable WorldVariables() { return kVariables; }

}  // namespace ludora
