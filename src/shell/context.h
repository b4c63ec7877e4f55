// All run-time state of one game. Nothing of a running game lives in mutable
// globals, so one process can load and run several games side by side.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "script/runtime.h"
#include "shell/game_resources.h"
#include "shell/settings.h"
#include "shell/shell_runtime.h"

namespace ludora {

class SoundSystem;  // sound/sound_system.h; SoundOf() makes it on first use

struct ShellState {
  bool debug_mode = false;
  bool reserved = false;  // stored in the body, carries nothing
  int32_t game_id = 0;
  std::array<uint8_t, 16> guid{};
  std::string graphics_library_name;  // name of the stored platform library (not used)
  std::string temp_base;
  std::string temp_directory;  // no trailing separator
  bool operator==(const ShellState&) const = default;
};

class GameContext {
 public:
  Settings settings;
  ShellState shell;
  GameResources res;
  ScriptRuntime script;
  ShellRuntime runtime;
  std::shared_ptr<SoundSystem> sound;
};

}  // namespace ludora
