#include "shell/shell_runtime.h"

#include <chrono>
#include <memory>
#include <random>

#include "platform/platform.h"
#include "shell/context.h"

namespace ludora {

NameRandom ClockSeededNameRandom() {
  auto seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  auto engine = std::make_shared<std::mt19937_64>(seed ^ std::random_device{}());
  return [engine](int bound) {
    return static_cast<int>(std::uniform_int_distribution<int>(0, bound - 1)(*engine));
  };
}

void ShowShellMessage(GameContext& game, std::string_view text) {
  // Shown on screen, the text also goes to standard error so that a failed
  // start can be diagnosed from a terminal or a log.
  if (!game.runtime.platform || game.runtime.platform->ShowMessage(text)) WriteMessageLine(text);
}

void ReportGameError(GameContext& game, std::string_view text) {
  if (game.runtime.hooks.report_game_error) {
    game.runtime.hooks.report_game_error(game, text);
  } else {
    WriteMessageLine(text);
  }
}

}  // namespace ludora
