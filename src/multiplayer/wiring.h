// Binds the multiplayer subsystem to a game: its session is serviced between
// steps, so connections stay alive and the host relays while the game runs.
#pragma once

namespace ludora {

class GameContext;

void WireMultiplayer(GameContext& game);

}  // namespace ludora
