// The one place that wires the subsystems together: the families of
// built-in functions in registration order, the owners of the built-in
// variables, and the connections of one game (its world as the language's
// host, the steps of the load sequence).
#pragma once

namespace ludora {

class GameContext;

// Connects the subsystems for one game. Call before loading or running code.
void WireGame(GameContext& game);

}  // namespace ludora
