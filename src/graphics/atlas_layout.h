// Where images packed into shared texture pages go: shelves of images,
// tallest first, each image inside a border of its own edge texels so that
// filtering at its edges never reaches a neighbour. Pure arithmetic; the
// device uploads.
#pragma once

#include <span>
#include <vector>

namespace ludora {

inline constexpr int kAtlasBorder = 1;

struct AtlasImage {
  int width = 0, height = 0;  // without the border
};

struct AtlasPlace {
  int page = 0;
  int x = 0, y = 0;  // the image's top-left texel in its page, inside the border
};

struct AtlasPageSize {
  int width = 0, height = 0;  // powers of two
};

struct AtlasLayout {
  std::vector<AtlasPlace> places;  // one per image, in the order given
  std::vector<AtlasPageSize> pages;
};

// Whether an image with its border is small enough for packing (a
// quarter of the largest page a side): the rest get textures of their own.
bool FitsAtlas(int width, int height, int max_page);
// Packs every image (each must fit) onto as few pages as it can, the
// smallest square page that holds them all when one suffices; pages shrink
// to the powers of two their shelves reach.
AtlasLayout LayOutAtlas(std::span<const AtlasImage> images, int max_page);

}  // namespace ludora
