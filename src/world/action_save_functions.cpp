// The saved-game actions: saving at once, loading when the step is over.
#include <string>

#include "script/host.h"
#include "shell/context.h"
#include "world/families.h"
#include "world/room.h"
#include "world/saved_game.h"
#include "world/world.h"

namespace ludora {
namespace {

void SaveGame(BuiltinCall& c, RValue&) { SaveGameToFile(c.game, ArgText(c, 0)); }

// The file is remembered and the loop loads it with the room request.
void LoadGame(BuiltinCall& c, RValue&) { RequestLoadGame(c.game, ArgText(c, 0)); }

constexpr BuiltinFunction kFunctions[] = {
    {"action_save_game", 1, SaveGame},
    {"action_load_game", 1, LoadGame},
};

}  // namespace

BuiltinFamily ActionSaveFunctions() { return kFunctions; }

}  // namespace ludora
