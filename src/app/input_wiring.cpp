// Where a game's input comes from: the recording the command line replays
// or writes, and the source attached once the window exists (the window
// system, or nothing when headless). The step loop's input passes are the
// world's (WireWorld), the mouse in the room the graphics' (WireGraphics).
#include <memory>
#include <string>

#include "app/wiring.h"
#include "graphics/graphics_state.h"
#include "platform/input_source.h"
#include "platform/platform.h"
#include "shell/context.h"
#include "world/input.h"

namespace ludora {
namespace {

bool Headless(GameContext& game) {
  if (game.runtime.launch.headless || !GraphicsOf(game).window) return true;
  return game.runtime.platform == nullptr || game.runtime.platform->IsHeadless();
}

// The recording to write, opened before the game loads (so that a file
// that cannot be written ends the runner at once) but emptied only when the
// source is attached, once the game has started.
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
    pending.recording->Start();
    pending.recording->SetInner(std::move(source));
    source = std::move(pending.recording);
  }
  InputOf(game).source = std::move(source);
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
}

}  // namespace ludora
