/*
 * Drives the game from start to end. RunGame starts the world and enters Loop, where each pass
 * runs a step, waits, draws, carries out a room request and then takes in messages. The flags
 * `running` and `paused` in LoopState are the way out: they are read between passes, so a pass
 * under way is finished or abandoned first. A pause keeps the world for the next RunGame, while a
 * stop ends it.
 */
#include "world/game_loop.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/termination.h"
#include "script/runtime.h"
#include "shell/context.h"
#include "world/room.h"
#include "world/step.h"
#include "world/world.h"

namespace ludora {
namespace {

inline constexpr int64_t kMicrosPerSecond = 1000000;

void Run(GameContext& game, const LoopHooks::Action& hook) {
  if (hook) hook(game);
}


// Called after the first room request is handled, so time spent on it is not charged to the first
// step.
void StartClock(GameContext& game) {
  LoopState& loop = LoopOf(game);
  loop.last = loop.second_mark = ClockOf(loop).NowMicros();
  loop.frame_count = 0;
  loop.fps = 0;
  Run(game, loop.hooks.process_messages);
}

// Waits out the rest of the step and counts it in its clock second.
void WaitForNextStep(GameContext& game) {
  LoopState& loop = LoopOf(game);
  Clock& clock = ClockOf(loop);
  const int64_t t = clock.NowMicros();
  // If the clock went backwards, the elapsed time would be negative and the wait longer than a
  // period.
  if (t < loop.last) loop.last = t;
  const int64_t period = StepPeriod(CurrentRoom(game).data.speed);
  // At speed 30 the period is 33334: with 10000 already used the wait is 23334, with 50000 used it
  // is 0.
  const int64_t wait = std::clamp(period - (t - loop.last), int64_t{0}, kMicrosPerSecond);
  const LoopHooks::Action& pump = loop.hooks.process_messages;
  clock.WaitUntil(t + wait, [&] { Run(game, pump); });
  // The planned time, so that a late step is not made up for later.
  loop.last = t + wait;
  if (loop.last < loop.second_mark) loop.second_mark = loop.last;
  // Compares whole clock seconds, not a span: going from 1999000 to 2001000 closes a second. The
  // step that crosses over is counted in the new one, by the increment below.
  if (loop.last / kMicrosPerSecond > loop.second_mark / kMicrosPerSecond) {
    loop.fps = loop.frame_count;
    loop.frame_count = 0;
    loop.second_mark = loop.last;
  }
  ++loop.frame_count;
}

void PresentFrame(GameContext& game) {
  LoopState& loop = LoopOf(game);
  // With a room request pending the frame is skipped, since the request is carried out right
  // after.
  if (WorldOf(game).RoomRequest() == kRoomRequestNone && loop.automatic_draw) Run(game, loop.hooks.present_frame);
}

// A fault leaves no event half-performed: nothing of game code is running
// once the pass is abandoned.
void ForgetAbandonedPass(GameContext& game) {
  World& world = WorldOf(game);
  world.performing = 0;
  world.Event() = EventContext{};
  game.script->run_depth = 0;
  game.script->with_depth = 0;
  game.script->arguments = &game.script->base_view;  // the abandoned calls' own argument views are gone
}

void Pass(GameContext& game) {
  LoopState& loop = LoopOf(game);
  try {
    // Tells the input source which step is asking: messages processed inside step N poll with N,
    // those after it with N + 1.
    loop.input_step = loop.passes;
    RunStep(game);
    loop.input_step = loop.passes + 1;
    WaitForNextStep(game);
    PresentFrame(game);
    HandleRoomRequest(game);
    Run(game, loop.hooks.process_messages);
    Run(game, loop.hooks.between_steps);
  } catch (...) {
    ForgetAbandonedPass(game);
  }
  // Reached after a fault too, so an abandoned pass still counts towards the step limit.
  ++loop.passes;
  loop.input_step = loop.passes;
  if (loop.step_limit && loop.passes >= *loop.step_limit) loop.running = false;
  if (TerminationRequested()) loop.running = false;
}

void Loop(GameContext& game) {
  LoopState& loop = LoopOf(game);
  HandleRoomRequest(game);
  StartClock(game);
  while (loop.running && !loop.paused) Pass(game);
}

}  // namespace

Clock& ClockOf(LoopState& loop) {
  if (loop.clock == nullptr) {
    loop.own_clock = MakeSystemClock();
    loop.clock = loop.own_clock.get();
  }
  return *loop.clock;
}

int64_t StepPeriod(int speed) {
  const int64_t steps = std::max(speed, 1);
  // Rounds up: speed 30 gives 1000029 / 30 = 33334, and 30 such steps take 1000020, just over a
  // second.
  return (kMicrosPerSecond + steps - 1) / steps;
}

void RunGame(GameContext& game) {
  LoopState& loop = LoopOf(game);
  // A paused game is still running, so it resumes here without a new start and keeps its pass
  // count.
  if (!loop.running) {
    loop.running = true;
    loop.passes = 0;
    if (!StartGameWorld(game)) {
      loop.running = false;
      return;
    }
  }
  loop.paused = false;
  // Checked before the loop, so a limit of 0 runs no pass.
  if (loop.step_limit && loop.passes >= *loop.step_limit) loop.running = false;
  Loop(game);
  if (!loop.running) EndGameWorld(game);
}

void StopGame(GameContext& game) {
  LoopState& loop = LoopOf(game);
  // A paused game has no loop left to notice the stop, so the world is ended here; otherwise
  // RunGame ends it once the loop returns.
  if (loop.paused && loop.running) EndGameWorld(game);
  loop.running = false;
  loop.paused = false;
}

void PauseGame(GameContext& game) { LoopOf(game).paused = true; }

// Neither waits nor advances `passes`, so single steps do not use up the step limit.
void StepOnce(GameContext& game) {
  LoopState& loop = LoopOf(game);
  if (!loop.running || !loop.paused) return;
  Run(game, loop.hooks.process_messages);
  try {
    RunStep(game);
    PresentFrame(game);
    HandleRoomRequest(game);
  } catch (...) {
    ForgetAbandonedPass(game);
  }
  Run(game, loop.hooks.process_messages);
  Run(game, loop.hooks.between_steps);
}

}  // namespace ludora
