// The order in which the library families register their built-in
// functions. A function's index is its position in this concatenation; the
// indices are internal and never stored, so the order only has to be fixed.
#include "library/families.h"
#include "script/functions.h"
#include "sound/families.h"

namespace ludora {

std::span<const BuiltinFamily> BuiltinFamilies() {
  static const BuiltinFamily families[] = {
      // math
      MathConversionFunctions(),
      MathNumberFunctions(),
      RandomFunctions(),
      StringFunctions(),
      MathPointFunctions(),
      // misc
      DebugMessageFunctions(),
      DateFunctions(),
      // sound
      SoundFunctions(),
      SoundEffectFunctions(),
      Sound3DFunctions(),
      CdFunctions(),
  };
  return families;
}

}  // namespace ludora
