#include "graphics/atlas_layout.h"

#include <algorithm>
#include <numeric>

namespace ludora {
namespace {

constexpr int kSmallestPage = 64;

int PowerOfTwoCover(int n) {
  int p = 1;
  while (p < n) p <<= 1;
  return p;
}

struct Shelves {
  int size;
  int x = 0, y = 0, height = 0;
  int used_w = 0, used_h = 0;

  // The top-left of a bordered box, or false when the page is full.
  bool Place(int w, int h, int& px, int& py) {
    if (x + w > size) {
      y += height;
      x = 0;
      height = 0;
    }
    if (y + h > size) return false;
    px = x;
    py = y;
    x += w;
    height = std::max(height, h);
    used_w = std::max(used_w, x);
    used_h = std::max(used_h, y + height);
    return true;
  }
};

// Packs in the given order onto pages of `size`; with `single`, gives up
// (false) as soon as a second page would be needed.
bool Pack(std::span<const AtlasImage> images, const std::vector<size_t>& order, int size, bool single,
          AtlasLayout& out) {
  out.places.assign(images.size(), {});
  out.pages.clear();
  Shelves shelves{size};
  for (size_t i : order) {
    const int w = images[i].width + 2 * kAtlasBorder, h = images[i].height + 2 * kAtlasBorder;
    int x = 0, y = 0;
    if (!shelves.Place(w, h, x, y)) {
      if (single) return false;
      out.pages.push_back({PowerOfTwoCover(shelves.used_w), PowerOfTwoCover(shelves.used_h)});
      shelves = Shelves{size};
      shelves.Place(w, h, x, y);
    }
    out.places[i] = {int(out.pages.size()), x + kAtlasBorder, y + kAtlasBorder};
  }
  if (shelves.used_w > 0) out.pages.push_back({PowerOfTwoCover(shelves.used_w), PowerOfTwoCover(shelves.used_h)});
  return true;
}

}  // namespace

// Large images gain little from sharing (they are few and each covers
// much of the screen) and would leave pages half empty.
bool FitsAtlas(int width, int height, int max_page) {
  const int limit = max_page / 4;
  return width >= 1 && height >= 1 && width + 2 * kAtlasBorder <= limit && height + 2 * kAtlasBorder <= limit;
}

AtlasLayout LayOutAtlas(std::span<const AtlasImage> images, int max_page) {
  std::vector<size_t> order(images.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return images[a].height > images[b].height; });
  AtlasLayout layout;
  for (int size = kSmallestPage; size < max_page; size <<= 1) {
    if (Pack(images, order, size, true, layout)) return layout;
  }
  Pack(images, order, max_page, false, layout);
  return layout;
}

}  // namespace ludora
