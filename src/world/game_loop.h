// The main loop: runs the game step by step at the room's speed, waiting
// out the rest of each step on the loop's clock, counting the steps of
// each clock second (`fps`) and carrying out the room request between
// steps. Each pass runs under a catch-all: a fault abandons the rest of
// that pass and the game goes on.
#pragma once

#include <cstdint>

namespace ludora {

class Clock;
class GameContext;
struct LoopState;

// Starts the game unless it is running, runs the loop until the game ends
// or is paused, and ends the game when it stopped running.
void RunGame(GameContext& game);
// Ends a paused game; the loop is left either way.
void StopGame(GameContext& game);
// The loop returns after the current pass.
void PauseGame(GameContext& game);
// One pass while the game is running and paused.
void StepOnce(GameContext& game);

// The microseconds one step takes at `speed` steps per second (speeds
// below 1 count as 1), rounded up so that no clock second can hold more
// than `speed` steps.
int64_t StepPeriod(int speed);

// The loop's clock: the one bound (a manual clock for --fast runs and
// tests), else the system clock, made on first use.
Clock& ClockOf(LoopState& loop);

}  // namespace ludora
