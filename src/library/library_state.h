// The runtime library's state for one game.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace ludora {

class GameContext;

struct LibraryState {
  // The one random generator state shared by every random decision of the game.
  uint32_t random_seed = 0;
  // Where the text of show_debug_message goes besides standard error: the
  // debug window's messages, bound by the debugger.
  std::function<void(GameContext&, std::string_view)> debug_message;
};

}  // namespace ludora
