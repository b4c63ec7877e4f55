/*
 * Turns arriving events into the key and mouse state that a step reads. ProcessMessages gathers
 * the events and hands them one by one to HandleInput, which updates the InputState belonging to
 * the world. Held flags last until the release, while pressed and released flags last until
 * EndStepInput, which therefore has to run after the step's events have been performed. A press
 * and release arriving together still leave both flags set for that step.
 */
#include "world/input.h"

#include "shell/context.h"
#include "world/event_codes.h"
#include "world/room.h"
#include "world/step.h"
#include "world/world.h"

namespace ludora {
namespace {

inline constexpr int kCharBackspace = 8;

bool ValidKey(int k) { return k >= 0 && k < kKeyCount; }
// Buttons count from 1, so slot 0 of the mouse arrays stays unused.
bool ValidButton(int b) { return b >= 1 && b <= kMouseButtons; }
size_t At(int k) { return static_cast<size_t>(k); }

void KeyDown(InputState& in, int k) {
  if (!ValidKey(k)) return;
  in.key = in.lastkey = k;
  // A repeated key down while the key is held is no new press, though it still raises key_downs.
  if (!in.held[At(k)]) in.pressed[At(k)] = true;
  in.held[At(k)] = true;
  ++in.key_downs;
}

void KeyUp(InputState& in, int k) {
  if (!ValidKey(k)) return;
  // With 65 held and then 66 pressed, letting go of 65 leaves `key` at 66.
  if (k == in.key) in.key = 0;
  in.held[At(k)] = false;
  in.released[At(k)] = true;
}

// The map translates a code before anything else; codes outside it stay
// as they are (and are then ignored).
int Mapped(const InputState& in, int k) { return ValidKey(k) ? in.map[At(k)] : k; }

void Character(InputState& in, int c) {
  in.lastchar = c;
  // The oldest characters go first: a text of 1030 loses its first 6.
  if (in.typed.size() > size_t{kKeyStringLimit}) in.typed.erase(0, in.typed.size() - kKeyStringLimit);
  if (c == kCharBackspace) {
    if (!in.typed.empty()) in.typed.pop_back();
  } else if (c >= 32) {
    // Control codes below 32 reach lastchar but not the typed text.
    in.typed.push_back(static_cast<char>(c));
  }
}

void MouseDown(InputState& in, int b) {
  if (!ValidButton(b)) return;
  in.mouse_button = in.mouse_lastbutton = b;
  in.mouse_held[At(b)] = in.mouse_pressed[At(b)] = true;
  ++in.button_downs;
}

void MouseUp(InputState& in, int b) {
  if (!ValidButton(b)) return;
  in.mouse_button = 0;
  in.mouse_held[At(b)] = false;
  in.mouse_released[At(b)] = true;
}

// While the game information or a splash screen shows, input goes to it:
// the Esc key going up or the close button closes it.
bool TakenByInfo(GameContext& game, const InputEvent& e) {
  LoopHooks& hooks = LoopOf(game).hooks;
  if (!hooks.info_showing || !hooks.info_showing(game)) return false;
  // Compares the code before the key map, so remapping Esc does not change what closes the
  // information.
  const bool escape_up = e.kind == InputKind::kKeyUp && e.a == kKeyEscape;
  if ((escape_up || e.kind == InputKind::kClose) && hooks.close_info) hooks.close_info(game);
  // Everything that gets here is swallowed while it shows, not just the closing events.
  return true;
}

}  // namespace

InputState::InputState() {
  // Without this the zeroed map would turn each key into code 0.
  for (int k = 0; k < kKeyCount; ++k) map[At(k)] = k;
}

InputState& InputOf(GameContext& game) { return *WorldOf(game).input; }

void HandleInput(GameContext& game, const InputEvent& e) {
  InputState& in = InputOf(game);
  // Focus and mouse position are handled ahead of TakenByInfo, so they stay current while the
  // information shows.
  if (e.kind == InputKind::kFocus) {
    in.active = e.a != 0;
    return;
  }
  if (e.kind == InputKind::kMouseMove) {
    in.window_x = e.a;
    in.window_y = e.b;
    return;
  }
  if (TakenByInfo(game, e)) return;
  switch (e.kind) {
    case InputKind::kKeyDown: KeyDown(in, Mapped(in, e.a)); break;
    case InputKind::kKeyUp: KeyUp(in, Mapped(in, e.a)); break;
    case InputKind::kChar: Character(in, e.a); break;
    case InputKind::kMouseDown: MouseDown(in, e.a); break;
    case InputKind::kMouseUp: MouseUp(in, e.a); break;
    case InputKind::kWheelUp: in.wheel_up = true; break;
    case InputKind::kWheelDown: in.wheel_down = true; break;
    case InputKind::kClose:
      ++in.closes;
      PressCloseButton(game);
      break;
    default: break;  // joysticks are read when the step asks
  }
}

size_t ProcessMessages(GameContext& game, bool waiting) {
  InputState& in = InputOf(game);
  // The queue is moved out before anything is handled, so events queued by a handler wait for the
  // next call instead of changing the list being walked. Synthetic events come ahead of the
  // source's.
  std::vector<InputEvent> events = std::move(in.synthetic);
  in.synthetic.clear();
  if (in.source) in.source->Poll(LoopOf(game).input_step, waiting, events);
  for (const InputEvent& e : events) HandleInput(game, e);
  return events.size();
}

// Held flags go too, so the next key down for a key still physically held counts as a new press.
// Counters, mouse position and queued synthetic events stay.
void ClearAllInput(GameContext& game) {
  InputState& in = InputOf(game);
  in.held.fill(false);
  in.pressed.fill(false);
  in.released.fill(false);
  in.typed.clear();
  in.key = in.lastkey = in.lastchar = 0;
  in.mouse_held.fill(false);
  in.mouse_pressed.fill(false);
  in.mouse_released.fill(false);
  in.wheel_up = in.wheel_down = false;
  in.mouse_button = in.mouse_lastbutton = 0;
  in.escape_from_close = 0;
}

void EndStepInput(GameContext& game) {
  InputState& in = InputOf(game);
  in.pressed.fill(false);
  in.released.fill(false);
  in.mouse_pressed.fill(false);
  in.mouse_released.fill(false);
  in.wheel_up = in.wheel_down = false;
  // The value 2 means PerformKeyboardEvents has seen the press. KeyUp must follow the fills above:
  // it sets the released flag that the next step reads, and an earlier call would be wiped at
  // once.
  if (in.escape_from_close == 2) {
    in.escape_from_close = 0;
    KeyUp(in, kKeyEscape);
  }
}

void PressEscapeFromClose(GameContext& game) {
  InputState& in = InputOf(game);
  // Calls KeyDown directly, so the key map does not apply.
  KeyDown(in, kKeyEscape);
  in.escape_from_close = 1;
}

void MouseInRoom(GameContext& game, double& x, double& y) {
  InputState& in = InputOf(game);
  x = in.window_x;
  y = in.window_y;
  if (in.to_room) in.to_room(game, in.window_x, in.window_y, x, y);
}

JoystickState JoystickOf(GameContext& game, int id) {
  InputState& in = InputOf(game);
  // Ids count from 1 but the source counts from 0: id 2 reads index 1.
  return in.source ? in.source->Joystick(id == 2 ? 1 : 0) : JoystickState{};
}

void World::ClearInput() { ClearAllInput(Game()); }

}  // namespace ludora
