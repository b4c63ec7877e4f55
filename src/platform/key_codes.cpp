// SDL's key codes as the virtual-key codes games use. Key codes follow the
// keyboard layout, as virtual-key codes do; the keypad's keys give digits
// with Num Lock on and the navigation keys with it off.
#include <SDL_keycode.h>

#include "platform/input_source.h"

namespace ludora {
namespace {

struct KeyPair {
  SDL_Keycode sdl;
  int vk;
};

constexpr KeyPair kKeys[] = {
    {SDLK_BACKSPACE, 8},   {SDLK_TAB, 9},          {SDLK_CLEAR, 12},        {SDLK_RETURN, 13},
    {SDLK_KP_ENTER, 13},   {SDLK_PAUSE, 19},       {SDLK_CAPSLOCK, 20},     {SDLK_ESCAPE, 27},
    {SDLK_SPACE, 32},      {SDLK_PAGEUP, 33},      {SDLK_PAGEDOWN, 34},     {SDLK_END, 35},
    {SDLK_HOME, 36},       {SDLK_LEFT, 37},        {SDLK_UP, 38},           {SDLK_RIGHT, 39},
    {SDLK_DOWN, 40},       {SDLK_PRINTSCREEN, 44}, {SDLK_INSERT, 45},       {SDLK_DELETE, 46},
    {SDLK_LGUI, 91},       {SDLK_RGUI, 92},        {SDLK_APPLICATION, 93},  {SDLK_KP_MULTIPLY, 106},
    {SDLK_KP_PLUS, 107},   {SDLK_KP_MINUS, 109},   {SDLK_KP_DIVIDE, 111},   {SDLK_NUMLOCKCLEAR, 144},
    {SDLK_SCROLLLOCK, 145}, {SDLK_SEMICOLON, 186}, {SDLK_EQUALS, 187},      {SDLK_COMMA, 188},
    {SDLK_MINUS, 189},     {SDLK_PERIOD, 190},     {SDLK_SLASH, 191},       {SDLK_BACKQUOTE, 192},
    {SDLK_LEFTBRACKET, 219}, {SDLK_BACKSLASH, 220}, {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222},
};

// Shift, control and alt: the plain code in messages, the sided one for
// the physical state.
struct SidedKey {
  SDL_Keycode sdl;
  int vk, side;
};
constexpr SidedKey kSided[] = {
    {SDLK_LSHIFT, 16, 160}, {SDLK_RSHIFT, 16, 161}, {SDLK_LCTRL, 17, 162},
    {SDLK_RCTRL, 17, 163},  {SDLK_LALT, 18, 164},   {SDLK_RALT, 18, 165},
};

// The keypad's 1..9, 0 and the decimal point without Num Lock.
constexpr SDL_Keycode kPad[] = {SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4, SDLK_KP_5,
                                SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9, SDLK_KP_0};
constexpr int kPadNavigation[] = {35, 40, 34, 37, 12, 39, 36, 38, 33, 45};

int PlainKey(SDL_Keycode key, bool num_lock) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return 112 + (key - SDLK_F1);
  if (key >= SDLK_F13 && key <= SDLK_F24) return 124 + (key - SDLK_F13);
  for (int i = 0; i < 10; ++i) {
    if (key != kPad[i]) continue;
    return num_lock ? 96 + (i + 1) % 10 : kPadNavigation[i];
  }
  if (key == SDLK_KP_PERIOD) return num_lock ? 110 : 46;
  for (const KeyPair& k : kKeys)
    if (k.sdl == key) return k.vk;
  return 0;
}

}  // namespace

int VirtualKeyOf(int32_t sdl_key, bool num_lock, int* side) {
  for (const SidedKey& k : kSided) {
    if (k.sdl != sdl_key) continue;
    if (side) *side = k.side;
    return k.vk;
  }
  const int vk = PlainKey(sdl_key, num_lock);
  if (side) *side = vk;
  return vk;
}

}  // namespace ludora
