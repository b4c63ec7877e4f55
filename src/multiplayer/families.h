// The multiplayer families of built-in functions.
#pragma once

#include "script/builtin.h"

namespace ludora {

BuiltinFamily MultiplayerSessionFunctions();  // connections, sessions, players
BuiltinFamily MultiplayerMessageFunctions();  // shared data and messages

}  // namespace ludora
