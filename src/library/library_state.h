// The runtime library's state for one game.
#pragma once

#include <cstdint>

namespace ludora {

struct LibraryState {
  // The one random generator state shared by every random decision of the game.
  uint32_t random_seed = 0;
};

}  // namespace ludora
