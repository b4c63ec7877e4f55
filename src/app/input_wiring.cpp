// Where a game's input comes from and where it goes: the recording the
// command line replays or writes, the source attached once the window
// exists (the window system, or nothing when headless), the step loop's
// input passes, and the mouse through the window's region and views.
#include <memory>
#include <string>

#include "app/wiring.h"
#include "graphics/graphics_state.h"
#include "graphics/window.h"
#include "platform/input_source.h"
#include "platform/platform.h"
#include "shell/context.h"
#include "world/input.h"
#include "world/room.h"
#include "world/step.h"

namespace ludora {
namespace {

bool Headless(GameContext& game) {
  if (game.runtime.launch.headless || !GraphicsOf(game).window) return true;
  return game.runtime.platform == nullptr || game.runtime.platform->IsHeadless();
}

// The recording to write, opened before the game loads; kept until the
// source is attached.
struct PendingInput {
  std::vector<InputEvent> replay;
  bool replaying = false;
  std::unique_ptr<RecordingInput> recording;
};
void AttachInput(GameContext& game, PendingInput& pending) {
  std::unique_ptr<InputSource> source;
  if (pending.replaying) {
    source = std::make_unique<ReplayInput>(std::move(pending.replay));
  } else if (!Headless(game)) {
    source = MakeSdlInput();
  }
  if (!source) source = std::make_unique<HeadlessInput>();
  if (pending.recording) {
    pending.recording->SetInner(std::move(source));
    source = std::move(pending.recording);
  }
  InputOf(game).source = std::move(source);
}

void RoomMouse(GameContext& game, double wx, double wy, double& x, double& y) {
  GraphicsState& g = GraphicsOf(game);
  const RoomPoint p = WindowToRoomAnyView(g, g.win.client.x + wx, g.win.client.y + wy);
  x = p.x;
  y = p.y;
}

}  // namespace

bool PrepareInputOptions(GameContext& game, std::string& error) {
  const LaunchOptions& launch = game.runtime.launch;
  auto pending = std::make_shared<PendingInput>();
  if (!launch.replay.empty()) {
    if (!LoadInputRecording(launch.replay, pending->replay, error)) return false;
    pending->replaying = true;
  }
  if (!launch.record.empty()) {
    pending->recording = RecordingInput::Open(launch.record, error);
    if (!pending->recording) return false;
  }
  game.runtime.hooks.attach_input = [pending](GameContext& g) { AttachInput(g, *pending); };
  return true;
}

void WireInput(GameContext& game) {
  game.runtime.hooks.attach_input = [](GameContext& g) {
    PendingInput none;
    AttachInput(g, none);
  };
  InputOf(game).to_room = RoomMouse;
  LoopHooks& hooks = LoopOf(game).hooks;
  hooks.clear_input = ClearAllInput;
  hooks.window_inactive = [](GameContext& g) { return !InputOf(g).active; };
  hooks.keyboard_events = PerformKeyboardEvents;
  hooks.joystick_events = PerformJoystickEvents;
  hooks.mouse_events = PerformMouseEvents;
  hooks.end_step_input = EndStepInput;
  hooks.process_messages = [](GameContext& g) { ProcessMessages(g); };
  hooks.hold_escape = PressEscapeFromClose;
}

}  // namespace ludora
