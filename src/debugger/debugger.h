// The debug window's commands and its refresh, whatever shows them (the
// window or the scripted interface). Every entry does nothing unless the
// game runs with the debug window.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "debugger/actions.h"

namespace ludora {

class GameContext;
struct LocalWindow;

// Opens the debug window's state for this game (debug mode).
void EnableDebugger(GameContext& game);
bool DebuggerEnabled(GameContext& game);

// After every step and every command: the status panels, the watches and
// the visible information windows.
void DebugRefresh(GameContext& game);
// A line of show_debug_message, and an empty line, in the Messages window.
void DebugMessage(GameContext& game, std::string_view text);

// Whether an action can be taken now (run control follows the loop's
// running and paused states; the rest always can).
bool ActionEnabled(GameContext& game, DebugAction action);
// Run, Pause, Step, Stop, Restart; false when the action is not enabled.
bool RunControl(GameContext& game, DebugAction action);
// The debug window was closed: a paused game stops.
void DebuggerClosed(GameContext& game);

// Execute Code: false when the text does not compile (the window shows
// "COMPILE ERROR"). An empty text does nothing. Runs with a temporary
// instance as self and other.
bool ExecuteDebugCode(GameContext& game, std::string_view code);
// Set Speed: an integer of at least 1 becomes the current room's speed;
// anything else leaves it. False when the speed was left.
bool SetDebugSpeed(GameContext& game, std::string_view answer);

// An answer that is a whole number (blanks around it allowed), or nothing:
// the ids of Show Local Variables, the speeds of Set Speed.
std::optional<int> WholeNumber(std::string_view text);

// Show Global Variables, Show Instances, Show Messages.
void ShowInfoWindow(GameContext& game, DebugAction action);
// The window of the per-event timings of the last second, refreshed with
// the others.
void ShowTimingsWindow(GameContext& game);
// The bytecode of a script ("NAME") or an object's event ("OBJECT TYPE
// NUMBER") in the code window; false when there is no such code.
bool ShowCodeWindow(GameContext& game, std::string_view answer);

// Show Local Variables with the player's answer (an id or an object name):
// the slot it took, or null when all 100 are in use.
LocalWindow* ShowLocalWindow(GameContext& game, std::string_view answer);

}  // namespace ludora
