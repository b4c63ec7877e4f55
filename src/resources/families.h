// The tables of built-in functions of the resources, one per source file,
// registered in the order the wiring (src/app/) lists them.
#pragma once

#include "script/builtin.h"

namespace ludora {

// Inspecting, creating, editing and deleting paths.
BuiltinFamily PathFunctions();
// Sprites: their fields, image and sprite files, copies, merges, masks.
BuiltinFamily SpriteFunctions();
// Backgrounds: their fields, image and background files, colours, gradients.
BuiltinFamily BackgroundFunctions();
// Fonts from system fonts and sprites.
BuiltinFamily FontFunctions();
// Scripts: their names and texts, and calling one by number.
BuiltinFamily ScriptFunctions();

}  // namespace ludora
