/*
 * Returns the game's data structures by reference; the context's pointer must be set.
 */
#include "library/data_structures.h"

#include "shell/context.h"

namespace ludora {

DataStructures& DataStructuresOf(GameContext& game) {
  return *game.data_structures;
}

}  // namespace ludora
