// The texts of the information windows and of the mouse panel.
#pragma once

#include <string>

namespace ludora {

class CInstance;
class GameContext;
struct LocalWindow;

// The game's most important built-in values, then its global variables.
std::string GlobalVariablesText(GameContext& game);
// The built-in and own variables of the slot's instance, or
// "NO SUCH INSTANCE EXISTS".
std::string LocalVariablesText(GameContext& game, const LocalWindow& slot);
// Every instance not marked for destruction: id, object and sprite name.
std::string InstancesText(GameContext& game);

// The first instance in list order, skipping marked ones, whose id is the
// slot's or whose object's name is; null when there is none.
CInstance* LocalWindowInstance(GameContext& game, const LocalWindow& slot);
// The id of the last instance in list order, skipping marked ones, whose
// collision shape holds the mouse's room position; -1 when none does.
int InstanceUnderMouse(GameContext& game);

inline constexpr const char* kNoSuchInstanceText = "NO SUCH INSTANCE EXISTS";

}  // namespace ludora
