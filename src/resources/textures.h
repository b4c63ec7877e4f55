// Where the resources get their textures. The render device implements this
// interface; until it is bound (and in tests, tools and headless runs) a
// null device hands out increasing ids and keeps nothing, so every resource
// operation runs without graphics.
#pragma once

#include <cstdint>

#include "base/bitmap32.h"

namespace ludora {

inline constexpr int kNoTexture = -1;

class TextureDevice {
 public:
  virtual ~TextureDevice() = default;
  // A texture of the image; kNoTexture when the device cannot make one.
  virtual int CreateTexture(const TBitmap32& image) = 0;
  // An alpha-only texture of a coverage sheet (width × height bytes).
  virtual int CreateAlphaTexture(int32_t width, int32_t height, const uint8_t* coverage) = 0;
  // Frees a texture made here; kNoTexture is ignored.
  virtual void FreeTexture(int texture) = 0;
  // While packing, images and sheets may share texture pages with the
  // others made meanwhile, laid out when packing ends; their pixels must
  // stay untouched until then. Games never see the difference.
  virtual void BeginPacking() {}
  virtual void EndPacking() {}
};

// Ids only: 0, 1, 2, ... in order of creation.
class NullTextureDevice final : public TextureDevice {
 public:
  int CreateTexture(const TBitmap32&) override { return next_++; }
  int CreateAlphaTexture(int32_t, int32_t, const uint8_t*) override { return next_++; }
  void FreeTexture(int) override {}

 private:
  int next_ = 0;
};

}  // namespace ludora
