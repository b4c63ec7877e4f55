// The window system's input through SDL: key and text events become
// virtual-key codes and code-page characters, mouse buttons the game's
// numbers, and the first two joysticks are read as they are now.
#include <string>

#include "base/codepage.h"
#include "platform/input_source.h"
#include "platform/sdl_library.h"

namespace ludora {
namespace {

// Needs SDL to be loaded: MakeSdlInput checks Sdl() for null before it builds an SdlInput, so the
// calls through here do not test again.
const SdlLibrary& S() { return *Sdl(); }

// The characters a typed text gives in the game's code page; characters it
// has no byte for are dropped.
void AppendCharacters(int64_t step, const char* utf8, std::vector<InputEvent>& out) {
  const std::string_view text(utf8);
  for (size_t i = 0; i < text.size();) {
    // The length of one UTF-8 character: its first byte plus the continuation bytes (10xxxxxx)
    // after it. C3 A9 gives n = 2, so both bytes are converted together.
    size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    std::string byte;
    // The cast keeps bytes from 0x80 up positive: 0xE9 is passed on as 233, where a signed char
    // would give -23.
    if (Utf8ToText(text.substr(i, n), byte) && byte.size() == 1)
      out.push_back(MakeInput(step, InputKind::kChar, static_cast<unsigned char>(byte[0])));
    i += n;
  }
}

// Backspace, tab, enter and escape type characters of their own.
int CharacterOfKey(int vk) { return vk == 8 || vk == 9 || vk == 13 || vk == 27 ? vk : 0; }

// SDL's middle and right buttons are 2 and 3; the game's are 3 and 2.
int GameButton(int sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
  }
}

// Hundredths of a degree clockwise from up.
int PovOfHat(uint8_t hat) {
  switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return kPovCentred;
  }
}

class SdlInput : public InputSource {
 public:
  // When the joystick subsystem does not start, keyboard and mouse still work; the flag makes
  // Joystick report nothing present and keeps the destructor from quitting what never started.
  SdlInput() { joysticks_started_ = S().SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0; }
  ~SdlInput() override {
    // The handles belong to the subsystem, so they are closed before it quits.
    for (SDL_Joystick*& j : sticks_) Close(j);
    if (joysticks_started_) S().SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }

  // Appends to `out` what has arrived, all stamped with `step`. Events already in `out` stay.
  void Poll(int64_t step, bool waiting, std::vector<InputEvent>& out) override {
    SDL_Event e;
    // Carries a window close over to the quit event found in the same poll, so that the two give
    // one kClose.
    bool closed = false;
    const size_t before = out.size();
    while (S().SDL_PollEvent(&e)) Translate(step, e, out, closed);
    // With `waiting` set and nothing added, sleeps up to 10 ms for one event, which spares the
    // processor an idle loop. An event that translates to nothing does not count as added.
    if (waiting && out.size() == before && S().SDL_WaitEventTimeout(&e, 10)) Translate(step, e, out, closed);
  }

  // Looks through every held scancode and maps it the way Translate maps key events, so both agree
  // on the codes. A key matches by its general code or by the code in `side`.
  bool KeyDown(int key) const override {
    int count = 0;
    // SDL owns this array and updates it while events are pumped, so the answer is as fresh as the
    // last Poll.
    const Uint8* state = S().SDL_GetKeyboardState(&count);
    for (int s = 0; state != nullptr && s < count; ++s) {
      if (!state[s]) continue;
      int side = 0;
      const int vk = VirtualKeyOf(S().SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(s)), NumLock(), &side);
      if (vk != 0 && (vk == key || side == key)) return true;
    }
    return false;
  }

  // Opens the device on its first read and keeps the handle for later ones. A bad index, a
  // subsystem that did not start or a device that will not open gives the default state.
  JoystickState Joystick(int index) override {
    JoystickState state;
    if (index < 0 || index > 1 || !joysticks_started_) return state;
    SDL_Joystick*& j = sticks_[static_cast<size_t>(index)];
    if (j == nullptr && index < S().SDL_NumJoysticks()) j = S().SDL_JoystickOpen(index);
    if (j == nullptr) return state;
    state.present = true;
    const char* name = S().SDL_JoystickName(j);
    state.name = name ? OneLine(name) : "";
    state.axes = S().SDL_JoystickNumAxes(j);
    state.buttons = S().SDL_JoystickNumButtons(j);
    // However many hats the device has, one is reported, and it is hat 0 that is read below.
    state.povs = S().SDL_JoystickNumHats(j) > 0 ? 1 : 0;
    // SDL's range of -32768 to 32767 is shifted to 0 to 65535, so a centred axis reads 32768. Axes
    // past kJoystickAxes are counted in `axes` but not read.
    for (int a = 0; a < kJoystickAxes && a < state.axes; ++a)
      state.axis[size_t(a)] = S().SDL_JoystickGetAxis(j, a) + 32768;
    // Button b sets bit b: buttons 0 and 2 held give 5.
    for (int b = 0; b < kJoystickButtons && b < state.buttons; ++b)
      if (S().SDL_JoystickGetButton(j, b)) state.down |= uint32_t{1} << b;
    if (state.povs > 0) state.pov = PovOfHat(S().SDL_JoystickGetHat(j, 0));
    return state;
  }

  bool NumLock() const override { return (S().SDL_GetModState() & KMOD_NUM) != 0; }
  bool CannotBlock() const override { return false; }

 private:
  static std::string OneLine(std::string text) {
    for (char& c : text)
      if (c == '\n' || c == '\r') c = ' ';
    return text;
  }
  // Takes the pointer by reference and clears it, so a second call does nothing and Joystick knows
  // to open the device again.
  void Close(SDL_Joystick*& j) {
    if (j) S().SDL_JoystickClose(j);
    j = nullptr;
  }

  void Translate(int64_t step, const SDL_Event& e, std::vector<InputEvent>& out, bool& closed) {
    switch (e.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        int side = 0;
        const int vk = VirtualKeyOf(e.key.keysym.sym, (e.key.keysym.mod & KMOD_NUM) != 0, &side);
        if (vk == 0) break;
        const bool down = e.type == SDL_KEYDOWN;
        out.push_back(MakeInput(step, down ? InputKind::kKeyDown : InputKind::kKeyUp, vk, side));
        // The character follows its key-down event, and a release adds none.
        if (down && CharacterOfKey(vk)) out.push_back(MakeInput(step, InputKind::kChar, vk));
        break;
      }
      case SDL_TEXTINPUT: AppendCharacters(step, e.text.text, out); break;
      case SDL_MOUSEMOTION: out.push_back(MakeInput(step, InputKind::kMouseMove, e.motion.x, e.motion.y)); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int button = GameButton(e.button.button);
        if (button == 0) break;
        // The position goes in ahead of the button, so whoever reads the events in order knows
        // where the press happened.
        out.push_back(MakeInput(step, InputKind::kMouseMove, e.button.x, e.button.y));
        out.push_back(MakeInput(step, e.type == SDL_MOUSEBUTTONDOWN ? InputKind::kMouseDown : InputKind::kMouseUp, button));
        break;
      }
      case SDL_MOUSEWHEEL: {
        // Only the sign counts: a y of 3 gives a single kWheelUp, and a purely sideways turn (y =
        // 0) gives nothing.
        int y = e.wheel.y;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
        if (y != 0) out.push_back(MakeInput(step, y > 0 ? InputKind::kWheelUp : InputKind::kWheelDown));
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          closed = true;
          out.push_back(MakeInput(step, InputKind::kClose));
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          out.push_back(MakeInput(step, InputKind::kFocus, e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ? 1 : 0));
        }
        break;
      case SDL_QUIT:
        // Closing the last window also sends a quit; it is the same press.
        if (!closed) out.push_back(MakeInput(step, InputKind::kClose));
        closed = true;
        break;
      case SDL_JOYDEVICEREMOVED:
        // Both handles go, not just the one removed, because device indexes can shift when a
        // device leaves.
        for (SDL_Joystick*& j : sticks_) Close(j);  // reopened by index on the next read
        break;
      default:
        break;
    }
  }

  bool joysticks_started_ = false;
  SDL_Joystick* sticks_[2] = {nullptr, nullptr};
};

}  // namespace

// Null when SDL cannot be loaded; the class relies on this check.
std::unique_ptr<InputSource> MakeSdlInput() {
  if (Sdl() == nullptr) return nullptr;
  return std::make_unique<SdlInput>();
}

}  // namespace ludora
