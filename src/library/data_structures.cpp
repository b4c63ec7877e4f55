#include "library/data_structures.h"

#include "shell/context.h"

namespace ludora {

DataStructures& DataStructuresOf(GameContext& game) {
  if (!game.data_structures) game.data_structures = std::make_shared<DataStructures>();
  return *game.data_structures;
}

}  // namespace ludora
