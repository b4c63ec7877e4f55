// Saving a game at once, and loading one when the step is over: game_load
// only asks, and the loop carries out the request between steps.
#include <string>

#include "script/host.h"
#include "shell/context.h"
#include "world/families.h"
#include "world/room.h"
#include "world/saved_game.h"
#include "world/world.h"

namespace ludora {
namespace {

void GameSave(BuiltinCall& c, RValue&) { SaveGameToFile(c.game, ArgText(c, 0)); }

void GameLoad(BuiltinCall& c, RValue&) { RequestLoadGame(c.game, ArgText(c, 0)); }

constexpr BuiltinFunction kFunctions[] = {
    {"game_save", 1, GameSave},
    {"game_load", 1, GameLoad},
};

}  // namespace

void RequestLoadGame(GameContext& game, std::string_view name) {
  LoopOf(game).saved_game_to_load = std::string(name);
  WorldOf(game).SetRoomRequest(kRoomRequestLoad);
}

BuiltinFamily SaveFunctions() { return kFunctions; }

}  // namespace ludora
