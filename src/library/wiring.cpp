/*
 * Hooks package preparation into the game's runtime and gives its script a pointer to the
 * packages, not a copy, so game.external's object must stay in place.
 */
#include "library/wiring.h"

#include "library/external_code.h"
#include "script/runtime.h"
#include "shell/context.h"

namespace ludora {

void WireLibrary(GameContext& game) {
  game.runtime.hooks.prepare_extensions = PrepareExtensionPackages;
  game.script->extensions = &game.external->packages;
}

}  // namespace ludora
