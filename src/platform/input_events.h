// Input as the runner receives it between steps: keys (virtual-key codes,
// before the game's key map), typed characters (code-page bytes), the mouse
// in client coordinates with the game's button numbers (1 left, 2 right,
// 3 middle), the wheel, the close button, focus, and the two joysticks.
//
// A recording is this stream as text, one event per line with the number of
// the step that sees it (the loop's passes from 0: the running one, or the
// next one when the event arrives between steps):
//
//   # comment, and blank lines, are skipped; "#" after a blank starts a
//   comment at the end of a line too
//   <step> key_down <vk> [<vk with its side>]   e.g. "3 key_down 16 161"
//   <step> key_up <vk> [<vk with its side>]
//   <step> char <code 0..255>
//   <step> mouse_move <x> <y>
//   <step> mouse_down <1..3>
//   <step> mouse_up <1..3>
//   <step> wheel_up | wheel_down | close
//   <step> focus <0|1>
//   <step> joystick_connect <1|2> <axes> <buttons> <povs> [name...]
//   <step> joystick_disconnect <1|2>
//   <step> joystick_axis <1|2> <axis 0..5> <raw 0..65535>
//   <step> joystick_button <1|2> <button 1..32> <0|1>
//   <step> joystick_pov <1|2> <hundredths of a degree, or -1 centred>
//
// Steps never go back from one line to the next.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace ludora {

enum class InputKind {
  kKeyDown,
  kKeyUp,
  kChar,
  kMouseMove,
  kMouseDown,
  kMouseUp,
  kWheelUp,
  kWheelDown,
  kClose,
  kFocus,
  kJoystickConnect,
  kJoystickDisconnect,
  kJoystickAxis,
  kJoystickButton,
  kJoystickPov,
};

struct InputEvent {
  int64_t step = 0;
  InputKind kind = InputKind::kKeyDown;
  // Keys: a = the code, b = the code with its side (left/right shift, ...).
  // Characters: a. Mouse: a, b = position, or a = button. Focus: a = 1 in.
  // Joysticks: a = 1 or 2; then b, c = axis and raw value, button and
  // state, or (connect) b = axes, c = buttons, d = povs; pov: b.
  int a = 0, b = 0, c = 0, d = 0;
  std::string name;  // a joystick's name when it connects

  bool operator==(const InputEvent&) const = default;
};

inline InputEvent MakeInput(int64_t step, InputKind kind, int a = 0, int b = 0, int c = 0, int d = 0) {
  InputEvent e;
  e.step = step;
  e.kind = kind;
  e.a = a;
  e.b = b;
  e.c = c;
  e.d = d;
  return e;
}

// The event as one line of a recording (without the line break).
std::string FormatInputEvent(const InputEvent& event);

// Reads one line; false with the reason in `error` when it is broken. Blank
// and comment lines give false with an empty error.
bool ParseInputLine(const std::string& line, InputEvent& event, std::string& error);

// Reads a whole recording. On failure `error` names the file and the line.
bool LoadInputRecording(const std::string& path, std::vector<InputEvent>& events, std::string& error);

}  // namespace ludora
