/*
 * Opens a centred window without border and copies pictures into it in memory. Open tries a shaped
 * window if asked and falls back to a plain one; Show reads from `shaped` which of the two it got
 * and sets the outline before it draws.
 */
#include "platform/picture_window.h"

#include "platform/sdl_library.h"

namespace ludora {

struct PictureWindow::Impl {
  const SdlLibrary& sdl;
  SDL_Window* window = nullptr;
  bool shaped = false;

  // The window goes before the video subsystem it belongs to.
  ~Impl() {
    if (window != nullptr) sdl.SDL_DestroyWindow(window);
    sdl.SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

std::unique_ptr<PictureWindow> PictureWindow::Open(int width, int height, double opacity, bool shaped) {
  const SdlLibrary* sdl = Sdl();
  if (sdl == nullptr || width <= 0 || height <= 0 || sdl->SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  // The picture is copied by the processor: no renderer (and no GL library
  // loaded and unloaded again) for a window that lives a few seconds.
  sdl->SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  auto impl = std::make_unique<Impl>(Impl{*sdl});
  const Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN;
  if (shaped) {
    impl->window = sdl->SDL_CreateShapedWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                               static_cast<unsigned>(width), static_cast<unsigned>(height), flags);
    impl->shaped = impl->window != nullptr;
  }
  if (impl->window == nullptr)
    impl->window = sdl->SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (impl->window == nullptr) return nullptr;
  // Values below 0 count as 0; from 1 up the window stays opaque without a call.
  if (opacity < 1) sdl->SDL_SetWindowOpacity(impl->window, static_cast<float>(opacity < 0 ? 0 : opacity));
  return std::unique_ptr<PictureWindow>(new PictureWindow(std::move(impl)));
}

PictureWindow::PictureWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here because unique_ptr needs the complete Impl to delete it.
PictureWindow::~PictureWindow() = default;

// The surface borrows the picture's pixels rather than copying them, so it is freed before Show
// returns and `picture` only has to live through the call.
void PictureWindow::Show(const TBitmap32& picture) {
  const SdlLibrary& sdl = impl_->sdl;
  if (picture.Empty()) return;
  // TBitmap32 keeps blue, green, red, alpha in that order of bytes.
  SDL_Surface* source = sdl.SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(picture.pixels.data()), picture.width, picture.height, 32, picture.width * 4,
      SDL_PIXELFORMAT_BGRA32);
  if (source == nullptr) return;
  if (impl_->shaped) {
    SDL_WindowShapeMode mode{};
    mode.mode = ShapeModeBinarizeAlpha;
    // Alpha 1 and up belongs to the window; only alpha 0 is cut out.
    mode.parameters.binarizationCutoff = 1;
    sdl.SDL_SetWindowShape(impl_->window, source, &mode);
  }
  if (SDL_Surface* screen = sdl.SDL_GetWindowSurface(impl_->window)) {
    sdl.SDL_UpperBlit(source, nullptr, screen, nullptr);
    sdl.SDL_UpdateWindowSurface(impl_->window);
  }
  sdl.SDL_FreeSurface(source);
  sdl.SDL_PumpEvents();
}

}  // namespace ludora
