// All run-time state of one game. Nothing of a running game lives in mutable
// globals, so one process can load and run several games side by side.
//
// The context is the game file as read (header, settings, resources) plus
// the shell's own state and one slot per subsystem. Subsystem states are
// forward-declared here and made on first use by the subsystem that owns
// them, so nothing below a subsystem depends on its headers.
#pragma once

#include <string>

#include "base/state_slot.h"
#include "gamefile/game_file.h"
#include "shell/shell_runtime.h"

namespace ludora {

struct ScriptRuntime;
struct ErrorReporter;
struct LibraryState;
class FileSystemState;
class DataStructures;
class SoundSystem;
struct ResourcesState;
class ScriptHost;
class World;
struct GraphicsState;
struct MultiplayerState;
struct ParticleState;
struct DialogState;
struct ExternalCode;
struct DebuggerState;

struct ShellState {
  std::string temp_base;
  std::string temp_directory;  // no trailing separator
  std::string temp_base_made;  // the outermost folder of temp_base the run made; "" when none
  bool operator==(const ShellState&) const = default;
};

class GameContext : public GameFile {
 public:
  ShellState shell;
  ShellRuntime runtime;

  StateSlot<ScriptRuntime> script;   // the executor's state (script/runtime.h)
  StateSlot<ErrorReporter> errors;   // error window and log (script/errors.h)
  StateSlot<LibraryState> library;   // the runtime library's state (library/library_state.h)
  StateSlot<FileSystemState> files;  // open files, registry, INI file (library/file_system_state.h)
  StateSlot<DataStructures> data_structures;  // library/data_structures.h
  StateSlot<SoundSystem> sound;      // the mixer and the sounds (sound/sound_system.h)
  StateSlot<ResourcesState> resources;  // textures, compiled triggers (resources/resources_state.h)
  StateSlot<World> world;            // instances, events, the room request (world/world.h)
  StateSlot<GraphicsState> graphics; // window, render device, drawing state (graphics/graphics_state.h)
  StateSlot<MultiplayerState> multiplayer;  // connection, session, messages (multiplayer/multiplayer_state.h)
  StateSlot<ParticleState> particles;  // particle types, systems, effects (particles/particle_state.h)
  StateSlot<DialogState> dialogs;    // dialogs, high scores, splash screens (dialogs/dialog_state.h)
  StateSlot<ExternalCode> external;  // library functions, extension packages (library/external_code.h)
  StateSlot<DebuggerState> debugger;  // the debug window's watches and windows (debugger/debugger_state.h)

  // Where the language reaches instances, the event context and the room
  // request: the world, bound by the wiring (script/host.h). Null until bound.
  ScriptHost* host = nullptr;
};

}  // namespace ludora
