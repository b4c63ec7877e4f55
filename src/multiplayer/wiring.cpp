/*
 * Sets the game loop's between_steps hook to PollMultiplayer, replacing whatever it held.
 */
#include "multiplayer/wiring.h"

#include "multiplayer/multiplayer_state.h"
#include "shell/context.h"
#include "world/room.h"

namespace ludora {

void WireMultiplayer(GameContext& game) { LoopOf(game).hooks.between_steps = PollMultiplayer; }

}  // namespace ludora
