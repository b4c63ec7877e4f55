#include "gamefile/mask.h"

#include <algorithm>
#include <cmath>

namespace ludora {

namespace {

enum Shape { kPrecise = 0, kRectangle = 1, kEllipse = 2, kDiamond = 3 };
enum BoxMode { kAutomaticBox = 0, kWholeImage = 1, kManualBox = 2 };

// An image with a zero side, or with fewer pixels than its size claims,
// has nothing to test.
bool HasPixels(const TBitmap32& image) {
  // Dividing the byte count by 4 gives whole pixels: a 10 × 10 image with 399 bytes has 99 and is
  // refused, so Alpha is not asked for an absent pixel.
  return !image.Empty() &&
         image.pixels.size() / 4 >= size_t(image.width) * size_t(image.height);
}

uint8_t Alpha(const TBitmap32& image, int32_t x, int32_t y) { return image.Pixel(x, y)[3]; }

uint8_t& Bit(TMask& mask, int32_t x, int32_t y) {
  // Bits lie column by column: in a mask 3 high, (2, 1) is at 2 * 3 + 1 = 7. Nothing here checks
  // the range, so callers clip first.
  return mask.bits[size_t(x) * size_t(mask.height) + size_t(y)];
}

Rect Union(const Rect& a, const Rect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

Rect ClipTo(const Rect& r, int32_t width, int32_t height) {
  // A box wholly outside comes out with left > right or top > bottom, which the fill loops skip:
  // columns 12 to 20 of a 10-wide image become 12 to 9.
  return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width - 1),
          std::min(r.bottom, height - 1)};
}

Rect BoxFor(const TBitmap32& image, const MaskOptions& o) {
  switch (o.box_mode) {
    case kWholeImage: return {0, 0, image.width - 1, image.height - 1};
    case kManualBox: return ClipTo(o.manual, image.width, image.height);
    default: return AutomaticBox(image, o.tolerance);
  }
}

// Sets the bits of the ellipse or diamond inscribed in `box` (already
// inside the mask); bits of the box outside the shape are cleared.
void FillShape(TMask& mask, const Rect& box, int shape) {
  // The extra 0.5 takes the radius to the outer edge of the border pixels. A 4 × 4 box from 0 to 3
  // has centre 1.5 and radius 2; pixel (1, 0) gives dx -0.25 and dy -0.75, so the ellipse sum
  // 0.625 is inside and the diamond sum 1 is not.
  double cx = (box.left + box.right) / 2.0, rx = cx - box.left + 0.5;
  double cy = (box.top + box.bottom) / 2.0, ry = cy - box.top + 0.5;
  for (int32_t x = box.left; x <= box.right; ++x) {
    for (int32_t y = box.top; y <= box.bottom; ++y) {
      bool inside = false;
      if (rx > 0 && ry > 0) {
        double dx = (x - cx) / rx, dy = (y - cy) / ry;
        inside = shape == kEllipse ? dx * dx + dy * dy < 1 : std::fabs(dx) + std::fabs(dy) < 1;
      }
      Bit(mask, x, y) = inside ? 1 : 0;
    }
  }
}

bool IsPrecise(int shape) { return shape != kRectangle && shape != kEllipse && shape != kDiamond; }

void FillRectangle(TMask& mask, const Rect& box) {
  for (int32_t x = box.left; x <= box.right; ++x)
    for (int32_t y = box.top; y <= box.bottom; ++y) Bit(mask, x, y) = 1;
}

// Row by row, so the image (four bytes a pixel) is read in order.
void FillPrecise(TMask& mask, const Rect& box, const TBitmap32& image, int tolerance) {
  for (int32_t y = box.top; y <= box.bottom; ++y)
    for (int32_t x = box.left; x <= box.right; ++x)
      Bit(mask, x, y) = Alpha(image, x, y) > tolerance ? 1 : 0;
}

// Sets the bits of the pixels in `box` (inside the image) that are solid,
// leaving the others as they are; only the part inside the mask counts.
void AddPrecise(TMask& mask, const Rect& box, const TBitmap32& image, int tolerance) {
  const int32_t right = std::min(box.right, mask.width - 1), bottom = std::min(box.bottom, mask.height - 1);
  for (int32_t y = box.top; y <= bottom; ++y)
    for (int32_t x = box.left; x <= right; ++x)
      if (Alpha(image, x, y) > tolerance) Bit(mask, x, y) = 1;
}

}  // namespace

Rect EmptyBox(int32_t width, int32_t height) {
  // (w - 1, h - 1, 0, 0) is empty for every image but one of 1 × 1, whose
  // start box would be its one pixel; that one starts from a box as empty
  // as the others, so a transparent pixel is never taken for a solid one.
  if (width == 1 && height == 1) return {0, 0, -1, -1};
  return {width - 1, height - 1, 0, 0};
}

Rect AutomaticBox(const TBitmap32& image, int tolerance) {
  Rect box = EmptyBox(image.width, image.height);
  if (!HasPixels(image)) return box;
  // Only the first and last solid pixel of each row can widen the box.
  for (int32_t y = 0; y < image.height; ++y) {
    int32_t first = 0;
    while (first < image.width && Alpha(image, first, y) <= tolerance) ++first;
    if (first == image.width) continue;
    int32_t last = image.width - 1;
    while (Alpha(image, last, y) <= tolerance) --last;
    box.left = std::min(box.left, first);
    box.right = std::max(box.right, last);
    box.top = std::min(box.top, y);
    box.bottom = std::max(box.bottom, y);
  }
  return box;
}

TMask MaskFromImage(const TBitmap32& image, const MaskOptions& options) {
  TMask mask;
  if (!HasPixels(image)) return mask;
  mask.width = image.width;
  mask.height = image.height;
  mask.box = BoxFor(image, options);
  mask.bits.assign(size_t(mask.width) * size_t(mask.height), 0);
  // The automatic box lies inside the image already; the others are clipped.
  Rect area = ClipTo(mask.box, mask.width, mask.height);
  switch (options.shape) {
    case kRectangle: FillRectangle(mask, area); break;
    case kEllipse:
    case kDiamond: FillShape(mask, area, options.shape); break;
    default: FillPrecise(mask, area, image, options.tolerance); break;
  }
  return mask;
}

void MergeMask(TMask& mask, const TBitmap32& image, const MaskOptions& options) {
  size_t cells = size_t(std::max(mask.width, 0)) * size_t(std::max(mask.height, 0));
  if (mask.bits.size() < cells) mask.bits.resize(cells, 0);
  if (IsPrecise(options.shape) && HasPixels(image)) {
    // The image's own mask would be its solid pixels inside its box: set
    // those straight away instead of building that mask first.
    const Rect box = BoxFor(image, options);
    mask.box = Union(mask.box, box);
    AddPrecise(mask, ClipTo(box, image.width, image.height), image, options.tolerance);
    return;
  }
  TMask other = MaskFromImage(image, options);
  mask.box = Union(mask.box, other.box);
  Rect area = ClipTo(mask.box, mask.width, mask.height);
  switch (options.shape) {
    case kRectangle: FillRectangle(mask, area); break;
    case kEllipse:
    case kDiamond: FillShape(mask, area, options.shape); break;
    default: {
      int32_t w = std::min(mask.width, other.width), h = std::min(mask.height, other.height);
      for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < h; ++y)
          if (other.Solid(x, y)) Bit(mask, x, y) = 1;
      break;
    }
  }
}

void CreateSpriteMasks(CSprite& sprite, bool separate, const MaskOptions& options) {
  sprite.masks.clear();
  sprite.separate_masks = separate;
  if (sprite.images.empty()) {
    sprite.box = Rect{};
    return;
  }
  if (separate) {
    for (const TBitmap32& image : sprite.images)
      sprite.masks.push_back(MaskFromImage(image, options));
  } else {
    TMask mask = MaskFromImage(sprite.images[0], options);
    for (size_t i = 1; i < sprite.images.size(); ++i) MergeMask(mask, sprite.images[i], options);
    sprite.masks.push_back(std::move(mask));
  }
  sprite.box = SpriteBoxFromMasks(sprite);
}

Rect SpriteBoxFromMasks(const CSprite& sprite) {
  if (sprite.images.empty()) return Rect{};
  if (!sprite.separate_masks) return sprite.masks.empty() ? Rect{} : sprite.masks[0].box;
  const TBitmap32& first = sprite.images[0];
  // Starts inverted, so the masks set the sides: (31, 31, 0, 0) united with (4, 4, 10, 10) and (6,
  // 2, 20, 8) gives (4, 2, 20, 10).
  Rect box = EmptyBox(first.width, first.height);
  for (const TMask& mask : sprite.masks) box = Union(box, mask.box);
  return box;
}

}  // namespace ludora
