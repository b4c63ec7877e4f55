// Binds the dialogs into one game: the host that shows them, clearing input
// after each, the game information and splash screens in the step loop, and
// the loading window as the game's progress.
#pragma once

namespace ludora {

class GameContext;

void WireDialogs(GameContext& game);

}  // namespace ludora
