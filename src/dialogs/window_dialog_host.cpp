#include "dialogs/window_dialog_host.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "dialogs/dialog_painting.h"
#include "dialogs/dialog_session.h"
#include "dialogs/dialog_state.h"
#include "dialogs/dialog_text.h"
#include "graphics/device_life.h"
#include "graphics/graphics_state.h"
#include "graphics/images.h"
#include "graphics/window.h"
#include "library/file_system_state.h"
#include "platform/termination.h"
#include "platform/video_file.h"
#include "shell/context.h"
#include "world/input.h"
#include "world/room.h"

namespace ludora {
namespace {

constexpr auto kFrame = std::chrono::milliseconds(15);

// The game's picture as the dialog opened, drawn again under every frame
// (the back buffer is no texture, so it is read back and uploaded).
class FrozenFrame {
 public:
  FrozenFrame(GameContext& game, RenderDevice* device) : game_(game), device_(device) {
    if (device_ == nullptr) return;
    width_ = device_->DrawingWidth();
    height_ = device_->DrawingHeight();
    device_->Flush();  // the game's last draws belong to the picture
    std::optional<TBitmap32> picture = device_->ReadPixels(kNoTexture, 0, 0, width_, height_);
    if (!picture) return;
    for (size_t i = 3; i < picture->pixels.size(); i += 4) picture->pixels[i] = 255;
    copy_ = device_->CreateTexture(*picture);
  }
  ~FrozenFrame() {
    if (device_ == nullptr) return;
    Restore();
    device_->Flush();
    if (copy_ != kNoTexture) device_->FreeTexture(copy_);
  }
  void Restore() {
    device_->SetTarget(kNoTexture);
    device_->SetViewport(0, 0, width_, height_);
    device_->SetProjection(0, 0, width_, height_, 0);
    if (copy_ == kNoTexture) return;
    const ImageSource source{copy_, width_, height_};
    DrawImage(game_, source, WholeImage(source, 0, 0));
  }
  int width() const { return device_ ? width_ : 640; }
  int height() const { return device_ ? height_ : 480; }

 private:
  GameContext& game_;
  RenderDevice* device_;
  int width_ = 0, height_ = 0;
  int copy_ = kNoTexture;
};

// The picture a playing video shows after some time: pictures are decoded
// as their times come, and at the end the video starts again or ends. Its
// sound starts with the first picture and again with each new round, so the
// two never drift apart by more than a round's difference in length.
class Playback {
 public:
  Playback(GameContext& game, VideoFile& video, bool loop) : game_(game), video_(video), loop_(loop) {
    have_next_ = video_.Next(next_, next_time_);
    if (have_next_) StartSound();
  }
  ~Playback() {
    if (const LoopHooks::Action& stop = LoopOf(game_).hooks.stop_video_sound) stop(game_);
  }
  Playback(const Playback&) = delete;
  Playback& operator=(const Playback&) = delete;

  // False once the video has ended.
  bool Advance(double seconds) {
    while (have_next_ && next_time_ <= seconds - start_) {
      std::swap(picture, next_);
      have_next_ = video_.Next(next_, next_time_);
      if (!have_next_ && loop_ && video_.Rewind()) {
        start_ = seconds;
        have_next_ = video_.Next(next_, next_time_);
        if (have_next_) StartSound();
        break;
      }
    }
    return have_next_;
  }

  TBitmap32 picture;  // what shows now

 private:
  void StartSound() {
    if (const LoopHooks::FileAction& play = LoopOf(game_).hooks.play_video_sound) play(game_, video_.path());
  }

  GameContext& game_;
  VideoFile& video_;
  bool loop_;
  TBitmap32 next_;
  double next_time_ = 0, start_ = 0;
  bool have_next_ = false;
};

class WindowDialogHost final : public DialogHost {
 public:
  DialogAnswer Run(GameContext& game, const Dialog& dialog) override {
    if (dialog.kind == DialogKind::kSplash && dialog.content == SplashContent::kWeb) return OpenPage(game, dialog);
    if (dialog.kind == DialogKind::kSplash && dialog.content == SplashContent::kVideo && dialog.video != nullptr) {
      Playback playback(game, *dialog.video, dialog.loop);
      Dialog shown = dialog;
      shown.picture = &playback.picture;  // the session's copy shows each picture as it comes
      return Loop(game, shown, &playback);
    }
    return Loop(game, dialog);
  }

 private:
  // A page goes to the desktop's browser.
  static DialogAnswer OpenPage(GameContext& game, const Dialog& dialog) {
    DialogAnswer a;
    a.failed = !game.files->programs.OpenWithDesktop(dialog.address);
    return a;
  }

  DialogAnswer Loop(GameContext& game, const Dialog& dialog, Playback* playback = nullptr) {
    DialogSession session(dialog);
    RenderDevice* device = DeviceOf(game);
    FrozenFrame frozen(game, device);
    InputSource* source = InputOf(game).source.get();
    const auto opened = std::chrono::steady_clock::now();
    auto last = opened;
    std::vector<InputEvent> events;
    std::deque<InputEvent>& unread = DialogsOf(game).unread;
    while (!session.done()) {
      events.assign(unread.begin(), unread.end());
      unread.clear();
      if (events.empty() && source != nullptr) source->Poll(LoopOf(game).input_step, true, events);
      const DialogGeometry g = PlaceDialog(game, session, frozen.width(), frozen.height());
      for (size_t i = 0; i < events.size(); ++i) {
        const InputEvent& e = events[i];
        Track(game, e, frozen);
        const bool ended = (e.kind == InputKind::kMouseDown && Click(session, g)) || session.Handle(e);
        if (ended) {
          unread.insert(unread.end(), events.begin() + static_cast<std::ptrdiff_t>(i) + 1, events.end());
          break;
        }
      }
      // SIGTERM or SIGINT: the program is ending, as when its window closes.
      if (!session.done() && TerminationRequested()) session.Handle(MakeInput(0, InputKind::kClose));
      if (session.done()) break;
      // Nothing can arrive unasked: the recording or the source ran out.
      if (events.empty() && (source == nullptr || source->CannotBlock())) return DefaultAnswer(dialog);
      const auto now = std::chrono::steady_clock::now();
      session.Elapse(std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count());
      last = now;
      if (playback != nullptr && !playback->Advance(std::chrono::duration<double>(now - opened).count())) {
        session.Cancel();  // the video ended
        break;
      }
      if (device != nullptr) {
        frozen.Restore();
        PaintDialog(game, session, g, mouse_x_, mouse_y_);
        if (GraphicsOf(game).window) PresentFrame(game);
      }
      if (source != nullptr && !source->CannotBlock()) std::this_thread::sleep_for(kFrame);
    }
    return session.answer();
  }

  // The mouse in drawing coordinates.
  void Track(GameContext& game, const InputEvent& e, const FrozenFrame& frame) {
    if (e.kind != InputKind::kMouseMove) return;
    // Through the picture's place in the window, bands included.
    const WindowState& win = GraphicsOf(game).win;
    const WindowRect& client = ShownClient(win);
    const RoomPoint p = WindowToRegion(win, client.x + e.a, client.y + e.b);
    mouse_x_ = p.x * static_cast<double>(frame.width()) / std::max(win.region_width, 1);
    mouse_y_ = p.y * static_cast<double>(frame.height()) / std::max(win.region_height, 1);
  }

  // A click on a button or a menu item chooses it; outside a menu it
  // dismisses the menu. True when the click ended the dialog.
  bool Click(DialogSession& session, const DialogGeometry& g) {
    const DialogKind kind = session.dialog().kind;
    if (kind == DialogKind::kSplash && session.dialog().close_button) {
      const Box close{g.window.x + g.window.width - 24, g.window.y, 24, 24};
      if (close.Contains(mouse_x_, mouse_y_)) session.Cancel();
      return session.done();
    }
    if (kind == DialogKind::kMenu) {
      for (size_t i = 0; i < g.items.size(); ++i)
        if (g.items[i].Contains(mouse_x_, mouse_y_)) {
          const int number = MenuNumber(session.dialog().items, i);
          if (number >= 0) session.ChooseItem(number);
          return session.done();
        }
      session.Cancel();
      return true;
    }
    if (session.browser() != nullptr) {
      for (size_t row = 0; row < g.items.size(); ++row)
        if (g.items[row].Contains(mouse_x_, mouse_y_)) {
          session.PickEntry(g.first_item + row);
          return false;
        }
    }
    for (int b = 0; b < 3; ++b) {
      if (!g.button_visible[b] || !g.buttons[b].Contains(mouse_x_, mouse_y_)) continue;
      if (kind != DialogKind::kMessage && kind != DialogKind::kInput && b == 2) {
        session.Cancel();  // a chooser's "Cancel"
      } else {
        session.ChooseButton(b + 1);
      }
      return true;
    }
    return false;
  }

  double mouse_x_ = -1, mouse_y_ = -1;
};

}  // namespace

std::unique_ptr<DialogHost> MakeWindowDialogHost() { return std::make_unique<WindowDialogHost>(); }

}  // namespace ludora
