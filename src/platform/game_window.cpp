/*
 * Wraps one SDL window and its GL context behind a class whose header needs no SDL types. Create
 * starts video, sets the context attributes, makes the hidden window and then the context, and
 * hands all of it to a GameWindow through Impl. The remaining methods forward to SDL using those
 * handles, so they rely on Create having succeeded. Calls go through the table of functions that
 * Sdl() returns, which StartVideo checks before S() is first used. Display queries look at display
 * 0 and pass SDL's modes through FromSdl so they can be compared.
 */
#include "platform/game_window.h"

#include "platform/sdl_library.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif

namespace ludora {
namespace {
// SDL once video runs (StartVideo checked that it loads).
const SdlLibrary& S() { return *Sdl(); }
}  // namespace

// Owns the SDL resources. A null handle or false flag means that stage was not reached, so the
// destructor can also clean up after a Create that failed halfway.
struct GameWindow::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  SDL_Cursor* cursor = nullptr;
  bool video_started = false;

  // Teardown runs against the order of creation: the context goes before the window it was made
  // for, and the video subsystem last, since the other calls still need it.
  ~Impl() {
    if (cursor) S().SDL_FreeCursor(cursor);
    if (context) S().SDL_GL_DeleteContext(context);
    if (window) S().SDL_DestroyWindow(window);
    if (video_started) S().SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

namespace {

bool StartVideo(bool headless, std::string* error) {
  if (Sdl() == nullptr) {
    if (error) *error = "Cannot load the SDL library.";
    return false;
  }
  // SDL picks its video driver during initialisation, so the hint has to come first.
  if (headless) S().SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (S().SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  if (error) *error = S().SDL_GetError();
  return false;
}

// SDL applies these attributes when the window and context are created; setting them afterwards
// would not change an existing context.
void AskForCoreContext() {
  S().SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  S().SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  S().SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  S().SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  S().SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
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
    // Identifiers without a case of their own, among them 0 and -2, get the arrow.
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

#if defined(__SANITIZE_ADDRESS__)
// The leak checker names the library each reported allocation came from, and
// its suppressions match those names. The GL driver keeps a few allocations
// for the life of the process and is unloaded at exit, after which they read
// as coming from an unknown library that no suppression can match. Sanitizer
// builds therefore keep every library loaded so far until the process ends.
void KeepLoadedLibrariesForLeakReports() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
          static_cast<std::vector<std::string>*>(data)->emplace_back(info->dlpi_name);
        // Zero tells dl_iterate_phdr to go on to the next library; another value would end the
        // walk early.
        return 0;
      },
      &names);
  // RTLD_NOLOAD only finds libraries that are already loaded, and RTLD_NODELETE pins them. The
  // handles are not needed afterwards, as the pin lasts without them.
  for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#else
void KeepLoadedLibrariesForLeakReports() {}
#endif

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Create(bool headless, int width, int height, std::string* error) {
  auto impl = std::make_unique<Impl>();
  if (!StartVideo(headless, error)) return nullptr;
  // Set only after StartVideo succeeded, so that SDL_QuitSubSystem is called just when there is a
  // matching initialisation to undo.
  impl->video_started = true;
  AskForCoreContext();
  impl->window = S().SDL_CreateWindow("Ludora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE |
                                      SDL_WINDOW_ALLOW_HIGHDPI);
  // Skipped without a window, which leaves SDL's error text describing the window failure.
  if (impl->window) impl->context = S().SDL_GL_CreateContext(impl->window);
  if (!impl->window || !impl->context) {
    // The text is copied before the return destroys impl, whose cleanup calls SDL again.
    if (error) *error = S().SDL_GetError();
    return nullptr;
  }
  S().SDL_GL_MakeCurrent(impl->window, impl->context);
  // Creating the context is what brings in the GL driver, so the libraries are pinned after it.
  KeepLoadedLibrariesForLeakReports();
  return std::unique_ptr<GameWindow>(new GameWindow(std::move(impl)));
}

GameWindow::GameWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
GameWindow::~GameWindow() = default;

void GameWindow::SetVisible(bool visible) {
  if (visible) {
    S().SDL_ShowWindow(impl_->window);
  } else {
    S().SDL_HideWindow(impl_->window);
  }
}

bool GameWindow::Visible() const { return (S().SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_SHOWN) != 0; }

void GameWindow::SetCaption(const std::string& utf8) { S().SDL_SetWindowTitle(impl_->window, utf8.c_str()); }

void GameWindow::SetFullScreen(bool full) {
  S().SDL_SetWindowFullscreen(impl_->window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void GameWindow::SetBordered(bool bordered) { S().SDL_SetWindowBordered(impl_->window, bordered ? SDL_TRUE : SDL_FALSE); }

void GameWindow::SetResizable(bool resizable) {
  S().SDL_SetWindowResizable(impl_->window, resizable ? SDL_TRUE : SDL_FALSE);
}

void GameWindow::SetStayOnTop(bool on_top) {
  S().SDL_SetWindowAlwaysOnTop(impl_->window, on_top ? SDL_TRUE : SDL_FALSE);
}

void GameWindow::SetClientRect(const WindowRect& rect) {
  // Sizes are raised to at least 1, as SDL refuses zero and negative ones: a 0 by 200 request
  // becomes 1 by 200.
  S().SDL_SetWindowSize(impl_->window, rect.width < 1 ? 1 : rect.width, rect.height < 1 ? 1 : rect.height);
  S().SDL_SetWindowPosition(impl_->window, rect.x, rect.y);
}

WindowRect GameWindow::ClientRect() const {
  WindowRect r;
  S().SDL_GetWindowPosition(impl_->window, &r.x, &r.y);
  S().SDL_GetWindowSize(impl_->window, &r.width, &r.height);
  return r;
}

void GameWindow::DrawableSize(int& width, int& height) const {
  S().SDL_GL_GetDrawableSize(impl_->window, &width, &height);
}

void GameWindow::SetCursor(int cursor) {
  // Hiding leaves the current cursor object in place; the next call with another identifier shows
  // the pointer again and replaces it.
  if (cursor == -1) {
    S().SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  S().SDL_ShowCursor(SDL_ENABLE);
  if (impl_->cursor) S().SDL_FreeCursor(impl_->cursor);
  // The result overwrites the freed pointer even when it is null, so neither the next call nor the
  // destructor frees the old cursor twice.
  impl_->cursor = S().SDL_CreateSystemCursor(SystemCursorFor(cursor));
  if (impl_->cursor) S().SDL_SetCursor(impl_->cursor);
}

bool GameWindow::SetSwapInterval(bool vertical_sync) { return S().SDL_GL_SetSwapInterval(vertical_sync ? 1 : 0) == 0; }

bool GameWindow::MakeContextCurrentOn(void* sdl_window) const {
  return S().SDL_GL_MakeCurrent(static_cast<SDL_Window*>(sdl_window), impl_->context) == 0;
}

void GameWindow::MakeContextCurrent() const { S().SDL_GL_MakeCurrent(impl_->window, impl_->context); }

void GameWindow::Swap() { S().SDL_GL_SwapWindow(impl_->window); }

namespace {
DisplayMode FromSdl(const SDL_DisplayMode& m) {
  DisplayMode mode;
  mode.width = m.w;
  mode.height = m.h;
  mode.depth = static_cast<int>(SDL_BITSPERPIXEL(m.format));
  // Formats with 24 colour bits count as 32, the usual size of such a pixel in memory. Depths
  // below 16 are also reported as 32, while 16 stays 16.
  if (mode.depth == 24) mode.depth = 32;
  if (mode.depth < 16) mode.depth = 32;
  // SDL gives a refresh rate of 0 when it is unspecified; 60 takes its place.
  mode.frequency = m.refresh_rate > 0 ? m.refresh_rate : 60;
  return mode;
}
}  // namespace

DisplayMode GameWindow::Desktop() const {
  SDL_DisplayMode m{};
  if (S().SDL_GetDesktopDisplayMode(0, &m) != 0) return DisplayMode{640, 480, 32, 60};
  return FromSdl(m);
}

DisplayMode GameWindow::Current() const {
  SDL_DisplayMode m{};
  // Falls back in two stages: the desktop mode, then Desktop's own fixed 640 by 480.
  if (S().SDL_GetCurrentDisplayMode(0, &m) != 0) return Desktop();
  return FromSdl(m);
}

bool GameWindow::OffersMode(const DisplayMode& wanted) const {
  const int count = S().SDL_GetNumDisplayModes(0);
  // SDL reports failure as a negative count, in which case the loop does not run and the answer is
  // false.
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode m{};
    if (S().SDL_GetDisplayMode(0, i, &m) != 0) continue;
    // Comparing after FromSdl means a request for depth 32 also matches a mode SDL lists with 24
    // bits, in line with what Desktop and Current report.
    const DisplayMode mode = FromSdl(m);
    if ((wanted.width < 1 || wanted.width == mode.width) && (wanted.height < 1 || wanted.height == mode.height) &&
        (wanted.depth < 1 || wanted.depth == mode.depth) &&
        (wanted.frequency < 1 || wanted.frequency == mode.frequency)) {
      return true;
    }
  }
  return false;
}

void GameWindow::MouseGlobal(int& x, int& y) const { S().SDL_GetGlobalMouseState(&x, &y); }

void GameWindow::WarpMouseGlobal(int x, int y) { S().SDL_WarpMouseGlobal(x, y); }

}  // namespace ludora
