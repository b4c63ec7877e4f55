// Run-time state of the script language for one game: held by the game
// context. Each part of the language adds its own members here.
#pragma once

#include <cstdint>
#include <string>

namespace ludora {

struct ScriptRuntime {
  // The pending error of game code (reported and cleared by whoever handles it).
  bool error_pending = false;
  std::string error_message;
};

}  // namespace ludora
