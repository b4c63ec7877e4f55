// The tables of built-in functions of the sound unit, registered in the order
// script/families.cpp lists them.
#pragma once

#include "script/builtin.h"

namespace ludora {

BuiltinFamily SoundFunctions();        // playing, volume, pan, tempo, global volume
BuiltinFamily SoundEffectFunctions();  // the effect chain and its parameters
BuiltinFamily Sound3DFunctions();      // placement of 3D sounds
BuiltinFamily CdFunctions();             // MCI_command and audio CD control
BuiltinFamily SoundResourceFunctions();  // sounds as resources: fields, files, deleting
BuiltinFamily ActionSoundFunctions();    // the sound and CD actions

}  // namespace ludora
