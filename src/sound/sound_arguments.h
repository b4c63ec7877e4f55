// Argument helpers shared by the sound families.
#pragma once

#include "script/builtin.h"
#include "sound/sound_system.h"

namespace ludora {

// The sound named by argument 0 exists. Otherwise reports "Sound does not
// exist." and answers false.
bool SoundExists(BuiltinCall& c);

// The sample of the sound named by argument 0, prepared when needed: -1 after
// the report above when the sound does not exist, and -1 silently when it
// cannot be prepared (the layer ignores -1).
int SampleArg(BuiltinCall& c);

}  // namespace ludora
