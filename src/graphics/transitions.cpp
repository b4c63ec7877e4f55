#include "graphics/transitions.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "graphics/device_life.h"
#include "graphics/graphics_state.h"
#include "graphics/room_drawing.h"
#include "graphics/surfaces.h"
#include "graphics/window.h"
#include "platform/clock.h"
#include "script/errors.h"
#include "script/exec.h"
#include "script/extension_host.h"
#include "script/functions.h"
#include "script/instance.h"
#include "script/messages.h"
#include "script/runtime.h"
#include "shell/context.h"
#include "world/room.h"
#include "world/world.h"

namespace ludora {
namespace {

constexpr int64_t kMicrosPerSecond = 1000000;

const UserTransition* UserKind(GameContext& game, int kind) {
  const auto& user = TransitionsOf(game).user;
  if (kind < 0 || kind >= static_cast<int>(user.size()) || user[size_t(kind)].function < 0) return nullptr;
  return &user[size_t(kind)];
}

bool Captured(GameContext& game) {
  const TransitionState& t = TransitionsOf(game);
  return FindSurface(game, t.old_surface) != nullptr && FindSurface(game, t.new_surface) != nullptr;
}

// Frees both pictures; when one of them is the target, drawing goes to
// the back buffer again.
void Release(GameContext& game) {
  TransitionState& t = TransitionsOf(game);
  FreeSurface(game, t.old_surface);
  FreeSurface(game, t.new_surface);
  t.old_surface = t.new_surface = -1;
}

// A picture that cannot be made means a room change without a transition,
// and nothing reported.
void GiveUp(GameContext& game) {
  TransitionsOf(game).kind = -1;
  Release(game);
  ResetSurfaceTarget(game);
}

// The old room's frame with its draw events running, although a room
// change is pending; a fatal error in them still ends the game.
void DrawLeavingRoom(GameContext& game) {
  World& world = WorldOf(game);
  const int request = world.RoomRequest();
  world.SetRoomRequest(kRoomRequestNone);
  DrawRoomFrame(game);
  if (world.RoomRequest() != kRoomRequestEndAfterError && !game.errors->game_ending) world.SetRoomRequest(request);
}

// The new picture is made with the drawing size in force when the new
// room is drawn, which the room start may have changed; it becomes the
// target again should the room's own code have moved it.
bool TargetNewPicture(GameContext& game) {
  TransitionState& t = TransitionsOf(game);
  RenderDevice* device = DeviceOf(game);
  const SurfaceRecord* picture = FindSurface(game, t.new_surface);
  if (picture->width != device->DrawingWidth() || picture->height != device->DrawingHeight()) {
    FreeSurface(game, t.new_surface);
    t.new_surface = CreateSurface(game, device->DrawingWidth(), device->DrawingHeight());
  }
  return t.new_surface >= 0 && SetSurfaceTarget(game, t.new_surface);
}

// ---- the pace: one display refresh per frame ----
// Where the window can wait for the refresh itself it does; otherwise the
// loop's clock waits (processing the window's messages meanwhile).
// Headless and fast runs do not wait.
class Pace {
 public:
  explicit Pace(GameContext& game) : game_(game) {
    GraphicsState& g = *game.graphics;
    if (game.runtime.launch.fast || RunsHeadless(game) || !g.window) return;
    swapping_ = g.window->SetSwapInterval(true);
    if (swapping_) return;
    period_ = kMicrosPerSecond / std::max(CurrentDisplay(game).frequency, 1);
    LoopState& loop = LoopOf(game);
    clock_ = loop.clock;
    if (clock_ == nullptr) {
      own_clock_ = MakeSystemClock();
      clock_ = own_clock_.get();
    }
  }
  ~Pace() {
    GraphicsState& g = *game_.graphics;
    if (swapping_ && g.window) g.window->SetSwapInterval(g.win.vertical_sync);
  }
  Pace(const Pace&) = delete;
  Pace& operator=(const Pace&) = delete;

  void Wait() {
    if (clock_ == nullptr) return;
    const LoopHooks::Action& pump = LoopOf(game_).hooks.process_messages;
    clock_->WaitUntil(clock_->NowMicros() + period_, [&] {
      if (pump) pump(game_);
    });
  }

 private:
  GameContext& game_;
  bool swapping_ = false;
  int64_t period_ = 0;
  Clock* clock_ = nullptr;
  std::unique_ptr<Clock> own_clock_;
};

// Every frame is drawn into the whole back buffer.
void TargetBackBuffer(GameContext& game) {
  ResetSurfaceTarget(game);
  RenderDevice* device = DeviceOf(game);
  device->SetViewport(0, 0, device->DrawingWidth(), device->DrawingHeight());
  device->SetProjection(0, 0, device->DrawingWidth(), device->DrawingHeight(), 0);
}

// Calls the game's function for one frame on an instance outside the
// room. False after reporting a failure.
bool DrawUserFrame(GameContext& game, const UserTransition& user, const TransitionFrame& frame, double f) {
  const TransitionState& t = TransitionsOf(game);
  CInstance temporary(0, 0);
  RValue args[] = {RValue(double(t.old_surface)), RValue(double(t.new_surface)), RValue(double(frame.width)),
                   RValue(double(frame.height)), RValue(f)};
  constexpr int argc = static_cast<int>(std::size(args));
  RValue result;
  std::string failure;
  if (user.function >= kExtensionFunctionBase) {
    ExtensionHost* host = game.script->extensions;
    if (host == nullptr) {
      failure = msg::Text(msg::kNoExtension);
    } else if (!host->Call(game, user.function - kExtensionFunctionBase, &temporary, &temporary, argc, args, result)) {
      failure = TakeError(*game.script);
    }
  } else if (user.function >= kScriptFunctionBase) {
    if (!CallScript(game, user.function - kScriptFunctionBase, args, argc, result, &temporary, &temporary))
      failure = TakeError(*game.script);
  } else {
    return true;  // a built-in function's name defines a kind that draws nothing
  }
  ResetSurfaceTarget(game);  // the function may have left one of its own set
  if (failure.empty()) return true;
  HandleError(game, msg::With(msg::kTransitionFunctionError, user.name + "\r" + failure), false);
  return false;
}

// Built-in kinds blend normally whatever mode the game left set.
void DrawBuiltinFrame(GameContext& game, TransitionFrame& frame, int kind, double f) {
  TargetBackBuffer(game);
  DeviceOf(game)->SetBlendFactors(kBlendSrcAlpha, kBlendInvSrcAlpha);
  DrawBuiltinTransition(frame, kind, f);
}

// Draws frame `f`: the game's own kind where it defined one, else the
// built-in one. False when the game's function failed.
bool DrawFrame(GameContext& game, TransitionFrame& frame, int kind, double f) {
  const UserTransition* user = UserKind(game, kind);
  if (user == nullptr) {
    DrawBuiltinFrame(game, frame, kind, f);
    return true;
  }
  TargetBackBuffer(game);
  return DrawUserFrame(game, *user, frame, f);
}

// The frames, each shown at once. A game's function that fails ends the
// transition with the new room shown.
void RunFrames(GameContext& game) {
  TransitionState& t = TransitionsOf(game);
  GraphicsState& g = *game.graphics;
  RenderDevice* device = DeviceOf(game);
  TransitionFrame frame{game, SurfaceSource(*FindSurface(game, t.old_surface)),
                        SurfaceSource(*FindSurface(game, t.new_surface)), device->DrawingWidth(),
                        device->DrawingHeight(), t.steps};
  const int kind = t.kind;
  Pace pace(game);
  for (int i = 0; i <= frame.steps; ++i) {
    const double f = double(i) / frame.steps;
    const bool drawn = DrawFrame(game, frame, kind, f);
    if (!drawn) DrawBuiltinFrame(game, frame, 1, 1.0);  // the whole new picture
    if (t.on_frame) t.on_frame(game, i, f);
    pace.Wait();
    PresentFrame(game);
    if (!drawn || !Captured(game)) break;
  }
  device->SetBlendFactors(g.blend_source, g.blend_destination);
}

// Shows the captured transition, or just the frame when there is none.
void RunTransition(GameContext& game) {
  TransitionState& t = TransitionsOf(game);
  if (TransitionExists(game, t.kind) && Captured(game)) {
    ResetSurfaceTarget(game);
    RunFrames(game);
    Release(game);
    return;
  }
  Release(game);
  PresentFrame(game);
}

}  // namespace

TransitionState& TransitionsOf(GameContext& game) { return GraphicsOf(game).transitions; }

bool TransitionExists(GameContext& game, int kind) {
  return (kind >= 1 && kind <= kBuiltinTransitionCount) || UserKind(game, kind) != nullptr;
}

bool DefineTransition(GameContext& game, int kind, std::string_view name) {
  const int function = ResolveFunctionName(game, name);
  if (function < 0) return false;
  if (kind < 1 || kind > kLastUserTransition) return true;
  auto& user = TransitionsOf(game).user;
  if (kind >= static_cast<int>(user.size())) user.resize(size_t(kind) + 1000);
  user[size_t(kind)] = {function, std::string(name)};
  return true;
}

void CaptureTransition(GameContext& game, int kind) {
  TransitionState& t = TransitionsOf(game);
  Release(game);  // whatever an earlier capture left
  t.kind = kind;
  if (!TransitionExists(game, kind)) return;
  RenderDevice* device = DeviceOf(game);
  const int w = device->DrawingWidth(), h = device->DrawingHeight();
  t.old_surface = CreateSurface(game, w, h);
  if (t.old_surface < 0 || !SetSurfaceTarget(game, t.old_surface)) return GiveUp(game);
  DrawLeavingRoom(game);
  t.new_surface = CreateSurface(game, w, h);
  if (t.new_surface < 0 || !SetSurfaceTarget(game, t.new_surface)) return GiveUp(game);
}

void DrawAndTransition(GameContext& game) {
  if (!Captured(game)) {
    Release(game);  // one picture the game freed: the frame goes to the back buffer
  } else if (!TargetNewPicture(game)) {
    GiveUp(game);
  }
  DrawRoomFrame(game);
  RunTransition(game);
}

void DropTransition(GameContext& game) { Release(game); }

}  // namespace ludora
