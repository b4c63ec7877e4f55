// The scripted debugger: the debug window's commands read from a text, one
// a line, with what the window would show written as lines of text. It
// stands in for the window headless and in tests:
//
//   ludora --headless --debug-script FILE GAME     (FILE "-": standard input)
//
// The first command runs at the end of the game's first step. Commands run
// one after another until one lets the game go on (`run`, `restart`, or
// `pause` while it runs); at the end of the text a paused game runs on.
// Every command is echoed as "> command". The commands:
//
//   pause                 pause the game ("paused at step N")
//   step [N]              N single steps of a paused game ("step N" each)
//   run [N]               run on; the next command after N more steps
//   restart | stop        restart or end the game
//   watch add EXPR | watch change ROW EXPR | watch delete ROW | watch clear
//   watch load FILE | watch save FILE
//   watches               the grid: "Expression<TAB>Value", then a row each
//   execute CODE          run code ("COMPILE ERROR" when it does not compile)
//   speed N               set the room speed ("room_speed N")
//   globals | instances | messages | locals ID-OR-OBJECT
//                         the information window's text
//   status                the three status panels
//   actions               each action: name, enabled, caption, hint, shortcut
//   timings               the per-event times of the last second
//   dump script NAME | dump event OBJECT TYPE NUMBER
//                         the bytecode of a script or an object's event
//   # ...                 a comment; empty lines are skipped too
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "debugger/debugger_state.h"

namespace ludora {

class ScriptedDebugView : public DebugView {
 public:
  ScriptedDebugView(std::vector<std::string> commands, std::ostream& out);

  void WhilePaused(GameContext& game) override;
  void Refreshed(GameContext& game) override;
  void ShowMessage(GameContext& game, const std::string& text) override;

 private:
  // Runs commands until one lets the game go on or the text ends.
  void RunCommands(GameContext& game);
  // One command; false when the game goes on before the next.
  bool Command(GameContext& game, const std::string& line);
  bool RunControlCommand(GameContext& game, const std::string& verb, const std::string& rest);
  void WatchCommand(GameContext& game, const std::string& rest);
  void InfoCommand(GameContext& game, const std::string& verb, const std::string& rest);
  void DumpCommand(GameContext& game, const std::string& rest);
  void Print(const std::string& text);

  std::vector<std::string> commands_;
  size_t next_ = 0;
  std::ostream& out_;
  int64_t steps_to_wait_ = 1;  // before the next command; -1: no more commands
  bool in_command_ = false;
};

// The commands of a file ("-": standard input); false when it cannot be read.
bool ReadDebugScript(const std::string& path, std::vector<std::string>& commands);

}  // namespace ludora
