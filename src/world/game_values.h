// The game's score, lives and health as game code sets them: lives or
// health going from above 0 to 0 or below performs the no-more-lives or
// no-more-health event for every instance.
#pragma once

#include <cstdint>

namespace ludora {

class GameContext;

void SetScore(GameContext& game, double value);  // rounded
void SetLives(GameContext& game, double value);  // rounded
void SetHealth(GameContext& game, double value);

}  // namespace ludora
