/*
 * Runs the debug window beside the game's: it opens the window, paces its frames and turns menu
 * choices, shortcuts and typed answers into debugger commands. Refreshed and WhilePaused both end
 * in Frame, which feeds input to ImGui, draws, and only then runs the commands queued with Later.
 * Trigger and Answer either change the watch list or the open input box at once, or queue work
 * that touches the running game. ImGui's current context is global, so each stretch of ImGui work
 * here switches to this window's context and puts the former one back.
 */
#include "debugger/debug_window.h"

#include <imgui.h>

#include <filesystem>
#include <thread>

#include "base/atomic_file.h"
#include "base/codepage.h"
#include "debugger/debugger.h"
#include "graphics/graphics_state.h"
#include "graphics/imgui_renderer.h"
#include "platform/game_window.h"
#include "platform/side_window.h"
#include "shell/context.h"
#include "world/game_loop.h"
#include "world/input.h"
#include "world/room.h"

namespace ludora {
namespace {

constexpr auto kTimerInterval = std::chrono::milliseconds(50);
constexpr auto kPausedFrame = std::chrono::milliseconds(16);
// How often a paused game's last frame is shown again, so its window stays
// painted when uncovered.
constexpr auto kPausedPresent = std::chrono::milliseconds(250);

// What the player typed, in the game's code page.
std::string GameText(const std::string& utf8) {
  std::string out;
  Utf8ToText(utf8, out);
  return out;
}

constexpr const char* kTextFileFilter = "Text Files|*.txt|All Files|*.*";

}  // namespace

// Builds the parts in the order they depend on each other: window, ImGui context, then the
// renderer, which needs the window's drawing context current. Each failure returns null with what
// was made so far released, and the window is made visible only when all of it exists.
std::unique_ptr<DebugView> MakeWindowDebugView(GameContext& game) {
  std::shared_ptr<GameWindow> owner = GraphicsOf(game).window;
  if (!owner) return nullptr;
  std::string error;
  std::unique_ptr<SideWindow> window = SideWindow::Open(*owner, "Debug Information", 10, 10, 480, 560, &error);
  if (!window) return nullptr;
  window->SetMinimumSize(240, 400);
  // The context that was current, perhaps null, is put back on both the success and the failure
  // path, so other ImGui users do not draw into this one.
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGuiContext* context = ImGui::CreateContext();
  ImGui::SetCurrentContext(context);
  ImGui::GetIO().IniFilename = nullptr;  // nothing written beside the game
  ImGui::StyleColorsLight();
  std::unique_ptr<ImGuiRenderer> renderer;
  int w = 0, h = 0;
  if (window->BeginDrawing(w, h)) {
    renderer = ImGuiRenderer::Create();
    window->EndDrawing(false);
  }
  ImGui::SetCurrentContext(previous);
  if (!renderer) {
    ImGui::DestroyContext(context);
    return nullptr;
  }
  window->SetVisible(true);
  return std::make_unique<WindowDebugView>(game, std::move(owner), std::move(window), std::move(renderer), context);
}

// Takes over all it is given, the raw ImGui context too, which the destructor destroys. The game
// is held by reference and must outlive the view.
WindowDebugView::WindowDebugView(GameContext& game, std::shared_ptr<GameWindow> owner,
                                 std::unique_ptr<SideWindow> window, std::unique_ptr<ImGuiRenderer> renderer,
                                 ImGuiContext* context)
    : game_(game),
      owner_(std::move(owner)),
      window_(std::move(window)),
      renderer_(std::move(renderer)),
      context_(context) {}

WindowDebugView::~WindowDebugView() {
  // The renderer frees its GL objects with the context current.
  int w = 0, h = 0;
  if (window_->BeginDrawing(w, h)) {
    renderer_.reset();
    window_->EndDrawing(false);
  }
  ImGui::DestroyContext(context_);
}

void WindowDebugView::Refreshed(GameContext&) {
  // A refresh can arrive while a frame is being drawn, and ImGui frames must not nest. The
  // interval counts from the start of the last frame: a refresh 49 ms after it is dropped, one at
  // 50 ms draws. A dropped refresh is not made up for; the next one shows the newer state.
  if (in_frame_ || closed_) return;
  if (std::chrono::steady_clock::now() - last_frame_ >= kTimerInterval) Frame();
}

void WindowDebugView::WhilePaused(GameContext& game) {
  LoopState& loop = LoopOf(game);
  // With the window gone nobody could press Run, so the pause is lifted instead of holding the
  // game forever.
  if (closed_) {
    loop.paused = false;
    return;
  }
  // The game window stays live: its close button ends the paused game.
  const int64_t closes = InputOf(game).closes;
  // The close count is read before and after the messages are handled, so only a close that
  // arrives in this pass stops the game, not one counted earlier.
  if (loop.hooks.process_messages) loop.hooks.process_messages(game);
  if (InputOf(game).closes != closes) {
    StopGame(game);
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  if (now - last_present_ >= kPausedPresent && loop.hooks.present_frame) {
    last_present_ = now;
    loop.hooks.present_frame(game);
  }
  Frame();
  // Keeps the pause loop from using a whole processor. At 16 ms or more a pass, the 250 ms for
  // presenting the game's frame again are over after at most 16 passes.
  std::this_thread::sleep_for(kPausedFrame);
}

void WindowDebugView::ShowMessage(GameContext&, const std::string& text) {
  // Only records the text and returns; the box appears in the next frame. It takes the place of
  // whatever box was open, and a second message before that frame replaces the first.
  message_ = text;
  OpenPrompt(Prompt::kMessage, "");
}

void WindowDebugView::Frame(TBitmap32* capture) {
  if (in_frame_) return;
  in_frame_ = true;
  const auto now = std::chrono::steady_clock::now();
  // The first frame has no predecessor, so its delta is 0 rather than the time since the clock's
  // epoch.
  const double delta = last_frame_.time_since_epoch().count() == 0
                           ? 0
                           : std::chrono::duration<double>(now - last_frame_).count();
  last_frame_ = now;
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  window_->FeedImGui(delta);
  const bool typing = ImGui::GetIO().WantTextInput;
  // Presses are taken in every frame, even when they will not be used. Those that come while the
  // player types or a box is open are dropped here and do not fire as shortcuts once it closes.
  const std::vector<KeyChord> presses = window_->TakeKeyPresses();
  if (!typing && prompt_ == Prompt::kNone) TakeShortcuts(presses);
  ImGui::NewFrame();
  DrawMain();
  DrawInfoWindows();
  DrawPrompt();
  // Stands outside the drawing test because ImGui wants every NewFrame ended, even when the window
  // cannot be drawn to.
  ImGui::Render();
  int w = 0, h = 0;
  if (window_->BeginDrawing(w, h)) {
    renderer_->Render(*ImGui::GetDrawData(), w, h);
    if (capture != nullptr) {
      capture->Resize(w, h);
      const std::unique_ptr<unsigned char[]> rgba = renderer_->ReadPixels(w, h);
      for (int y = 0; rgba && y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // Four bytes a pixel, row after row: in a picture 480 wide, pixel (2, 1) starts at (1 *
          // 480 + 2) * 4 = 1928. The source is in RGBA order and the bitmap takes blue first, so
          // red and blue change places.
          const unsigned char* s = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
          uint8_t* d = capture->Pixel(x, y);
          d[0] = s[2], d[1] = s[1], d[2] = s[0], d[3] = s[3];
        }
    }
    window_->EndDrawing(capture == nullptr);
  }
  ImGui::SetCurrentContext(previous);
  // Cleared before the queued commands run, since one of them may refresh the debugger or draw a
  // frame again.
  in_frame_ = false;
  // Closing the window while paused ends the game; the window is gone.
  if (window_->TakeCloseRequest()) {
    // Set before the debugger is told, so calls that come back into the view already find it
    // closed.
    closed_ = true;
    window_->SetVisible(false);
    DebuggerClosed(game_);
  }
  // The queue is moved to a local first. A command that calls Later then adds to later_ for a
  // following frame and does not disturb the loop; clear() makes the moved-from vector surely
  // empty.
  std::vector<std::function<void()>> commands = std::move(later_);
  later_.clear();
  for (auto& command : commands) command();
}

void WindowDebugView::TakeShortcuts(const std::vector<KeyChord>& presses) {
  for (const KeyChord& chord : presses)
    for (const DebugActionInfo& info : DebugActions()) {
      const Shortcut& s = info.shortcut;
      // Ctrl and Alt must match exactly, so a Ctrl shortcut does not fire with Ctrl+Alt held. Key
      // 0 marks an action without a shortcut.
      if (s.key != 0 && s.key == chord.key && s.ctrl == chord.ctrl && s.alt == chord.alt) Trigger(info.action);
    }
}

void WindowDebugView::OpenPrompt(Prompt prompt, const std::string& text) {
  prompt_ = prompt;
  prompt_text_ = text;
  // ImGui's OpenPopup has to be called inside a frame, but this method also runs outside one, from
  // shortcuts and queued commands. The flag leaves that call to DrawPrompt.
  prompt_opening_ = true;
  if (prompt == Prompt::kLoad || prompt == Prompt::kSave || prompt == Prompt::kSaveInfo) {
    std::error_code ec;
    // Each file box starts afresh in the current directory. With the error code, a failing lookup
    // gives an empty path instead of an exception.
    browser_.emplace(std::filesystem::current_path(ec).string(), kTextFileFilter, false);
  }
}

void WindowDebugView::Trigger(DebugAction action) {
  // Buttons and menu entries are already greyed out, but shortcuts and double clicks come here
  // directly, so the test is repeated for them.
  if (!ActionEnabled(game_, action)) return;
  DebuggerState& d = DebuggerOf(game_);
  WatchList& watches = d.watches;
  switch (action) {
    case DebugAction::kRun:
    case DebugAction::kPause:
    case DebugAction::kStep:
    case DebugAction::kStop:
    // Queued because these can step or end the game, which must not happen halfway through drawing
    // a frame.
    case DebugAction::kRestart: Later([this, action] { RunControl(game_, action); }); break;
    case DebugAction::kWatchAdd: OpenPrompt(Prompt::kAdd, ""); break;
    case DebugAction::kWatchChange:
      // Changing a row that holds no expression becomes adding one: with three watches, row 4
      // opens the add box.
      if (watches.IsEmptyRow(selected_row_) || selected_row_ > watches.Count()) OpenPrompt(Prompt::kAdd, "");
      else OpenPrompt(Prompt::kChange, TextToUtf8(watches.At(selected_row_).expression));
      break;
    case DebugAction::kWatchDelete:
      watches.Delete(selected_row_);
      // The list changes at once, but working out the values again runs after the frame. The
      // selected row number stays as it was.
      Later([this] { DebugRefresh(game_); });
      break;
    case DebugAction::kWatchClear:
      watches.Clear();
      selected_row_ = 1;
      Later([this] { DebugRefresh(game_); });
      break;
    case DebugAction::kWatchLoad: OpenPrompt(Prompt::kLoad, ""); break;
    case DebugAction::kWatchSave: OpenPrompt(Prompt::kSave, ""); break;
    case DebugAction::kExecute: OpenPrompt(Prompt::kExecute, TextToUtf8(d.last_code)); break;
    case DebugAction::kSpeed: OpenPrompt(Prompt::kSpeed, std::to_string(CurrentRoom(game_).data.speed)); break;
    case DebugAction::kShowLocal: OpenPrompt(Prompt::kLocal, ""); break;
    default: Later([this, action] { ShowInfoWindow(game_, action); }); break;
  }
}

// The OK of an input box.
void WindowDebugView::Answer(const std::string& answer) {
  const Prompt prompt = prompt_;
  // Cleared before the answer is handled, because handling it may open another box, such as a
  // message or the overwrite question, and that one must remain.
  prompt_ = Prompt::kNone;
  WatchList& watches = DebuggerOf(game_).watches;
  const std::string text = GameText(answer);
  // A file name typed into a load or save box: in the box's directory, and
  // without an extension a text file.
  std::string path = browser_ && !answer.empty() ? browser_->FullName(answer) : answer;
  // "watches" becomes "watches.txt", while "v1.2" stays as typed because ".2" counts as an
  // extension.
  if (!path.empty() && std::filesystem::path(path).extension().empty()) path += ".txt";
  switch (prompt) {
    case Prompt::kAdd:
      if (text.empty()) return;
      watches.Add(text);
      selected_row_ = watches.Count();
      break;
    case Prompt::kChange: watches.Change(selected_row_, text); break;
    case Prompt::kExecute:
      // The text is captured by value, since the box's own text may have changed by the time the
      // command runs.
      Later([this, text] {
        if (!ExecuteDebugCode(game_, text)) ShowMessage(game_, kCompileErrorText);
      });
      return;
    case Prompt::kSpeed: Later([this, text] { SetDebugSpeed(game_, text); }); return;
    case Prompt::kLocal:
      if (!text.empty()) Later([this, text] { ShowLocalWindow(game_, text); });
      return;
    case Prompt::kCode:
      if (!text.empty() && !ShowCodeWindow(game_, text)) ShowMessage(game_, "There is no such script or event.");
      return;
    case Prompt::kLoad:
      if (!answer.empty()) watches.Load(path);
      break;
    case Prompt::kSave:
    case Prompt::kSaveInfo: {
      if (answer.empty()) return;
      // The overwrite question replaces the save box and its text, so path and kind of save are
      // kept here until it is answered.
      pending_path_ = path;
      pending_save_ = prompt;
      if (std::filesystem::exists(path)) OpenPrompt(Prompt::kOverwrite, "");
      else SaveFile(path);
      return;
    }
    case Prompt::kOverwrite: SaveFile(pending_path_); return;
    default: return;
  }
  // Reached only by the cases that break, those for the watch list, so the grid gets its values;
  // the others return.
  Later([this] { DebugRefresh(game_); });
}

void WindowDebugView::SaveFile(const std::string& path) {
  if (pending_save_ == Prompt::kSave) {
    DebuggerOf(game_).watches.Save(path);
  } else if (const InfoWindow* info = InfoByKey(saving_info_)) {
    WriteFileAtomically(path, std::vector<uint8_t>(info->text.begin(), info->text.end()));
  }
  pending_save_ = Prompt::kNone;
}

}  // namespace ludora
