// The tables of built-in functions of the graphics, one per source file,
// registered in the order the wiring (src/app/) lists them.
#pragma once

#include "script/builtin.h"
#include "script/variables_builtin.h"

namespace ludora {

BuiltinFamily DrawColorFunctions();
BuiltinFamily DrawShapeFunctions();
BuiltinFamily DrawPrimitiveFunctions();
BuiltinFamily DrawSpriteFunctions();
BuiltinFamily DrawBackgroundFunctions();
BuiltinFamily DrawTextFunctions();
BuiltinFamily TextureFunctions();
BuiltinFamily SurfaceFunctions();
BuiltinFamily ScreenFunctions();
BuiltinFamily WindowFunctions();
BuiltinFamily DisplayFunctions();
// The drawing actions (with the score, lives and health drawn), and the
// caption, cursor, full-screen and snapshot actions.
BuiltinFamily ActionDrawFunctions();
BuiltinFamily ActionWindowFunctions();
// mp_grid_draw.
BuiltinFamily MotionGridDrawFunctions();

// Built-in variables: the caption parts and the cursor sprite.
BuiltinVariableTable CaptionVariables();

}  // namespace ludora
