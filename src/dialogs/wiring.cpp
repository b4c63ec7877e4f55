/*
 * Connects dialogs to the game by filling in hooks for the dialog host, input, closing, and the
 * information and splash screens. WireDialogs wraps the process_messages and step_frozen hooks it
 * finds, so hooks meant to be kept have to be set before it runs.
 */
#include "dialogs/wiring.h"

#include <memory>

#include "dialogs/dialog_state.h"
#include "dialogs/game_info.h"
#include "dialogs/loading_bar.h"
#include "dialogs/window_dialog_host.h"
#include "platform/platform.h"
#include "shell/context.h"
#include "world/input.h"
#include "world/room.h"

namespace ludora {
namespace {

bool Headless(GameContext& game) {
  const ShellRuntime& rt = game.runtime;
  return rt.launch.headless || rt.platform == nullptr || rt.platform->IsHeadless();
}

std::unique_ptr<DialogHost> ChooseHost(GameContext& game) {
  // A recording answers dialogs as its keys and clicks would.
  if (!game.runtime.launch.replay.empty()) return MakeWindowDialogHost();
  // Comes after the replay test, so a replay gets the window host even with no display.
  if (Headless(game)) return MakeHeadlessDialogHost();
  return MakeWindowDialogHost();
}

}  // namespace

void WireDialogs(GameContext& game) {
  DialogState& state = DialogsOf(game);
  state.make_host = ChooseHost;
  state.clear_input = ClearAllInput;
  state.pass_close = [](GameContext& g) { HandleInput(g, MakeInput(0, InputKind::kClose)); };
  // A progress receiver that is already set stays. Otherwise the dialog state owns the loading
  // window and the runtime is given only its pointer.
  if (!game.runtime.progress) {
    state.loading = std::make_unique<LoadingWindow>(game.settings, game.runtime.launch,
                                                   [&game] { return !Headless(game); });
    game.runtime.progress = state.loading.get();
  }
  LoopHooks& hooks = LoopOf(game).hooks;
  // What arrived with a dialog's last keys reaches the game as if it came now.
  hooks.process_messages = [process = hooks.process_messages](GameContext& g) {
    std::deque<InputEvent>& unread = DialogsOf(g).unread;
    while (!unread.empty()) {
      const InputEvent e = unread.front();
      // Removed before it is handled, so a dialog opened by the handler, which reads the same
      // queue, does not get this event twice.
      unread.pop_front();
      HandleInput(g, e);
    }
    if (process) process(g);
  };
  hooks.show_game_info = ShowGameInfo;
  hooks.info_showing = InfoOrSplashShowing;
  hooks.close_info = CloseGameInfo;
  hooks.step_frozen = [frozen = hooks.step_frozen](GameContext& g) {
    return InfoOrSplashShowing(g) || (frozen && frozen(g));
  };
}

}  // namespace ludora
