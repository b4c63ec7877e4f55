// The dialogs' families of built-in functions, listed in BuiltinFamilies()
// (app/wiring.cpp).
#pragma once

#include "script/builtin.h"

namespace ludora {

BuiltinFamily MessageFunctions();    // messages, questions, input, menus, choosers
BuiltinFamily HighscoreFunctions();  // the high-score table
BuiltinFamily SplashFunctions();     // splash screens
BuiltinFamily InfoFunctions();       // the game information
BuiltinFamily ActionDialogFunctions();  // the actions that open dialogs

}  // namespace ludora
