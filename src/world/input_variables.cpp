// The built-in variables of the keyboard and the mouse. Key variables take
// codes 0..255 and button variables 1..3; other values are ignored.
#include "script/number.h"
#include "shell/context.h"
#include "world/families.h"
#include "world/input.h"

namespace ludora {
namespace {

int Whole(const RValue& v) { return RoundToInt32(v.Real()); }

template <int InputState::*F>
bool GetInt(GameContext& game, CInstance*, int, RValue& out) {
  out = static_cast<double>(InputOf(game).*F);
  return true;
}
// The bounds are part of the type, so each variable carries its own range. A value outside it
// leaves the old one in place but still returns true: keyboard_key = 300 changes nothing, and
// neither does mouse_button = 0, whose range starts at 1. Only this field is set; the held and
// pressed flags do not follow.
template <int InputState::*F, int Low, int High>
bool SetInt(GameContext& game, CInstance*, int, const RValue& v) {
  const int value = Whole(v);
  if (value >= Low && value <= High) InputOf(game).*F = value;
  return true;
}

bool GetLastChar(GameContext& game, CInstance*, int, RValue& out) {
  const int c = InputOf(game).lastchar;
  // Zero means no character, so it gives an empty string and not a string of one zero byte.
  out = c == 0 ? RValue(std::string_view()) : RValue(std::string(1, static_cast<char>(c)));
  return true;
}
bool SetLastChar(GameContext& game, CInstance*, int, const RValue& v) {
  const std::string_view text = v.IsString() ? v.Text() : std::string_view();
  // Only the first byte counts. The unsigned cast keeps bytes above 127 positive: 0xE9 is stored
  // as 233, not -23. A number clears the character.
  InputOf(game).lastchar = text.empty() ? 0 : static_cast<unsigned char>(text[0]);
  return true;
}

bool GetTyped(GameContext& game, CInstance*, int, RValue& out) {
  out = RValue(std::string_view(InputOf(game).typed));
  return true;
}
bool SetTyped(GameContext& game, CInstance*, int, const RValue& v) {
  InputOf(game).typed = v.IsString() ? std::string(v.Text()) : RealToString(v.Real());
  return true;
}

template <bool X>
bool GetMouse(GameContext& game, CInstance*, int, RValue& out) {
  double x = 0, y = 0;
  // Converted anew on each read, so it can differ from room_mouse_x and room_mouse_y, which keep
  // the position of the last mouse pass.
  MouseInRoom(game, x, y);
  out = X ? x : y;
  return true;
}

constexpr BuiltinVariableAccessor kVariables[] = {
    {"mouse_x", GetMouse<true>},
    {"mouse_y", GetMouse<false>},
    {"mouse_button", GetInt<&InputState::mouse_button>, SetInt<&InputState::mouse_button, 1, 3>},
    {"mouse_lastbutton", GetInt<&InputState::mouse_lastbutton>, SetInt<&InputState::mouse_lastbutton, 1, 3>},
    {"keyboard_key", GetInt<&InputState::key>, SetInt<&InputState::key, 0, 255>},
    {"keyboard_lastkey", GetInt<&InputState::lastkey>, SetInt<&InputState::lastkey, 0, 255>},
    {"keyboard_lastchar", GetLastChar, SetLastChar},
    {"keyboard_string", GetTyped, SetTyped},
};

}  // namespace

BuiltinVariableTable InputVariables() { return kVariables; }

}  // namespace ludora
