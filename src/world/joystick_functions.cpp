// The joystick functions. Id 2 is the second joystick, any other id the
// first; an absent joystick answers as centred, without buttons or name.
#include "world/families.h"
#include "world/input.h"

namespace ludora {
namespace {

// Queries the state afresh on each call; a function that needs several fields to agree should keep
// one copy, as Direction does.
JoystickState Stick(BuiltinCall& c) { return JoystickOf(c.game, ArgInt(c, 0)); }
void Bool(RValue& r, bool b) { r = b ? 1.0 : 0.0; }

// The middle zone runs from 20000 to 44000 inclusive; 44001 already counts as high.
inline constexpr int kAxisLow = 20000, kAxisMiddle = 44001;
// Equals 96 + 3 + 2, the code that the sum in Direction gives for a stick at rest.
inline constexpr int kCentre = 101;

void Exists(BuiltinCall& c, RValue& r) { Bool(r, Stick(c).present); }
void Name(BuiltinCall& c, RValue& r) { r = RValue(std::string_view(Stick(c).name)); }
void Axes(BuiltinCall& c, RValue& r) { r = static_cast<double>(Stick(c).axes); }
void Buttons(BuiltinCall& c, RValue& r) { r = static_cast<double>(Stick(c).buttons); }
void HasPov(BuiltinCall& c, RValue& r) { Bool(r, Stick(c).povs > 0); }

// A keypad code: 7 8 9 above, 4 5 6 level, 1 2 3 below.
void Direction(BuiltinCall& c, RValue& r) {
  const JoystickState s = Stick(c);
  if (!s.present) {
    r = static_cast<double>(kCentre);
    return;
  }
  const int x = s.axis[0], y = s.axis[1];
  // A low y means up and picks the top keypad row. With x and y both 0 the result is 96 + 6 + 1 =
  // 103, keypad 7.
  const int row = y < kAxisLow ? 6 : y < kAxisMiddle ? 3 : 0;
  const int column = x < kAxisLow ? 1 : x < kAxisMiddle ? 2 : 3;
  r = static_cast<double>(96 + row + column);
}

void CheckButton(BuiltinCall& c, RValue& r) {
  const int n = ArgInt(c, 1);
  // The range check must come first, because a shift by a negative count is undefined. Button 1 is
  // bit 0.
  Bool(r, n >= 1 && n <= kJoystickButtons && (Stick(c).down & (uint32_t{1} << (n - 1))) != 0);
}

template <int A>
void Position(BuiltinCall& c, RValue& r) {
  const JoystickState s = Stick(c);
  // Maps 0 to -1, 32767 to 0 and 65534 to 1.
  r = s.present ? s.axis[A] / 32767.0 - 1.0 : 0.0;
}

void Pov(BuiltinCall& c, RValue& r) {
  const JoystickState s = Stick(c);
  // Hundredths of a degree become degrees, so 9000 gives 90; a value above 36000 gives -1, as an
  // absent joystick does.
  r = !s.present || s.pov > 36000 ? -1.0 : s.pov / 100.0;
}

// The number in each row is the count of arguments that its function reads.
constexpr BuiltinFunction kFunctions[] = {
    {"joystick_exists", 1, Exists},      {"joystick_direction", 1, Direction},
    {"joystick_name", 1, Name},          {"joystick_axes", 1, Axes},
    {"joystick_buttons", 1, Buttons},    {"joystick_has_pov", 1, HasPov},
    {"joystick_check_button", 2, CheckButton},
    {"joystick_xpos", 1, Position<0>},   {"joystick_ypos", 1, Position<1>},
    {"joystick_zpos", 1, Position<2>},   {"joystick_rpos", 1, Position<3>},
    {"joystick_upos", 1, Position<4>},   {"joystick_vpos", 1, Position<5>},
    {"joystick_pov", 1, Pov},
};

}  // namespace

BuiltinFamily JoystickFunctions() { return kFunctions; }

}  // namespace ludora
