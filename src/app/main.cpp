// The `ludora` program: plays one game, from a game file named on the
// command line or from the data appended to this executable.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/exec_mode.h"
#include "app/exec_tool.h"
#include "app/info_mode.h"
#include "app/wiring.h"
#include "base/codepage.h"
#include "library/file_system_state.h"
#include "shell/command_line.h"
#include "shell/context.h"
#include "shell/loader.h"
#include "shell/runner.h"

int main(int argc, char** argv) {
  using namespace ludora;
  std::vector<std::string> args(argv + 1, argv + argc);
  // Running one program outside a game is a tool of its own.
  if (WantsExecTool(args)) return RunExecMode(args);
  const std::string self = OwnExecutablePath(argc > 0 ? argv[0] : "ludora");
  CommandLine line = ParseCommandLine(args, self, [&self] { return FileHoldsGameData(self); });
  if (!line.error.empty()) {
    std::fprintf(stderr, "ludora: %s\n%s", line.error.c_str(), UsageText().c_str());
    return kExitUsage;
  }
  if (line.show_help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (line.show_version) {
    std::printf("ludora %s\n", LUDORA_VERSION);
    return 0;
  }
  SelectTextCodePage(line.launch.codepage);
  if (line.show_info) {
    if (!line.game_named) {
      std::fprintf(stderr, "ludora: --info needs GAME\n%s", UsageText().c_str());
      return kExitUsage;
    }
    return RunInfoMode(line.launch.game_file);
  }
  // Started without a game, from a program that carries none.
  if (!line.game_named && !FileHoldsGameData(line.launch.game_file)) {
    std::fprintf(stderr, "ludora: no GAME given and no game data in this program\n%s", UsageText().c_str());
    return kExitUsage;
  }
  // The context is large; keep it off the stack.
  auto game = std::make_unique<GameContext>();
  game->runtime.launch = line.launch;
  WireGame(*game);
  std::string input_error;
  if (!PrepareInputOptions(*game, input_error)) {
    std::fprintf(stderr, "ludora: %s\n", input_error.c_str());
    return kExitUsage;
  }
  DecideSecureMode(*game);
  return RunLudora(*game);
}
