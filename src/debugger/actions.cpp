/*
 * Holds the fixed table of debugger actions and the lookups over it. The table is a compile-time
 * constant, so the span and references handed out stay valid for the whole run.
 */
#include "debugger/actions.h"

namespace ludora {
namespace {

using A = DebugAction;
constexpr Shortcut kNone{};
// The flags and key are what gets matched; `text` is only the label, so the two must be kept in
// step by hand.
constexpr Shortcut CtrlAlt(int key, std::string_view text) { return {true, true, key, text}; }
constexpr Shortcut Ctrl(int key, std::string_view text) { return {true, false, key, text}; }

// ScriptedDebugView finds actions by the second column and uses the result for run, pause, step,
// stop and restart without testing it, so those names must stay.
constexpr DebugActionInfo kActions[] = {
    {A::kRun, "run", "&Run", "Run or resume the game", CtrlAlt('R', "Ctrl+Alt+R")},
    {A::kPause, "pause", "&Pause", "Pause the game", CtrlAlt('P', "Ctrl+Alt+P")},
    {A::kStep, "step", "&Step", "Take a single step", CtrlAlt('S', "Ctrl+Alt+S")},
    {A::kStop, "stop", "Stop", "Ends the game", {false, true, kShortcutF4, "Alt+F4"}},
    {A::kRestart, "restart", "R&estart", "Restart the game", CtrlAlt('N', "Ctrl+Alt+N")},
    {A::kWatchAdd, "watch-add", "&Add", "Add an expression to watch", Ctrl('A', "Ctrl+A")},
    {A::kWatchDelete, "watch-delete", "&Delete", "Delete the selected watch expression",
     {false, false, kShortcutDelete, "Delete"}},
    {A::kWatchChange, "watch-change", "C&hange", "Change the selected watch expression", Ctrl('H', "Ctrl+H")},
    {A::kWatchClear, "watch-clear", "&Clear", "Clear all watch expressions", Ctrl('C', "Ctrl+C")},
    {A::kWatchLoad, "watch-load", "&Load ...", "Load the watch expressions from a file", Ctrl('L', "Ctrl+L")},
    {A::kWatchSave, "watch-save", "Sa&ve ...", "Save the watched expressions to a file", Ctrl('S', "Ctrl+S")},
    {A::kExecute, "execute", "&Execute Code ...", "Execute a piece of code", Ctrl('E', "Ctrl+E")},
    {A::kSpeed, "speed", "&Set Speed ...", "Set the speed of the game", kNone},
    {A::kShowGlobal, "globals", "Show &Global Variables", "Show the most important global variables", kNone},
    {A::kShowLocal, "locals", "Show &Local Variables", "Show the variables local to an instance", kNone},
    {A::kShowInstances, "instances", "Show &Instances", "Shows all the instances", kNone},
    {A::kShowMessages, "messages", "Show &Messages", "", kNone},
};

}  // namespace

std::span<const DebugActionInfo> DebugActions() { return kActions; }

// An action without a row yields the first entry, Run, so a new enumerator needs its own row here.
const DebugActionInfo& InfoOf(DebugAction action) {
  for (const DebugActionInfo& info : kActions)
    if (info.action == action) return info;
  return kActions[0];
}

// Removes each '&' wherever it stands: "R&estart" becomes "Restart".
std::string PlainCaption(std::string_view caption) {
  std::string out;
  for (char c : caption)
    if (c != '&') out += c;
  return out;
}

}  // namespace ludora
