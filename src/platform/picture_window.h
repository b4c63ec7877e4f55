// A window without border, centred on the screen, that shows a picture: the
// loading window while a game is read, before the game window exists.
#pragma once

#include <memory>

#include "base/bitmap32.h"

namespace ludora {

class PictureWindow {
 public:
  // Null when no window can be made (no display, no SDL). `opacity` is
  // 0..1; with `shaped`, pixels whose alpha is 0 show what lies behind
  // (where the window system can shape windows).
  static std::unique_ptr<PictureWindow> Open(int width, int height, double opacity, bool shaped);
  ~PictureWindow();
  PictureWindow(const PictureWindow&) = delete;
  PictureWindow& operator=(const PictureWindow&) = delete;

  // Draws the picture (of the window's size) and processes pending window
  // messages so that the window repaints.
  void Show(const TBitmap32& picture);

 private:
  struct Impl;
  explicit PictureWindow(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace ludora
