// The debug window: a window of its own beside the game's, drawn with Dear
// ImGui, showing the debugger's state and sending its commands. Its frames
// are drawn after a refresh (at most every 50 ms while the game runs) and
// continuously while the game is paused; commands chosen during a frame
// run after it, since a step refreshes the window again.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/bitmap32.h"
#include "debugger/actions.h"
#include "debugger/debugger_state.h"
#include "dialogs/file_browser.h"

struct ImGuiContext;

namespace ludora {

class GameContext;
class GameWindow;
class ImGuiRenderer;
class SideWindow;
struct KeyChord;

// The window for this game, or null when no window can be opened (no
// window system, no graphics device).
std::unique_ptr<DebugView> MakeWindowDebugView(GameContext& game);

class WindowDebugView : public DebugView {
 public:
  WindowDebugView(GameContext& game, std::shared_ptr<GameWindow> owner, std::unique_ptr<SideWindow> window,
                  std::unique_ptr<ImGuiRenderer> renderer, ImGuiContext* context);
  ~WindowDebugView() override;

  void WhilePaused(GameContext& game) override;
  void Refreshed(GameContext& game) override;
  void ShowMessage(GameContext& game, const std::string& text) override;

  // Draws one frame; with `capture`, its pixels instead of showing it.
  void Frame(TBitmap32* capture = nullptr);
  // Takes an action as its menu entry, button or shortcut does.
  void Trigger(DebugAction action);
  int selected_row() const { return selected_row_; }

 private:
  enum class Prompt { kNone, kAdd, kChange, kExecute, kSpeed, kLocal, kLoad, kSave, kSaveInfo, kOverwrite, kMessage, kCode };

  void TakeShortcuts(const std::vector<KeyChord>& presses);
  void Later(std::function<void()> command) { later_.push_back(std::move(command)); }
  void OpenPrompt(Prompt prompt, const std::string& text);
  void Answer(const std::string& answer);
  void SaveFile(const std::string& path);
  // The information windows by key: -1 globals, -2 instances, -3 messages,
  // -4 timings, -5 code, 0 and up the local windows; null when it does not
  // exist.
  InfoWindow* InfoByKey(int key);

  // The parts of a frame (debug_window_ui.cpp).
  void DrawMain();
  void DrawMenus();
  void DrawToolBar();
  void DrawGrid(float height);
  void DrawStatusBar();
  void DrawInfoWindows();
  void DrawInfoWindow(InfoWindow& window, int key);
  void DrawPrompt();
  void DrawBrowser();
  bool ActionItem(DebugAction action, bool in_menu, std::string_view button_hint = {});

  GameContext& game_;
  std::shared_ptr<GameWindow> owner_;  // its GL context draws this window: it goes last
  std::unique_ptr<SideWindow> window_;
  std::unique_ptr<ImGuiRenderer> renderer_;
  ImGuiContext* context_;
  std::vector<std::function<void()>> later_;
  std::chrono::steady_clock::time_point last_frame_{};
  std::chrono::steady_clock::time_point last_present_{};  // of the game's frame while paused
  bool in_frame_ = false;
  bool closed_ = false;
  int selected_row_ = 1;
  Prompt prompt_ = Prompt::kNone;
  bool prompt_opening_ = false;
  std::string prompt_text_;  // the input box's text (UTF-8)
  std::string message_;      // of the message box
  std::string pending_path_;  // a save waiting for the overwrite question
  std::optional<FileBrowser> browser_;  // of the load and save boxes
  int saving_info_ = 0;  // the information window whose Save was pressed (InfoByKey)
  Prompt pending_save_ = Prompt::kNone;
};

}  // namespace ludora
