/*
 * Shows the game information as a modal dialog, works out its window and replaces its text. The
 * record comes from InfoOf, so text stored by LoadGameInfo appears at the next ShowGameInfo.
 */
#include "dialogs/game_info.h"

#include <algorithm>
#include <vector>

#include "base/file_bytes.h"
#include "dialogs/dialog_state.h"
#include "dialogs/rich_text.h"
#include "library/game_files.h"
#include "shell/context.h"

namespace ludora {

InfoRect InfoWindow(const GameInfo& info, int screen_w, int screen_h) {
  InfoRect r;
  r.width = std::min(info.width, screen_w);
  r.height = std::min(info.height, screen_h);
  // Centring uses the width already cut to the screen: 600 wide on 640 with a negative left gives
  // x = 20.
  r.x = info.left < 0 ? (screen_w - r.width) / 2 : info.left;
  r.y = info.top < 0 ? (screen_h - r.height) / 2 : info.top;
  return r;
}

// Shown modally whether or not the game is frozen meanwhile: the window of
// its own that the game would run beside cannot be drawn in the game's.
void ShowGameInfo(GameContext& game) {
  DialogState& state = DialogsOf(game);
  if (state.info_showing) return;
  const GameInfo& info = InfoOf(game);
  const RichText rich = ReadRichText(info.rtf);
  Dialog d;
  d.kind = DialogKind::kInfo;
  d.text = rich.Plain();
  // The dialog holds only a pointer, so `rich` has to live until RunDialog returns.
  d.rich = &rich;
  d.back_color = static_cast<uint32_t>(info.background_color);
  d.value = info.caption;
  if (!info.in_game_window) {
    d.x = info.left;
    d.y = info.top;
    d.width = info.width;
    d.height = info.height;
  }
  // Set around the run so that a call made while the dialog is open returns early.
  state.info_showing = true;
  RunDialog(game, d);
  state.info_showing = false;
}

void CloseGameInfo(GameContext& game) { DialogsOf(game).info_showing = false; }

bool InfoOrSplashShowing(GameContext& game) {
  if (!game.dialogs.Exists()) return false;
  const DialogState& state = DialogsOf(game);
  return state.info_showing || state.splash_showing;
}

bool LoadGameInfo(GameContext& game, const std::string& file) {
  std::vector<uint8_t> bytes;
  const std::string path = HostPath(file);
  // The file is read into a local buffer, and the stored text is touched only after success.
  if (path.empty() || !ReadRegularFile(path, bytes)) return false;
  InfoOf(game).rtf.assign(bytes.begin(), bytes.end());
  return true;
}

}  // namespace ludora
