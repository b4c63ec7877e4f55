// The game window and its OpenGL context, on SDL. Headless it is the same
// window on SDL's offscreen video driver (Mesa draws into memory), so a real
// GL context exists without a display. Everything else about the window
// (region, scaling, the step clock) lives in the graphics layer; this class
// only passes requests to the window system.
#pragma once

#include <memory>
#include <string>

namespace ludora {

struct WindowRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const WindowRect&) const = default;
};

struct DisplayMode {
  int width = 0, height = 0, depth = 32, frequency = 60;
};

class GameWindow {
 public:
  // A hidden window of the client size with a current OpenGL 3.3 core
  // context; null with the reason in `error` when either cannot be made.
  static std::unique_ptr<GameWindow> Create(bool headless, int width, int height, std::string* error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  void SetVisible(bool visible);
  bool Visible() const;
  void SetCaption(const std::string& utf8);
  // Full screen uses the desktop's mode; the client rectangle is kept for
  // the way back.
  void SetFullScreen(bool full);
  void SetBordered(bool bordered);
  void SetResizable(bool resizable);
  void SetStayOnTop(bool on_top);
  void SetClientRect(const WindowRect& rect);
  WindowRect ClientRect() const;
  // The size of the GL drawable (pixels), which may differ from the client
  // size on high-density screens.
  void DrawableSize(int& width, int& height) const;
  // The `cr_` cursor identifiers (0 default, -1 none, -2 arrow, ...).
  void SetCursor(int cursor);
  // False when the window system cannot wait for the display refresh.
  bool SetSwapInterval(bool vertical_sync);
  void Swap();
  // Another window of the process (its SDL handle) drawn with this window's
  // GL context: its drawing goes there until the context is made current
  // on this window again.
  bool MakeContextCurrentOn(void* sdl_window) const;
  void MakeContextCurrent() const;

  // The screen.
  DisplayMode Desktop() const;
  DisplayMode Current() const;
  // Whether the display offers the mode; a field below 1 matches any.
  bool OffersMode(const DisplayMode& wanted) const;
  void MouseGlobal(int& x, int& y) const;
  void WarpMouseGlobal(int x, int y);

 private:
  struct Impl;
  explicit GameWindow(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace ludora
