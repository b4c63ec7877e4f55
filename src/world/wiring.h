// Plugs the world into one game: the world answers the language's
// questions (script/host.h), the shell runs the game through the step loop
// (with the clock --fast asks for and the --steps limit), and the loop's
// input passes are the world's own.
#pragma once

namespace ludora {

class GameContext;

void WireWorld(GameContext& game);

}  // namespace ludora
