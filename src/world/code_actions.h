// Events and time-line moments that game code extends at run time: one code
// action holding a piece of code, appended and prepared like the stored
// actions of the game.
#pragma once

#include <string_view>

#include "gamefile/world_records.h"
#include "world/actions.h"

namespace ludora {

class GameContext;

// Appends a code action holding `code` to the stored event and prepares the
// event's actions anew into `out`; false, after the fatal error of a
// failed compilation, leaving `out` as it was.
bool AppendCodeAction(GameContext& game, CEvent& event, std::string_view code, ActionListPtr& out);

}  // namespace ludora
