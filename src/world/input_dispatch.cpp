// The events of keys, joysticks and the mouse, in the order the step
// dispatches them. Only numbers up to 128 have event lists, so keys above
// it count for "any key" but have no events of their own.
#include "shell/context.h"
#include "world/collision.h"
#include "world/input.h"
#include "world/performer.h"
#include "world/step.h"
#include "world/world.h"

namespace ludora {
namespace {

inline constexpr int kFirstDispatchedKey = 8;
inline constexpr int kLastListedNumber = 128;
inline constexpr int kNoKey = 0, kAnyKey = 1;

// One pass over a key array with its event type: the event of every key
// that is set, then "no key" or "any key".
void KeyPass(GameContext& game, int type, const std::array<bool, kKeyCount>& set,
             const std::array<bool, kKeyCount>* also) {
  bool found = false;
  for (int k = kFirstDispatchedKey; k < kKeyCount; ++k) {
    if (!set[size_t(k)] && !(also && (*also)[size_t(k)])) continue;
    found = true;
    if (k <= kLastListedNumber) PerformListedEvent(game, type, k);
  }
  PerformListedEvent(game, type, found ? kAnyKey : kNoKey);
}

// Joystick events are mouse events from these numbers on.
inline constexpr int kJoystickBase[] = {16, 31};
inline constexpr int kAxisLow = 20000, kAxisHigh = 44000;
inline constexpr int kJoystickEventButtons = 8;

// Mouse event numbers.
inline constexpr int kNoButton = 3, kFirstPressed = 3, kFirstReleased = 6;
inline constexpr int kGlobalFirstButton = 49, kGlobalFirstPressed = 52, kGlobalFirstReleased = 55;
inline constexpr int kGlobalPress = 12, kGlobalRelease = 13;
inline constexpr int kMouseEnter = 10, kMouseLeave = 11, kWheelUp = 60, kWheelDown = 61;

}  // namespace

void PerformKeyboardEvents(GameContext& game) {
  InputState& in = InputOf(game);
  if (in.escape_from_close == 1) in.escape_from_close = 2;
  KeyPass(game, kEventKeyboard, in.held, &in.pressed);
  KeyPass(game, kEventKeyPress, in.pressed, nullptr);
  KeyPass(game, kEventKeyRelease, in.released, nullptr);
}

void PerformJoystickEvents(GameContext& game) {
  for (int j = 0; j < 2; ++j) {
    const JoystickState s = JoystickOf(game, j + 1);
    if (!s.present) continue;
    const int base = kJoystickBase[j];
    if (s.axis[0] < kAxisLow) PerformListedEvent(game, kEventMouse, base);
    if (s.axis[0] > kAxisHigh) PerformListedEvent(game, kEventMouse, base + 1);
    if (s.axis[1] < kAxisLow) PerformListedEvent(game, kEventMouse, base + 2);
    if (s.axis[1] > kAxisHigh) PerformListedEvent(game, kEventMouse, base + 3);
    for (int b = 1; b <= kJoystickEventButtons; ++b)
      if (s.down & (uint32_t{1} << (b - 1))) PerformListedEvent(game, kEventMouse, base + 4 + b);
  }
}

void PerformMouseEvents(GameContext& game) {
  InputState& in = InputOf(game);
  const double prev_x = in.room_mouse_x, prev_y = in.room_mouse_y;
  const bool prev_known = in.room_mouse_known;
  double x = 0, y = 0;
  MouseInRoom(game, x, y);
  in.room_mouse_x = x;
  in.room_mouse_y = y;
  in.room_mouse_known = true;
  // Local events go to the instances under the mouse, by their masks.
  auto under = [&](CInstance& inst) { return InstanceContainsPoint(game, inst, x, y, true); };
  auto local = [&](int number) { PerformListedEvent(game, kEventMouse, number, under); };
  auto global = [&](int number) { PerformListedEvent(game, kEventMouse, number); };

  bool any = false;
  for (int b = 1; b <= kMouseButtons; ++b) {
    if (!in.mouse_held[size_t(b)] && !in.mouse_pressed[size_t(b)]) continue;
    any = true;
    local(b - 1);
    global(kGlobalFirstButton + b);
  }
  if (!any) local(kNoButton);
  for (int b = 1; b <= kMouseButtons; ++b) {
    if (!in.mouse_pressed[size_t(b)]) continue;
    local(kFirstPressed + b);
    global(kGlobalPress);
    global(kGlobalFirstPressed + b);
  }
  for (int b = 1; b <= kMouseButtons; ++b) {
    if (!in.mouse_released[size_t(b)]) continue;
    local(kFirstReleased + b);
    global(kGlobalRelease);
    global(kGlobalFirstReleased + b);
  }
  auto was_under = [&](CInstance& inst) {
    return prev_known && InstanceContainsPoint(game, inst, prev_x, prev_y, true);
  };
  PerformListedEvent(game, kEventMouse, kMouseEnter, [&](CInstance& inst) { return under(inst) && !was_under(inst); });
  PerformListedEvent(game, kEventMouse, kMouseLeave, [&](CInstance& inst) { return !under(inst) && was_under(inst); });
  if (in.wheel_up) global(kWheelUp);
  if (in.wheel_down) global(kWheelDown);
}

}  // namespace ludora
