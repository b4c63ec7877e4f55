/*
 * Runs a second SDL window whose input goes to Dear ImGui instead of the game. An event filter
 * moves the window's events into a queue of its own as SDL receives them, and FeedImGui empties
 * that queue into the current ImGui context once per frame. On the way, key chords and a close
 * request are set aside until the matching Take call fetches and clears them. Drawing borrows the
 * owner's GL context: BeginDrawing moves it to this window and EndDrawing hands it back, so a
 * successful begin needs its end before the game draws again.
 */
#include "platform/side_window.h"

#include <imgui.h>

#include <deque>
#include <utility>

#include "platform/game_window.h"
#include "platform/sdl_library.h"

namespace ludora {
namespace {

// Needs SDL to be loaded; SideWindow::Open checks that before anything else calls this.
const SdlLibrary& S() { return *Sdl(); }

// The window an event belongs to, or 0 for events of no window.
Uint32 WindowOf(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT: return e.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return e.key.windowID;
    case SDL_TEXTEDITING: return e.edit.windowID;
    case SDL_TEXTINPUT: return e.text.windowID;
    case SDL_MOUSEMOTION: return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e.button.windowID;
    case SDL_MOUSEWHEEL: return e.wheel.windowID;
    default: return 0;
  }
}

// ImGui looks its named keys up in KeysDown through KeyMap. TakeKey indexes KeysDown by SDL
// scancode, so the map has to hold scancodes too.
void MapImGuiKeys(ImGuiIO& io) {
  const std::pair<ImGuiKey_, SDL_Scancode> keys[] = {
      {ImGuiKey_Tab, SDL_SCANCODE_TAB},         {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT},
      {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT}, {ImGuiKey_UpArrow, SDL_SCANCODE_UP},
      {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN},  {ImGuiKey_PageUp, SDL_SCANCODE_PAGEUP},
      {ImGuiKey_PageDown, SDL_SCANCODE_PAGEDOWN}, {ImGuiKey_Home, SDL_SCANCODE_HOME},
      {ImGuiKey_End, SDL_SCANCODE_END},         {ImGuiKey_Insert, SDL_SCANCODE_INSERT},
      {ImGuiKey_Delete, SDL_SCANCODE_DELETE},   {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE},
      {ImGuiKey_Space, SDL_SCANCODE_SPACE},     {ImGuiKey_Enter, SDL_SCANCODE_RETURN},
      {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},   {ImGuiKey_KeyPadEnter, SDL_SCANCODE_KP_ENTER},
      {ImGuiKey_A, SDL_SCANCODE_A},             {ImGuiKey_C, SDL_SCANCODE_C},
      {ImGuiKey_V, SDL_SCANCODE_V},             {ImGuiKey_X, SDL_SCANCODE_X},
      {ImGuiKey_Y, SDL_SCANCODE_Y},             {ImGuiKey_Z, SDL_SCANCODE_Z},
  };
  for (const auto& [key, scancode] : keys) io.KeyMap[key] = scancode;
}

// ImGui numbers the buttons left, right, middle from 0, while SDL has the middle one before the
// right. Other buttons give -1 and are ignored.
int ButtonIndex(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

// The filter holds a raw pointer to this object, so it must keep its address while the filter is
// installed. It lives on the heap, and only the unique_ptr to it moves.
struct SideWindow::Impl {
  const GameWindow* owner = nullptr;
  SDL_Window* window = nullptr;
  Uint32 id = 0;
  std::deque<SDL_Event> events;
  std::vector<KeyChord> presses;
  bool close_requested = false;
  // The buttons as of the last event taken, which may differ from io.MouseDown until the next
  // frame.
  bool mouse_down[3] = {false, false, false};
  // Whoever filtered SDL's events before this window.
  SDL_EventFilter previous_filter = nullptr;
  void* previous_data = nullptr;

  // Returning 0 keeps the event out of SDL's queue. Other events go to the previous filter, or
  // pass with 1 when there was none. SDL numbers windows from 1, so the 0 that WindowOf gives for
  // events of no window never matches.
  static int Filter(void* data, SDL_Event* e) {
    Impl* self = static_cast<Impl*>(data);
    if (WindowOf(*e) == self->id) {
      self->events.push_back(*e);
      return 0;
    }
    return self->previous_filter ? self->previous_filter(self->previous_data, e) : 1;
  }

  ~Impl() {
    if (window == nullptr) return;
    // The filter goes first: destroying the window can raise events, and they must not reach an
    // object that is being torn down. Without a window no filter was installed, hence the early
    // return.
    S().SDL_SetEventFilter(previous_filter, previous_data);
    S().SDL_DestroyWindow(window);
  }

  void Take(const SDL_Event& e, ImGuiIO& io) {
    switch (e.type) {
      case SDL_MOUSEMOTION: io.MousePos = ImVec2(float(e.motion.x), float(e.motion.y)); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int b = ButtonIndex(e.button.button);
        if (b < 0) break;
        io.MousePos = ImVec2(float(e.button.x), float(e.button.y));
        mouse_down[b] = e.type == SDL_MOUSEBUTTONDOWN;
        // A press and release within one frame still counts as a press.
        if (mouse_down[b]) io.MouseDown[b] = true;
        break;
      }
      case SDL_MOUSEWHEEL: io.MouseWheel += float(e.wheel.y); break;
      case SDL_TEXTINPUT: io.AddInputCharactersUTF8(e.text.text); break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: TakeKey(e, io); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) close_requested = true;
        break;
      default: break;
    }
  }

  // Updates ImGui's key state and, on a press, records a chord for the window's shortcuts. The
  // modifiers come from the event itself, so they are those held when the key was pressed.
  void TakeKey(const SDL_Event& e, ImGuiIO& io) {
    const SDL_Scancode code = e.key.keysym.scancode;
    const bool down = e.type == SDL_KEYDOWN;
    if (code >= 0 && code < static_cast<int>(IM_ARRAYSIZE(io.KeysDown))) io.KeysDown[code] = down;
    const Uint16 mod = e.key.keysym.mod;
    io.KeyCtrl = (mod & KMOD_CTRL) != 0;
    io.KeyShift = (mod & KMOD_SHIFT) != 0;
    io.KeyAlt = (mod & KMOD_ALT) != 0;
    io.KeySuper = (mod & KMOD_GUI) != 0;
    if (!down) return;
    KeyChord chord{(mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0, (mod & KMOD_SHIFT) != 0, 0};
    // SDL's letter scancodes run in order from A to Z, so C is 'A' + 2. Scancodes name positions,
    // so these are the letters of the US layout. Any other key leaves `key` at 0 and is not
    // recorded.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) chord.key = 'A' + (code - SDL_SCANCODE_A);
    if (code == SDL_SCANCODE_DELETE) chord.key = kChordDelete;
    if (code == SDL_SCANCODE_F4) chord.key = kChordF4;
    if (chord.key != 0) presses.push_back(chord);
  }
};

std::unique_ptr<SideWindow> SideWindow::Open(const GameWindow& owner, const std::string& title, int x, int y,
                                             int width, int height, std::string* error) {
  if (Sdl() == nullptr) {
    if (error) *error = "Cannot load the SDL library.";
    return nullptr;
  }
  // From here on an early return is enough to clean up, as the destructor does nothing without a
  // window.
  auto impl = std::make_unique<Impl>();
  impl->owner = &owner;
  impl->window = S().SDL_CreateWindow(title.c_str(), x, y, width, height,
                                      SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (impl->window == nullptr) {
    if (error) *error = S().SDL_GetError();
    return nullptr;
  }
  // The id must be known before the filter is installed, because the filter compares against it.
  impl->id = S().SDL_GetWindowID(impl->window);
  S().SDL_GetEventFilter(&impl->previous_filter, &impl->previous_data);
  S().SDL_SetEventFilter(&Impl::Filter, impl.get());
  return std::unique_ptr<SideWindow>(new SideWindow(std::move(impl)));
}

SideWindow::SideWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here and not in the header, because destroying the unique_ptr needs the complete Impl.
SideWindow::~SideWindow() = default;

void SideWindow::SetVisible(bool visible) {
  if (visible) S().SDL_ShowWindow(impl_->window);
  else S().SDL_HideWindow(impl_->window);
}

void SideWindow::SetMinimumSize(int width, int height) { S().SDL_SetWindowMinimumSize(impl_->window, width, height); }

void SideWindow::FeedImGui(double delta_seconds) {
  ImGuiIO& io = ImGui::GetIO();
  // A context that has not been mapped yet lacks this Tab entry, so a new context is set up on its
  // first frame and later frames skip it.
  if (io.KeyMap[ImGuiKey_Tab] != SDL_SCANCODE_TAB) MapImGuiKeys(io);
  S().SDL_PumpEvents();
  // Starts from the buttons still held, before the new events. A click that begins and ends in
  // this batch leaves MouseDown true for this frame, and this line clears it in the next.
  for (int b = 0; b < 3; ++b) io.MouseDown[b] = impl_->mouse_down[b];
  while (!impl_->events.empty()) {
    const SDL_Event e = impl_->events.front();
    impl_->events.pop_front();
    impl_->Take(e, io);
  }
  int w = 0, h = 0, dw = 0, dh = 0;
  S().SDL_GetWindowSize(impl_->window, &w, &h);
  S().SDL_GL_GetDrawableSize(impl_->window, &dw, &dh);
  io.DisplaySize = ImVec2(float(w), float(h));
  // Pixels per window unit: 800 units drawn on 1600 pixels give 2. A window of size 0 keeps the
  // former scale instead of dividing by zero.
  if (w > 0 && h > 0) io.DisplayFramebufferScale = ImVec2(float(dw) / float(w), float(dh) / float(h));
  // ImGui needs a time step above zero, so a zero or negative one becomes a sixtieth of a second.
  io.DeltaTime = delta_seconds > 0 ? float(delta_seconds) : 1.0f / 60.0f;
}

std::vector<KeyChord> SideWindow::TakeKeyPresses() { return std::exchange(impl_->presses, {}); }

bool SideWindow::TakeCloseRequest() { return std::exchange(impl_->close_requested, false); }

bool SideWindow::BeginDrawing(int& width, int& height) {
  if (!impl_->owner->MakeContextCurrentOn(impl_->window)) return false;
  S().SDL_GL_GetDrawableSize(impl_->window, &width, &height);
  return true;
}

void SideWindow::EndDrawing(bool present) {
  // The swap comes before the context goes back, since SDL swaps a window whose context is
  // current.
  if (present) S().SDL_GL_SwapWindow(impl_->window);
  impl_->owner->MakeContextCurrent();
}

}  // namespace ludora
