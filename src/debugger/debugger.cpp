/*
 * Carries out the debug window's commands on the game loop, the current room and the debugger
 * state, and rebuilds the texts shown from that state. A command checks that the debugger is
 * enabled, makes its change and, where shown values may have changed, ends in DebugRefresh, which
 * fills the texts and then tells the view. EnableDebugger therefore has to come first: until then
 * the commands leave the game as it is.
 */
#include "debugger/debugger.h"

#include <charconv>
#include <climits>
#include <optional>
#include <vector>

#include "debugger/code_view.h"
#include "debugger/debugger_state.h"
#include "debugger/event_timings.h"
#include "debugger/info_texts.h"
#include "script/code.h"
#include "script/compiler.h"
#include "script/errors.h"
#include "script/exec.h"
#include "script/instance.h"
#include "script/runtime.h"
#include "shell/context.h"
#include "world/game_loop.h"
#include "world/room.h"
#include "world/world.h"

namespace ludora {
namespace {

bool Running(GameContext& game) { return LoopOf(game).running; }
bool Paused(GameContext& game) { return LoopOf(game).paused; }

// The caption is set only on creation, so a window asked for again keeps its text and its visible
// flag. A new one starts hidden.
InfoWindow& Created(std::optional<InfoWindow>& window, const char* caption) {
  if (!window) window.emplace().caption = caption;
  return *window;
}

}  // namespace

std::optional<int> WholeNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // from_chars takes a minus sign but no plus, so a plus is removed by hand: " +12 " gives 12.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Characters left over ("12a", "2.5"), a number too large for int and an empty text all give
  // nothing.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

DebuggerState& DebuggerOf(GameContext& game) { return *game.debugger; }

void EnableDebugger(GameContext& game) { DebuggerOf(game).enabled = true; }
bool DebuggerEnabled(GameContext& game) { return game.debugger.Exists() && game.debugger->enabled; }

void DebugRefresh(GameContext& game) {
  if (!DebuggerEnabled(game)) return;
  DebuggerState& d = DebuggerOf(game);
  d.status[0] = std::to_string(LoopOf(game).fps) + " fps";
  d.status[1] = std::to_string(WorldOf(game).CountAlive(kAll)) + " inst";
  const int under = InstanceUnderMouse(game);
  d.status[2] = "mouse id: " + (under >= 0 ? std::to_string(under) : std::string());
  // Watches run game code, so they come before the window texts, which then show what an
  // expression changed.
  d.watches.Evaluate(game);
  // Hidden windows are skipped, so a command that shows one must set visible before it refreshes.
  if (d.globals && d.globals->visible) d.globals->text = GlobalVariablesText(game);
  for (LocalWindow& local : d.locals)
    if (local.visible) local.text = LocalVariablesText(game, local);
  if (d.instances && d.instances->visible) d.instances->text = InstancesText(game);
  if (d.timings_window && d.timings_window->visible) d.timings_window->text = TimingsText(game, d.timings.Table());
  // The view comes last because it may draw at once and needs the texts finished.
  if (d.view) d.view->Refreshed(game);
}

void DebugMessage(GameContext& game, std::string_view text) {
  if (!DebuggerEnabled(game)) return;
  InfoWindow& messages = Created(DebuggerOf(game).messages, "Messages");
  messages.text.append(text);
  messages.text += "\r\n\r\n";
}

bool ActionEnabled(GameContext& game, DebugAction action) {
  switch (action) {
    case DebugAction::kRun:
    case DebugAction::kStep: return Running(game) && Paused(game);
    case DebugAction::kPause: return Running(game) && !Paused(game);
    case DebugAction::kStop:
    case DebugAction::kRestart: return Running(game);
    default: return true;
  }
}

bool RunControl(GameContext& game, DebugAction action) {
  if (!DebuggerEnabled(game) || !ActionEnabled(game, action)) return false;
  LoopState& loop = LoopOf(game);
  switch (action) {
    // The loop resumes once the command returns to the paused wait.
    case DebugAction::kRun: loop.paused = false; break;
    case DebugAction::kPause: PauseGame(game); break;
    case DebugAction::kStep: StepOnce(game); break;
    case DebugAction::kStop: StopGame(game); break;
    case DebugAction::kRestart:
      WorldOf(game).SetRoomRequest(kRoomRequestRestart);
      // Restart is allowed during a pause as well; the pause has to end for the loop to go on to
      // the request.
      loop.paused = false;
      break;
    default: return false;
  }
  DebugRefresh(game);
  return true;
}

void DebuggerClosed(GameContext& game) {
  // With the window gone, a paused game would have nothing to resume it from; one that is not
  // paused plays on.
  if (DebuggerEnabled(game) && Running(game) && Paused(game)) StopGame(game);
}

bool ExecuteDebugCode(GameContext& game, std::string_view text) {
  if (!DebuggerEnabled(game) || text.empty()) return true;
  DebuggerState& d = DebuggerOf(game);
  d.last_code = text;
  CCode code(text, false);
  if (!CompileCode(game, code)) {
    // The caller learns of the failure from the return value, so the error is taken out of the
    // script state here.
    TakeError(*game.script);
    return false;
  }
  // Self and other are this one stack instance: variables the code sets on it vanish at return.
  // The result of the run is not looked at, as only a compile failure returns false.
  CInstance temporary(0, 0);
  RValue result;
  RunCodeReporting(game, code, &temporary, &temporary, result);
  DebugRefresh(game);
  return true;
}

bool SetDebugSpeed(GameContext& game, std::string_view answer) {
  if (!DebuggerEnabled(game)) return false;
  // Below 1 the room would hold a speed its own variable refuses, which game
  // code dividing by room_speed would read.
  const std::optional<int> speed = WholeNumber(answer);
  if (!speed || *speed < 1) return false;
  CurrentRoom(game).data.speed = *speed;
  DebugRefresh(game);
  return true;
}

void ShowInfoWindow(GameContext& game, DebugAction action) {
  if (!DebuggerEnabled(game)) return;
  DebuggerState& d = DebuggerOf(game);
  InfoWindow* window = nullptr;
  if (action == DebugAction::kShowGlobal) window = &Created(d.globals, "Global Variables");
  if (action == DebugAction::kShowInstances) window = &Created(d.instances, "All Instances");
  if (action == DebugAction::kShowMessages) window = &Created(d.messages, "Messages");
  if (window == nullptr) return;
  window->visible = true;
  DebugRefresh(game);
}

void ShowTimingsWindow(GameContext& game) {
  if (!DebuggerEnabled(game)) return;
  Created(DebuggerOf(game).timings_window, "Event Timings").visible = true;
  DebugRefresh(game);
}

bool ShowCodeWindow(GameContext& game, std::string_view answer) {
  if (!DebuggerEnabled(game)) return false;
  std::string rest(answer);
  std::vector<std::string> words;
  // The body sets cut and the loop's step then uses it. A blank at the front gives cut 0 and adds
  // no word, so extra blanks between words do no harm.
  for (size_t cut; !rest.empty(); rest = cut == std::string::npos ? "" : rest.substr(cut + 1)) {
    cut = rest.find(' ');
    if (cut != 0) words.push_back(rest.substr(0, cut));
  }
  std::string text;
  if (words.size() == 1) text = ScriptBytecode(game, words[0]);
  const std::optional<int> type = words.size() == 3 ? WholeNumber(words[1]) : std::nullopt;
  const std::optional<int> number = words.size() == 3 ? WholeNumber(words[2]) : std::nullopt;
  if (type && number) text = EventBytecode(game, words[0], *type, *number);
  if (text.empty()) return false;
  InfoWindow& window = Created(DebuggerOf(game).code_window, "Code");
  window.caption = "Code of " + std::string(answer);
  window.text = text;
  window.visible = true;
  return true;
}

LocalWindow* ShowLocalWindow(GameContext& game, std::string_view answer) {
  if (!DebuggerEnabled(game)) return nullptr;
  std::vector<LocalWindow>& locals = DebuggerOf(game).locals;
  LocalWindow* slot = nullptr;
  // A closed window's slot is used again before a new one is added, so the limit counts windows
  // open at once.
  for (LocalWindow& local : locals)
    if (!local.visible) {
      slot = &local;
      break;
    }
  if (slot == nullptr) {
    if (static_cast<int>(locals.size()) >= kMaxLocalWindows) return nullptr;
    slot = &locals.emplace_back();
  }
  // LocalWindowInstance accepts a match on either key, so the key not in use gets a value meant to
  // match nothing. An answer such as "12" is always read as an id.
  if (const std::optional<int> id = WholeNumber(answer)) {
    slot->instance_id = *id;
    slot->object_name = kNoObjectName;
  } else {
    slot->instance_id = -1;
    slot->object_name = answer;
  }
  slot->caption = "Local Variables for " + std::string(answer);
  slot->visible = true;
  // The refresh runs watch code and calls the view, which could add a slot and move the vector, so
  // the place is kept as an index and not a pointer.
  const size_t index = static_cast<size_t>(slot - locals.data());
  DebugRefresh(game);
  return &locals[index];
}

}  // namespace ludora
