// The keyboard, mouse and joystick state of one game, the handlers that
// turn arriving input into it, and the events of keys, mouse and joysticks
// that the step dispatches.
//
// Input arrives only when messages are processed (between steps, in waits,
// and when game code asks for it); an InputSource (platform/input_source.h)
// delivers it: the window system, a recording being replayed, or nothing
// (headless, where the window always counts as active).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/input_events.h"
#include "platform/input_source.h"

namespace ludora {

class GameContext;

inline constexpr int kKeyCount = 256;
inline constexpr int kMouseButtons = 3;
inline constexpr int kKeyStringLimit = 1024;

struct InputState {
  InputState();

  // ---- keys, by virtual-key code after the key map ----
  std::array<bool, kKeyCount> held{}, pressed{}, released{};
  std::array<int, kKeyCount> map{};  // the identity until the game maps keys
  int key = 0;       // keyboard_key: the key down now, 0 once it goes up
  int lastkey = 0;   // keyboard_lastkey
  int lastchar = 0;  // keyboard_lastchar as a byte; 0 reads as ""
  std::string typed;  // keyboard_string

  // ---- the mouse: buttons 1 left, 2 right, 3 middle ----
  std::array<bool, kMouseButtons + 1> mouse_held{}, mouse_pressed{}, mouse_released{};
  int mouse_button = 0, mouse_lastbutton = 0;
  bool wheel_up = false, wheel_down = false;
  double window_x = 0, window_y = 0;  // in the client area
  // The room position the last mouse pass used (for enter and leave).
  bool room_mouse_known = false;
  double room_mouse_x = 0, room_mouse_y = 0;

  // ---- the window and the source ----
  bool active = true;  // the window has the focus
  // The close button pressed Esc: 1 until a step has seen it, 2 then; it is
  // released at the end of that step.
  int escape_from_close = 0;
  // Counters that waits watch.
  int64_t key_downs = 0, button_downs = 0, closes = 0;
  std::unique_ptr<InputSource> source;  // null: nothing arrives
  // Key presses and releases the game sent itself, delivered with the next
  // messages.
  std::vector<InputEvent> synthetic;
  // A point of the client area in the room, through the region and the
  // views under it; bound by the graphics (without it, the point itself).
  std::function<void(GameContext&, double wx, double wy, double& x, double& y)> to_room;
};

InputState& InputOf(GameContext& game);

// ---- arriving input ----
// Processes pending messages: the source's events and the synthetic ones.
// `waiting`: a wait for a key or button asks (sources that cannot block
// hand out their next event). Returns how many events arrived.
size_t ProcessMessages(GameContext& game, bool waiting = false);
void HandleInput(GameContext& game, const InputEvent& event);

// ---- clearing ----
// Keys, buttons and the typed text (room start, game start, an inactive
// window, after a message); the key map stays.
void ClearAllInput(GameContext& game);
// The end of a step: pressed and released states and the wheel.
void EndStepInput(GameContext& game);
// The close button acting as Esc: Esc goes down now and up after the next
// step.
void PressEscapeFromClose(GameContext& game);

// ---- the events of the step ----
void PerformKeyboardEvents(GameContext& game);
void PerformJoystickEvents(GameContext& game);
void PerformMouseEvents(GameContext& game);

// The mouse in the room now.
void MouseInRoom(GameContext& game, double& x, double& y);
// Joystick 1 or 2 (any other id is the first).
JoystickState JoystickOf(GameContext& game, int id);

}  // namespace ludora
