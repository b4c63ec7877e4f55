// The one place that wires the subsystems together: the families of
// built-in functions in registration order, the owners of the built-in
// variables, and the connections of one game (its world as the language's
// host, the steps of the load sequence).
#pragma once

#include <string>

namespace ludora {

class GameContext;

// Connects the subsystems for one game. Call before loading or running code.
void WireGame(GameContext& game);

// The game's random generator from the seed on the command line, else from
// the clock.
void SeedRandom(GameContext& game);
// The step loop: the shell's run entry, the clock and step limit of the
// command line, and the loop's connections to other subsystems
// (app/loop_wiring.cpp).
void WireGameLoop(GameContext& game);
// Input: the source attached at load, the loop's input passes, the mouse
// through the window (app/input_wiring.cpp).
void WireInput(GameContext& game);
// Reads the recording --replay names and creates the one --record names;
// false with the reason (file and line) in `error`.
bool PrepareInputOptions(GameContext& game, std::string& error);

}  // namespace ludora
