// The control actions: alarms, sleeping, ending and restarting the game,
// the questions about places, counts, chance, the mouse, the grid and
// values, and calling a script.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "library/random.h"
#include "platform/clock.h"
#include "script/errors.h"
#include "script/exec.h"
#include "script/instance.h"
#include "script/instance_set.h"
#include "script/number.h"
#include "script/runtime.h"
#include "shell/context.h"
#include "world/action_arguments.h"
#include "world/collision_queries.h"
#include "world/contact_moves.h"
#include "world/families.h"
#include "world/game_loop.h"
#include "world/input.h"
#include "world/movement.h"
#include "world/room.h"
#include "world/world.h"

namespace ludora {
namespace {

using action_detail::Compare;
using action_detail::RelativeX;
using action_detail::RelativeY;
using action_detail::Truth;

// The longest sleep: a game that asks for more (a wrong unit, a huge or
// wrapped-around value) would look hung.
constexpr int64_t kMaxSleepMillis = 10000;

// Relative adds only to a running alarm; a stopped one is set.
void SetAlarm(BuiltinCall& c, RValue&) {
  const int64_t alarm = ArgInteger(c, 0);
  if (c.self == nullptr || alarm < 0 || alarm >= kAlarmCount) return;
  int32_t& steps = c.self->alarm[static_cast<size_t>(alarm)];
  const double value = ArgReal(c, 1);
  steps = RoundToInt32(steps >= 0 ? Relative(c, steps, value) : value);
}

// The room drawn and shown first when asked; then the loop's clock waits
// (a manual clock, as --fast runs use, only moves on).
void Sleep(BuiltinCall& c, RValue&) {
  LoopState& loop = LoopOf(c.game);
  if (ArgBool(c, 1)) {
    if (loop.hooks.draw_room) loop.hooks.draw_room(c.game);
    if (loop.hooks.present_frame) loop.hooks.present_frame(c.game);
  }
  const int64_t millis = std::min(ArgInteger(c, 0), kMaxSleepMillis);
  if (millis <= 0) return;
  Clock& clock = ClockOf(loop);
  clock.WaitUntil(clock.NowMicros() + millis * 1000, [] {});
}

void EndGame(BuiltinCall& c, RValue&) { WorldOf(c.game).SetRoomRequest(kRoomRequestEnd); }
void RestartGame(BuiltinCall& c, RValue&) { WorldOf(c.game).SetRoomRequest(kRoomRequestRestart); }

// Self put at the place (relative to its own) meets no solid instance, or
// with argument 2 not 0, no instance at all.
bool PlaceIsFree(BuiltinCall& c) {
  if (c.self == nullptr) return false;
  return PlaceFree(WorldOf(c.game), *c.self, RelativeX(c, 0), RelativeY(c, 1), ArgInteger(c, 2) == 0);
}
void IfEmpty(BuiltinCall& c, RValue& r) { r = Truth(PlaceIsFree(c)); }
void IfCollision(BuiltinCall& c, RValue& r) { r = Truth(c.self != nullptr && !PlaceIsFree(c)); }

void If(BuiltinCall& c, RValue& r) { r = Truth(ArgBool(c, 0)); }

void IfNumber(BuiltinCall& c, RValue& r) {
  const int count = InstanceSet(c.game, c.self, c.other, ArgInt(c, 0), Accept::kAll | Accept::kObjects).Count();
  r = Truth(Compare(count, ArgReal(c, 1), ArgInt(c, 2)));
}

void IfObject(BuiltinCall& c, RValue& r) {
  if (c.self == nullptr) return;
  const Targets targets{ArgInt(c, 0), false, nullptr};
  r = Truth(AnyCollisionAt(WorldOf(c.game), *c.self, RelativeX(c, 1), RelativeY(c, 2), targets));
}

// One chance in `sides`: a random integer below round(1000 x sides) is
// below 1000; one side or fewer is always true.
void IfDice(BuiltinCall& c, RValue& r) {
  const double sides = ArgReal(c, 0);
  if (!(sides > 1)) return void(r = 1.0);
  const double range = std::min(RoundHalfEven(1000 * sides), static_cast<double>(UINT32_MAX));
  r = Truth(RandomBelow(c.game, static_cast<uint32_t>(range)) < 1000);
}

// 1 left, 2 right, 3 middle held; anything else: no button held.
void IfMouse(BuiltinCall& c, RValue& r) {
  const InputState& input = InputOf(c.game);
  const int64_t button = ArgInteger(c, 0);
  if (button >= 1 && button <= kMouseButtons) return void(r = Truth(input.mouse_held[button]));
  r = Truth(std::none_of(input.mouse_held.begin() + 1, input.mouse_held.end(), [](bool held) { return held; }));
}

void IfAligned(BuiltinCall& c, RValue& r) {
  if (c.self != nullptr) r = Truth(OnGrid(*c.self, ArgReal(c, 0), ArgReal(c, 1)));
}

// Values of one kind only: strings by their bytes, reals by their
// difference (equal means exactly equal).
void IfVariable(BuiltinCall& c, RValue& r) {
  const RValue& a = Arg(c, 0);
  const RValue& b = Arg(c, 1);
  if (a.IsString() != b.IsString()) return ReportRunError(c, msg::kCannotCompare);
  const double difference = a.IsString() ? static_cast<double>(a.Text().compare(b.Text())) : a.Real() - b.Real();
  r = Truth(Compare(difference, 0, ArgInt(c, 2)));
}

// The script with the five values; its error is reported as the action's,
// and its result is the action's answer.
void ExecuteScript(BuiltinCall& c, RValue& r) {
  ScriptRuntime& rt = *c.game.script;
  const int script = ArgInt(c, 0);
  if (script < 0 || script >= static_cast<int>(rt.scripts.size()) || !rt.scripts[script]) {
    return ReportRunError(c, msg::kNonExistingScript);
  }
  RValue args[5];
  for (int k = 0; k < 5; ++k) args[k] = Arg(c, k + 1);
  if (!CallScript(c.game, script, args, 5, r, c.self, c.other)) ReportRuntimeError(c.game, TakeError(rt), false);
}

constexpr BuiltinFunction kFunctions[] = {
    {"action_set_alarm", 2, SetAlarm},
    {"action_sleep", 2, Sleep},
    {"action_end_game", 0, EndGame},
    {"action_restart_game", 0, RestartGame},
    {"action_if_empty", 3, IfEmpty},
    {"action_if_collision", 3, IfCollision},
    {"action_if", 1, If},
    {"action_if_number", 3, IfNumber},
    {"action_if_object", 3, IfObject},
    {"action_if_dice", 1, IfDice},
    {"action_if_mouse", 1, IfMouse},
    {"action_if_aligned", 2, IfAligned},
    {"action_if_variable", 3, IfVariable},
    {"action_execute_script", 6, ExecuteScript},
};

}  // namespace

BuiltinFamily ActionControlFunctions() { return kFunctions; }

}  // namespace ludora
