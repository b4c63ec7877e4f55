// The game information: showing it and replacing its text.
#include <string>

#include "dialogs/families.h"
#include "dialogs/game_info.h"

namespace ludora {
namespace {

void ShowInfo(BuiltinCall& c, RValue&) { ShowGameInfo(c.game); }
void LoadInfo(BuiltinCall& c, RValue& r) { r = LoadGameInfo(c.game, std::string(ArgText(c, 0))) ? 1.0 : 0.0; }

constexpr BuiltinFunction kFunctions[] = {
    {"show_info", 0, ShowInfo},
    {"load_info", 1, LoadInfo},
};

}  // namespace

BuiltinFamily InfoFunctions() { return kFunctions; }

}  // namespace ludora
