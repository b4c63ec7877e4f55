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
// Sprites and backgrounds from the screen or a surface, and saved as files.
BuiltinFamily ResourceImageFunctions();
// The drawing actions (with the score, lives and health drawn), and the
// caption, cursor, full-screen and snapshot actions.
BuiltinFamily ActionDrawFunctions();
BuiltinFamily ActionWindowFunctions();
// mp_grid_draw.
BuiltinFamily MotionGridDrawFunctions();
BuiltinFamily TransitionFunctions();
// 3D mode: states, projections and lights; the world transform and its
// stack; primitives and shapes; models.
BuiltinFamily D3dModeFunctions();
BuiltinFamily D3dTransformFunctions();
BuiltinFamily D3dPrimitiveFunctions();
BuiltinFamily D3dModelFunctions();

// Built-in variables: the caption parts and the cursor sprite.
BuiltinVariableTable CaptionVariables();
// The steps of room transitions.
BuiltinVariableTable TransitionVariables();

}  // namespace ludora
