// Room transitions: the old room's last frame and the new room's first
// frame are drawn into two surfaces of the drawing size, then combined
// over `transition_steps` + 1 frames, each shown at once. Twenty-one kinds
// are built in; a game may define more, or put its own in the place of a
// built-in one, with a script or an extension function that is called once
// per frame with both pictures and the fraction shown.
//
// The room sequences call in through the loop's hooks: the capture as a
// room ends (before anything of it is destroyed), the first frame and its
// transition as the next one starts. The transition keeps its own pace (the
// display's refresh, not the room speed) and runs no events.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/images.h"

namespace ludora {

class GameContext;

inline constexpr int kBuiltinTransitionCount = 21;
inline constexpr int kDefaultTransitionSteps = 80;
// Kinds a game may define: 1 up to this.
inline constexpr int kLastUserTransition = 999999;

// A kind the game defined: the function index as calls in code resolve it,
// and the name it was defined with (for messages).
struct UserTransition {
  int function = -1;  // -1: not defined
  std::string name;
};

struct TransitionState {
  int steps = kDefaultTransitionSteps;  // frames shown are steps + 1
  int kind = 0;                         // captured at the last room end; -1 after a failed capture
  int old_surface = -1, new_surface = -1;
  std::vector<UserTransition> user;     // by kind
  // Called with every frame once it is drawn, before it is shown.
  std::function<void(GameContext&, int frame, double fraction)> on_frame;
};

// What a built-in kind draws from: both pictures and the size and steps in
// force while the frame is drawn.
struct TransitionFrame {
  GameContext& game;
  ImageSource old_image, new_image;
  int width = 0, height = 0;
  int steps = kDefaultTransitionSteps;
};

TransitionState& TransitionsOf(GameContext& game);

// A built-in kind (1..21) or one the game defined.
bool TransitionExists(GameContext& game, int kind);
// Defines kind `kind` as the function named `name`, looked up as calls in
// code are (scripts, extension functions, built-ins). False when no
// function has the name; a kind outside 1..kLastUserTransition defines
// nothing but still answers true for a known name.
bool DefineTransition(GameContext& game, int kind, std::string_view name);

// Draws frame `fraction` (0..1) of built-in kind `kind` into the current
// target; false when no built-in kind has that number.
bool DrawBuiltinTransition(TransitionFrame& frame, int kind, double fraction);

// The old room as it is left, when `kind` names a transition: drawn into
// the old picture, and the new picture made the target so that the next
// room's first frame goes there.
void CaptureTransition(GameContext& game, int kind);
// The first frame of a room: draws the room, then shows the captured
// transition or, without one, the frame.
void DrawAndTransition(GameContext& game);
// A room start that shows no first frame leaves nothing captured behind.
void DropTransition(GameContext& game);

}  // namespace ludora
