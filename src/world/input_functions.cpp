// The keyboard, mouse and joystick functions. Every key or button code is
// checked against its range first: codes outside it read as not pressed
// and change nothing.
#include "shell/context.h"
#include "world/families.h"
#include "world/input.h"
#include "world/room.h"
#include "world/world.h"

namespace ludora {
namespace {

using KeyArray = std::array<bool, kKeyCount>;
using ButtonArray = std::array<bool, kMouseButtons + 1>;

InputState& In(BuiltinCall& c) { return InputOf(c.game); }
void Bool(RValue& r, bool b) { r = b ? 1.0 : 0.0; }
bool ValidKey(int k) { return k >= 0 && k < kKeyCount; }
bool ValidButton(int b) { return b >= 1 && b <= kMouseButtons; }

bool AnySet(const KeyArray& keys) {
  for (bool k : keys)
    if (k) return true;
  return false;
}
// 0: no key, 1: any key, 2..255: that key.
bool CheckKey(const KeyArray& keys, int key) {
  // Both special codes look at the whole array, so a set flag at code 0 or 1 counts as a key as
  // well, though neither can be asked for by itself.
  if (key == 0) return !AnySet(keys);
  if (key == 1) return AnySet(keys);
  return key > 1 && key < kKeyCount && keys[size_t(key)];
}
// The member pointer picks the array at compile time, so one body serves the held, pressed and
// released checks.
template <KeyArray InputState::*A>
void KeyCheck(BuiltinCall& c, RValue& r) {
  Bool(r, CheckKey(In(c).*A, ArgInt(c, 0)));
}

void KeyDirect(BuiltinCall& c, RValue& r) {
  const int key = ArgInt(c, 0);
  InputState& in = In(c);
  // Asks the source rather than the held array, with the code unmapped, so presses the game queued
  // and keys it cleared make no difference here. Without a source the key reads as up.
  Bool(r, ValidKey(key) && in.source && in.source->KeyDown(key));
}
void GetNumLock(BuiltinCall& c, RValue& r) { Bool(r, In(c).source && In(c).source->NumLock()); }
// The platform offers no way to change the lock state.
void SetNumLock(BuiltinCall&, RValue&) {}

// A key press the game sends itself arrives like the player's.
template <InputKind K>
void SendKey(BuiltinCall& c, RValue&) {
  const int key = ArgInt(c, 0);
  // Only queued: a keyboard_check right after it sees no change until messages are processed, for
  // instance by io_handle. The code then goes through the key map like any other.
  if (ValidKey(key)) In(c).synthetic.push_back(MakeInput(0, K, key, key));
}

void SetMap(BuiltinCall& c, RValue&) {
  const int from = ArgInt(c, 0), to = ArgInt(c, 1);
  // The target is not checked: mapping 65 to 300 silences key 65, because the key handlers ignore
  // codes out of range after mapping. A code is translated once, so with 65 to 66 and 66 to 67,
  // key 65 arrives as 66.
  if (ValidKey(from)) In(c).map[size_t(from)] = to;
}
void GetMap(BuiltinCall& c, RValue& r) {
  const int key = ArgInt(c, 0);
  r = static_cast<double>(ValidKey(key) ? In(c).map[size_t(key)] : key);
}
void UnsetMap(BuiltinCall& c, RValue&) {
  for (int k = 0; k < kKeyCount; ++k) In(c).map[size_t(k)] = k;
}

void KeyClear(BuiltinCall& c, RValue&) {
  // Pending events are taken in first; a press still waiting would otherwise set the flags again
  // after the clear.
  ProcessMessages(c.game);
  const int key = ArgInt(c, 0);
  if (!ValidKey(key)) return;
  InputState& in = In(c);
  // Only the three flags of this key go; `key`, `lastkey` and the typed text keep their values.
  in.held[size_t(key)] = in.pressed[size_t(key)] = in.released[size_t(key)] = false;
}
void MouseClear(BuiltinCall& c, RValue&) {
  ProcessMessages(c.game);
  const int b = ArgInt(c, 0);
  if (!ValidButton(b)) return;
  InputState& in = In(c);
  in.mouse_held[size_t(b)] = in.mouse_pressed[size_t(b)] = in.mouse_released[size_t(b)] = false;
}
void IoClear(BuiltinCall& c, RValue&) {
  ProcessMessages(c.game);
  ClearAllInput(c.game);
}
void IoHandle(BuiltinCall& c, RValue&) { ProcessMessages(c.game); }

// Processes messages until `counter` moves, the close button is pressed or
// a room request is made; a source that cannot block ends the wait as soon
// as nothing more arrives.
void WaitFor(BuiltinCall& c, const int64_t InputState::*counter) {
  InputState& in = In(c);
  // Both counters only grow, so comparing with the start notices a press even when its release
  // arrived in the same batch. Two presses at once take a counter from 5 to 7 and end the wait
  // just the same.
  const int64_t start = in.*counter, closes = in.closes;
  while (in.*counter == start && in.closes == closes && WorldOf(c.game).RoomRequest() == kRoomRequestNone) {
    const size_t arrived = ProcessMessages(c.game, true);
    // Events of other kinds, such as mouse moves, keep the wait going. Without a source, a key
    // press the game queued is still delivered by the first pass, and the wait gives up only on a
    // pass that brings nothing.
    if (arrived == 0 && (!in.source || in.source->CannotBlock())) return;
  }
}
void KeyWait(BuiltinCall& c, RValue&) {
  // A wait that ends by a room request, without a key press, thus leaves lastkey at 0 instead of
  // an older key.
  In(c).lastkey = 0;
  WaitFor(c, &InputState::key_downs);
}
void MouseWait(BuiltinCall& c, RValue&) {
  In(c).mouse_lastbutton = 0;
  WaitFor(c, &InputState::button_downs);
}

// -1 any button, 0 no button, 1..3 that button.
bool CheckButton(const ButtonArray& buttons, int b) {
  // Slot 0 is left out, as buttons count from 1 and index the array directly.
  const bool any = buttons[1] || buttons[2] || buttons[3];
  if (b == -1) return any;
  if (b == 0) return !any;
  return ValidButton(b) && buttons[size_t(b)];
}
template <ButtonArray InputState::*A>
void ButtonCheck(BuiltinCall& c, RValue& r) {
  Bool(r, CheckButton(In(c).*A, ArgInt(c, 0)));
}
void WheelUp(BuiltinCall& c, RValue& r) { Bool(r, In(c).wheel_up); }
void WheelDown(BuiltinCall& c, RValue& r) { Bool(r, In(c).wheel_down); }

// Each entry gives the name, the number of arguments and the handler; a handler may read only
// argument indexes below that number.
constexpr BuiltinFunction kFunctions[] = {
    {"keyboard_check", 1, KeyCheck<&InputState::held>},
    {"keyboard_check_pressed", 1, KeyCheck<&InputState::pressed>},
    {"keyboard_check_released", 1, KeyCheck<&InputState::released>},
    {"keyboard_check_direct", 1, KeyDirect},
    {"keyboard_get_numlock", 0, GetNumLock},
    {"keyboard_set_numlock", 1, SetNumLock},
    {"keyboard_key_press", 1, SendKey<InputKind::kKeyDown>},
    {"keyboard_key_release", 1, SendKey<InputKind::kKeyUp>},
    {"keyboard_set_map", 2, SetMap},
    {"keyboard_get_map", 1, GetMap},
    {"keyboard_unset_map", 0, UnsetMap},
    {"keyboard_clear", 1, KeyClear},
    {"mouse_check_button", 1, ButtonCheck<&InputState::mouse_held>},
    {"mouse_check_button_pressed", 1, ButtonCheck<&InputState::mouse_pressed>},
    {"mouse_check_button_released", 1, ButtonCheck<&InputState::mouse_released>},
    {"mouse_wheel_up", 0, WheelUp},
    {"mouse_wheel_down", 0, WheelDown},
    {"mouse_clear", 1, MouseClear},
    {"io_clear", 0, IoClear},
    {"io_handle", 0, IoHandle},
    {"keyboard_wait", 0, KeyWait},
    {"mouse_wait", 0, MouseWait},
};

}  // namespace

BuiltinFamily InputFunctions() { return kFunctions; }

}  // namespace ludora
