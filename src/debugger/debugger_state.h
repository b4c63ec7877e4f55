// The debug window's state in the game's `debugger` slot: whether the game
// runs with it, the watches, the information windows, what was typed last,
// the status panels and the per-event timings. The window itself (or the
// scripted interface standing in for it) only shows this state and sends
// the commands of debugger.h.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "debugger/event_timings.h"
#include "debugger/watch_list.h"

namespace ludora {

class GameContext;

// A read-only text window: created on first use, closing only hides it.
struct InfoWindow {
  std::string caption;
  std::string text;
  bool visible = false;
};

// The local variables of the first instance with this id, or (with id -1)
// of the first instance of the object with this name.
struct LocalWindow : InfoWindow {
  int instance_id = -1;
  std::string object_name;
};

inline constexpr int kMaxLocalWindows = 100;
// The object name of a local window chosen by id: no object has it.
inline constexpr const char* kNoObjectName = "##########";

// Where the state is shown: the window, or nothing. Called after each
// refresh and each command, so it can draw a frame.
class DebugView {
 public:
  virtual ~DebugView() = default;
  // The game is paused: the view takes commands until the game runs or
  // stops (one call handles a few; the caller calls again while paused).
  virtual void WhilePaused(GameContext& game) = 0;
  // A refresh has changed what the view shows.
  virtual void Refreshed(GameContext& game) = 0;
  // A message box of the debug window ("COMPILE ERROR").
  virtual void ShowMessage(GameContext& game, const std::string& text) = 0;
};

struct DebuggerState {
  bool enabled = false;  // the game runs with the debug window
  WatchList watches;
  std::optional<InfoWindow> globals, instances, messages;
  // Beyond the debug window's own: the event timings and a piece of bytecode.
  std::optional<InfoWindow> timings_window, code_window;
  std::vector<LocalWindow> locals;
  std::string last_code;                // Execute Code offers it again
  std::array<std::string, 3> status;    // fps, instance count, instance under the mouse
  EventTimings timings;
  std::unique_ptr<DebugView> view;      // null: nothing shows the state
};

DebuggerState& DebuggerOf(GameContext& game);

}  // namespace ludora
