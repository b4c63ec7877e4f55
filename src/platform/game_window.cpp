#include "platform/game_window.h"

#include <SDL.h>

namespace ludora {

struct GameWindow::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  SDL_Cursor* cursor = nullptr;
  bool video_started = false;

  ~Impl() {
    if (cursor) SDL_FreeCursor(cursor);
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (video_started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

namespace {

bool StartVideo(bool headless, std::string* error) {
  if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  if (error) *error = SDL_GetError();
  return false;
}

void AskForCoreContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

// The system cursors standing in for the `cr_` identifiers.
SDL_SystemCursor SystemCursorFor(int cursor) {
  switch (cursor) {
    case -3: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case -4: return SDL_SYSTEM_CURSOR_IBEAM;
    case -6: return SDL_SYSTEM_CURSOR_SIZENESW;
    case -7: case -15: return SDL_SYSTEM_CURSOR_SIZENS;
    case -8: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case -9: case -14: return SDL_SYSTEM_CURSOR_SIZEWE;
    case -11: case -17: return SDL_SYSTEM_CURSOR_WAIT;
    case -13: case -18: return SDL_SYSTEM_CURSOR_NO;
    case -19: return SDL_SYSTEM_CURSOR_WAITARROW;
    case -21: return SDL_SYSTEM_CURSOR_HAND;
    case -22: return SDL_SYSTEM_CURSOR_SIZEALL;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Create(bool headless, int width, int height, std::string* error) {
  auto impl = std::make_unique<Impl>();
  if (!StartVideo(headless, error)) return nullptr;
  impl->video_started = true;
  AskForCoreContext();
  impl->window = SDL_CreateWindow("Ludora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE |
                                      SDL_WINDOW_ALLOW_HIGHDPI);
  if (impl->window) impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->window || !impl->context) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(impl->window, impl->context);
  return std::unique_ptr<GameWindow>(new GameWindow(std::move(impl)));
}

GameWindow::GameWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GameWindow::~GameWindow() = default;

void GameWindow::SetVisible(bool visible) {
  if (visible) {
    SDL_ShowWindow(impl_->window);
  } else {
    SDL_HideWindow(impl_->window);
  }
}

bool GameWindow::Visible() const { return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_SHOWN) != 0; }

void GameWindow::SetCaption(const std::string& utf8) { SDL_SetWindowTitle(impl_->window, utf8.c_str()); }

void GameWindow::SetFullScreen(bool full) {
  SDL_SetWindowFullscreen(impl_->window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void GameWindow::SetBordered(bool bordered) { SDL_SetWindowBordered(impl_->window, bordered ? SDL_TRUE : SDL_FALSE); }

void GameWindow::SetResizable(bool resizable) {
  SDL_SetWindowResizable(impl_->window, resizable ? SDL_TRUE : SDL_FALSE);
}

void GameWindow::SetStayOnTop(bool on_top) {
  SDL_SetWindowAlwaysOnTop(impl_->window, on_top ? SDL_TRUE : SDL_FALSE);
}

void GameWindow::SetClientRect(const WindowRect& rect) {
  SDL_SetWindowSize(impl_->window, rect.width < 1 ? 1 : rect.width, rect.height < 1 ? 1 : rect.height);
  SDL_SetWindowPosition(impl_->window, rect.x, rect.y);
}

WindowRect GameWindow::ClientRect() const {
  WindowRect r;
  SDL_GetWindowPosition(impl_->window, &r.x, &r.y);
  SDL_GetWindowSize(impl_->window, &r.width, &r.height);
  return r;
}

void GameWindow::DrawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(impl_->window, &width, &height);
}

void GameWindow::SetCursor(int cursor) {
  if (cursor == -1) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  SDL_ShowCursor(SDL_ENABLE);
  if (impl_->cursor) SDL_FreeCursor(impl_->cursor);
  impl_->cursor = SDL_CreateSystemCursor(SystemCursorFor(cursor));
  if (impl_->cursor) SDL_SetCursor(impl_->cursor);
}

void GameWindow::SetSwapInterval(bool vertical_sync) { SDL_GL_SetSwapInterval(vertical_sync ? 1 : 0); }

void GameWindow::Swap() { SDL_GL_SwapWindow(impl_->window); }

namespace {
DisplayMode FromSdl(const SDL_DisplayMode& m) {
  DisplayMode mode;
  mode.width = m.w;
  mode.height = m.h;
  mode.depth = static_cast<int>(SDL_BITSPERPIXEL(m.format));
  if (mode.depth == 24) mode.depth = 32;
  if (mode.depth < 16) mode.depth = 32;
  mode.frequency = m.refresh_rate > 0 ? m.refresh_rate : 60;
  return mode;
}
}  // namespace

DisplayMode GameWindow::Desktop() const {
  SDL_DisplayMode m{};
  if (SDL_GetDesktopDisplayMode(0, &m) != 0) return DisplayMode{640, 480, 32, 60};
  return FromSdl(m);
}

DisplayMode GameWindow::Current() const {
  SDL_DisplayMode m{};
  if (SDL_GetCurrentDisplayMode(0, &m) != 0) return Desktop();
  return FromSdl(m);
}

bool GameWindow::OffersMode(const DisplayMode& wanted) const {
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode m{};
    if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
    const DisplayMode mode = FromSdl(m);
    if ((wanted.width < 1 || wanted.width == mode.width) && (wanted.height < 1 || wanted.height == mode.height) &&
        (wanted.depth < 1 || wanted.depth == mode.depth) &&
        (wanted.frequency < 1 || wanted.frequency == mode.frequency)) {
      return true;
    }
  }
  return false;
}

void GameWindow::MouseGlobal(int& x, int& y) const { SDL_GetGlobalMouseState(&x, &y); }

void GameWindow::WarpMouseGlobal(int x, int y) { SDL_WarpMouseGlobal(x, y); }

}  // namespace ludora
