/*
 * Holds the entry points through which a game shows dialogs. ShowMessageButtons and ShowInputBox
 * fill in a Dialog and hand it to RunDialog, which gets the host from DialogHostOf, waits for the
 * answer and then tidies up the working directory and input. The host and the game information are
 * created on first use and kept in DialogState.
 */
#include "dialogs/dialog_state.h"

#include <filesystem>
#include <system_error>

#include "shell/context.h"

namespace ludora {
namespace {

bool ChoosesFiles(DialogKind kind) {
  return kind == DialogKind::kOpenFile || kind == DialogKind::kSaveFile || kind == DialogKind::kDirectory;
}

}  // namespace

DialogState& DialogsOf(GameContext& game) { return *game.dialogs; }

DialogHost& DialogHostOf(GameContext& game) {
  DialogState& state = DialogsOf(game);
  // A host set earlier wins; a make_host that returns null still leads to the headless host.
  if (!state.host && state.make_host) state.host = state.make_host(game);
  if (!state.host) state.host = MakeHeadlessDialogHost();
  return *state.host;
}

void SetDialogHost(GameContext& game, std::unique_ptr<DialogHost> host) { DialogsOf(game).host = std::move(host); }

DialogAnswer RunDialog(GameContext& game, const Dialog& dialog) {
  DialogState& state = DialogsOf(game);
  std::error_code ec;
  const std::filesystem::path before = std::filesystem::current_path(ec);
  // Without a known starting directory there is nothing to go back to, so nothing is restored.
  const bool restore = ChoosesFiles(dialog.kind) && !ec;
  DialogAnswer answer = DialogHostOf(game).Run(game, dialog);
  if (restore) std::filesystem::current_path(before, ec);
  if (state.clear_input) state.clear_input(game);
  if (answer.quit && state.pass_close) state.pass_close(game);
  return answer;
}

int ShowMessageButtons(GameContext& game, std::string text, std::array<std::string, 3> captions) {
  Dialog d;
  d.kind = DialogKind::kMessage;
  d.text = std::move(text);
  d.buttons = std::move(captions);
  return RunDialog(game, d).button;
}

std::string ShowInputBox(GameContext& game, std::string text, std::string value) {
  Dialog d;
  d.kind = DialogKind::kInput;
  d.text = std::move(text);
  d.value = std::move(value);
  d.buttons = {"", "OK", ""};
  return RunDialog(game, d).text;
}

GameInfo& InfoOf(GameContext& game) {
  DialogState& state = DialogsOf(game);
  if (!state.info) state.info = game.res.game_info;
  return *state.info;
}

}  // namespace ludora
