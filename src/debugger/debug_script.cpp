/*
 * Drives the debugger from a list of text commands and prints the results to a stream. RunCommands
 * works through the list until a command hands control back to the game, and next_ remembers where
 * to go on. The list resumes from Refreshed, once the steps a command asked for have passed, or
 * from WhilePaused. The other methods each carry out one family of commands through the debugger's
 * shared state.
 */
#include "debugger/debug_script.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <ostream>

#include "debugger/debugger.h"
#include "debugger/event_timings.h"
#include "shell/context.h"
#include "world/room.h"

namespace ludora {
namespace {

// Also drops a trailing carriage return, so command files with Windows line ends work.
std::string Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return std::string(text);
}

// Splits off the first word.
std::string FirstWord(std::string& rest) {
  // Expects text that is already trimmed, as a leading space would give an empty word. "watch add
  // x" yields "watch" and leaves "add x".
  const size_t cut = rest.find(' ');
  std::string word = rest.substr(0, cut);
  rest = cut == std::string::npos ? "" : Trimmed(std::string_view(rest).substr(cut + 1));
  return word;
}

// A count of at least 1; `fallback` for an empty text, 0 for a bad one.
int64_t Count(const std::string& text, int64_t fallback) {
  if (text.empty()) return fallback;
  int64_t n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The whole text must be a number: "12" gives 12, while "12x", "0" and "-3" give 0.
  return ec == std::errc() && end == text.data() + text.size() && n >= 1 ? n : 0;
}

std::optional<DebugAction> ActionNamed(std::string_view name) {
  for (const DebugActionInfo& info : DebugActions())
    if (info.name == name) return info.action;
  return std::nullopt;
}

}  // namespace

ScriptedDebugView::ScriptedDebugView(std::vector<std::string> commands, std::ostream& out)
    : commands_(std::move(commands)), out_(out) {}

void ScriptedDebugView::Print(const std::string& text) {
  // Turns "\r\n" into "\n" but keeps a lone carriage return.
  std::string lines;
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lines += text[i];
  out_ << lines;
  if (lines.empty() || lines.back() != '\n') out_ << '\n';
  out_.flush();
}

void ScriptedDebugView::ShowMessage(GameContext&, const std::string& text) { Print(text); }

void ScriptedDebugView::Refreshed(GameContext& game) {
  const LoopState& loop = LoopOf(game);
  // The in_command_ test keeps a refresh caused by a command from counting as a step or starting
  // RunCommands inside itself. A wait of 0 or less never counts down, so a plain "run" leaves the
  // remaining commands until the next pause.
  if (in_command_ || steps_to_wait_ <= 0 || loop.paused || !loop.running) return;
  if (--steps_to_wait_ == 0) RunCommands(game);
}

void ScriptedDebugView::WhilePaused(GameContext& game) {
  RunCommands(game);
  LoopState& loop = LoopOf(game);
  // Nobody is left to resume the game.
  if (next_ >= commands_.size() && loop.paused) loop.paused = false;
}

void ScriptedDebugView::RunCommands(GameContext& game) {
  in_command_ = true;
  // Clears any older wait, so that only the command that ends this batch can set a new one.
  steps_to_wait_ = 0;
  bool go_on = true;
  while (go_on && next_ < commands_.size()) {
    // next_ moves on before the command runs, so no line is carried out twice.
    const std::string line = Trimmed(commands_[next_++]);
    if (line.empty() || line[0] == '#') continue;
    out_ << "> " << line << '\n';
    go_on = Command(game, line);
  }
  in_command_ = false;
}

// Returns whether the next command may follow at once; false lets the game loop go on first.
// Unknown commands print a message and return true.
bool ScriptedDebugView::Command(GameContext& game, const std::string& line) {
  std::string rest = line;
  const std::string verb = FirstWord(rest);
  DebuggerState& d = DebuggerOf(game);
  if (verb == "pause" || verb == "step" || verb == "run" || verb == "restart" || verb == "stop")
    return RunControlCommand(game, verb, rest);
  if (verb == "watch") {
    WatchCommand(game, rest);
  } else if (verb == "watches") {
    std::string grid = "Expression\tValue\n";
    for (const Watch& w : d.watches.All()) grid += w.expression + "\t" + w.value + "\n";
    // Adds an empty row below the last watch, the one WatchCommand accepts as row Count() + 1.
    Print(grid + "\t");
  } else if (verb == "execute") {
    if (!ExecuteDebugCode(game, rest)) ShowMessage(game, kCompileErrorText);
  } else if (verb == "speed") {
    SetDebugSpeed(game, rest);
    Print("room_speed " + std::to_string(CurrentRoom(game).data.speed));
  } else if (verb == "globals" || verb == "instances" || verb == "messages" || verb == "locals") {
    InfoCommand(game, verb, rest);
  } else if (verb == "status") {
    // Refreshed first, because the status texts are read from the shared state and not computed
    // here.
    DebugRefresh(game);
    Print(d.status[0] + " | " + d.status[1] + " | " + d.status[2]);
  } else if (verb == "actions") {
    std::string text;
    for (const DebugActionInfo& a : DebugActions())
      text += std::string(a.name) + "\t" + (ActionEnabled(game, a.action) ? "enabled" : "disabled") + "\t" +
              std::string(a.caption) + "\t" + std::string(a.hint) + "\t" + std::string(a.shortcut.text) + "\n";
    Print(text);
  } else if (verb == "timings") {
    Print(TimingsText(game, d.timings.Table()));
  } else if (verb == "dump") {
    DumpCommand(game, rest);
  } else {
    Print("unknown command: " + verb);
  }
  return true;
}

bool ScriptedDebugView::RunControlCommand(GameContext& game, const std::string& verb, const std::string& rest) {
  LoopState& loop = LoopOf(game);
  // Dereferenced without a test, which holds only while each verb that Command sends here is also
  // a name in the action table.
  const DebugAction action = *ActionNamed(verb);
  if (verb == "step") {
    const int64_t n = Count(rest, 1);
    if (n == 0 || !ActionEnabled(game, action)) {
      Print(n == 0 ? "step: the count must be a whole number of at least 1" : "step: not enabled");
      return true;
    }
    // Asks again before each step, since a step can change whether another is allowed; "step 5"
    // may then print fewer than five lines.
    for (int64_t i = 0; i < n && ActionEnabled(game, action); ++i) {
      RunControl(game, action);
      Print("step " + std::to_string(loop.step_count));
    }
    return true;
  }
  if (verb == "run") {
    // Without a count the wait becomes -1, which Refreshed ignores. "run 3" resumes the commands
    // at the third refresh that finds the game running and not paused.
    const int64_t n = Count(rest, -1);
    if (n == 0 || !loop.running) {
      Print(n == 0 ? "run: the count must be a whole number of at least 1" : "run: not enabled");
      return true;
    }
    // A game that is already running is not an error: only the wait is set.
    if (loop.paused) RunControl(game, action);
    Print("running");
    steps_to_wait_ = n;
    return false;
  }
  if (!RunControl(game, action)) {
    Print(verb + ": not enabled");
    return true;
  }
  if (verb == "pause") {
    Print("paused at step " + std::to_string(loop.step_count));
    return false;  // the loop returns after this step; the commands go on there
  }
  if (verb == "restart") {
    Print("restarting");
    // One refresh has to pass before the next command, so that it acts after the loop has gone
    // round again.
    steps_to_wait_ = 1;
    return false;
  }
  Print("stopped");
  return false;
}

void ScriptedDebugView::WatchCommand(GameContext& game, const std::string& line) {
  std::string rest = line;
  const std::string what = FirstWord(rest);
  WatchList& watches = DebuggerOf(game).watches;
  if (what == "add") {
    watches.Add(rest);
  } else if (what == "change" || what == "delete") {
    const std::string row_text = FirstWord(rest);
    const int64_t row = Count(row_text, 0);
    // A missing number counts as 0 and is refused like a bad one. With two watches, rows 1 to 3
    // pass and 4 does not.
    if (row == 0 || row > watches.Count() + 1) {
      Print("watch " + what + ": no row " + row_text);
      return;
    }
    if (what == "change") watches.Change(static_cast<int>(row), rest);
    else watches.Delete(static_cast<int>(row));
  } else if (what == "clear") {
    watches.Clear();
  } else if (what == "load") {
    if (!watches.Load(rest)) Print("watch load: cannot read " + rest);
  } else if (what == "save") {
    if (!watches.Save(rest)) Print("watch save: cannot write " + rest);
  } else {
    Print("unknown watch command: " + what);
    return;
  }
  // Reached after a failed load or save too, but not after a bad row or an unknown subcommand.
  DebugRefresh(game);
}

void ScriptedDebugView::InfoCommand(GameContext& game, const std::string& verb, const std::string& rest) {
  DebuggerState& d = DebuggerOf(game);
  if (verb == "locals") {
    const LocalWindow* local = ShowLocalWindow(game, rest);
    if (local == nullptr) Print("locals: every local window is in use");
    else Print(local->caption + "\n" + local->text);
    return;
  }
  const DebugAction action = verb == "globals"     ? DebugAction::kShowGlobal
                             : verb == "instances" ? DebugAction::kShowInstances
                                                   : DebugAction::kShowMessages;
  ShowInfoWindow(game, action);
  // Chosen only after ShowInfoWindow has run, and bound by reference so the window is not copied.
  // A window that is not open prints as an empty line.
  const std::optional<InfoWindow>& window = verb == "globals" ? d.globals : verb == "instances" ? d.instances : d.messages;
  Print(window ? window->text : "");
}

void ScriptedDebugView::DumpCommand(GameContext& game, const std::string& line) {
  std::string rest = line;
  const std::string what = FirstWord(rest);
  const bool shown = (what == "script" || what == "event") && ShowCodeWindow(game, rest);
  const std::optional<InfoWindow>& window = DebuggerOf(game).code_window;
  // Testing `shown` as well keeps the text of an earlier dump from being printed when this one
  // fails.
  Print(shown && window ? window->text : "dump: no such code");
}

// Appends to `commands` without clearing it. The path "-" reads standard input to its end; false
// means only that the file could not be opened.
bool ReadDebugScript(const std::string& path, std::vector<std::string>& commands) {
  std::ifstream file;
  if (path != "-") {
    file.open(path);
    if (!file) return false;
  }
  std::istream& in = path == "-" ? std::cin : file;
  for (std::string line; std::getline(in, line);) commands.push_back(line);
  return true;
}

}  // namespace ludora
