// The one place that wires the subsystems together: the families of
// built-in functions in registration order, the owners of the built-in
// variables, and the connections of one game (each subsystem's
// Wire<Name> from its <name>/wiring.h, in order, and the steps of the load
// sequence that belong to no one subsystem).
#pragma once

#include <string>

namespace ludora {

class GameContext;

// Connects the subsystems for one game. Call before loading or running code.
void WireGame(GameContext& game);

// The game's random generator from the seed on the command line, else from
// the clock.
void SeedRandom(GameContext& game);
// Input: the source attached at load (app/input_wiring.cpp).
void WireInput(GameContext& game);
// Reads the recording --replay names and creates the one --record names;
// false with the reason (file and line) in `error`.
bool PrepareInputOptions(GameContext& game, std::string& error);

}  // namespace ludora
