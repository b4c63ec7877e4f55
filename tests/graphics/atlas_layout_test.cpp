// Page layout of packed images: boxes with their borders never overlap,
// stay inside their pages, and pages are powers of two no larger than asked.
#include <gtest/gtest.h>

#include <random>

#include "graphics/atlas_layout.h"

namespace ludora {
namespace {

// A bordered image on its page. The x1 and y1 edges are exclusive.
struct Box {
  int page, x0, y0, x1, y1;
};

// Boxes that only touch do not overlap: with x ranges 0 to 10 and 10 to 20, the test 10 < 10
// fails.
bool Overlap(const Box& a, const Box& b) {
  return a.page == b.page && a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Clearing the lowest set bit leaves zero only for a power of two: 64 & 63 is 0, but 96 & 95 is
// 64.
bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

TEST(AtlasLayout, BorderedBoxesStayApartAndInsideTheirPages) {
  // A fixed seed gives the same images on every run.
  std::mt19937 random(7);
  for (int max_page : {256, 2048}) {
    std::vector<AtlasImage> images;
    for (int i = 0; i < 400; ++i) {
      // The largest side that still packs once a border is added at both ends.
      const int limit = max_page / 4 - 2 * kAtlasBorder;
      images.push_back({1 + int(random() % uint32_t(limit / 3)), 1 + int(random() % uint32_t(limit))});
    }
    images.push_back({max_page / 4 - 2, max_page / 4 - 2});  // the largest that packs
    const AtlasLayout layout = LayOutAtlas(images, max_page);
    ASSERT_EQ(layout.places.size(), images.size());
    for (const AtlasPageSize& page : layout.pages) {
      EXPECT_TRUE(PowerOfTwo(page.width) && PowerOfTwo(page.height)) << page.width << "x" << page.height;
      EXPECT_LE(page.width, max_page);
      EXPECT_LE(page.height, max_page);
    }
    std::vector<Box> boxes;
    for (size_t i = 0; i < images.size(); ++i) {
      const AtlasPlace& p = layout.places[i];
      ASSERT_LT(size_t(p.page), layout.pages.size());
      // Grown by the border on all sides, so the checks below also keep neighbouring borders
      // apart.
      const Box b{p.page, p.x - kAtlasBorder, p.y - kAtlasBorder, p.x + images[i].width + kAtlasBorder,
                  p.y + images[i].height + kAtlasBorder};
      EXPECT_GE(b.x0, 0);
      EXPECT_GE(b.y0, 0);
      EXPECT_LE(b.x1, layout.pages[size_t(p.page)].width);
      EXPECT_LE(b.y1, layout.pages[size_t(p.page)].height);
      for (const Box& other : boxes) ASSERT_FALSE(Overlap(b, other)) << i;
      boxes.push_back(b);
    }
    // Makes sure the images really spilled over, so that more than one page was tested.
    EXPECT_GT(layout.pages.size(), 1u);
  }
}

TEST(AtlasLayout, AFewSmallImagesGetOneSmallPage) {
  // With borders each image takes 18 x 18, so three rows of three need 54 x 54, which fits a 64 x
  // 64 page.
  const std::vector<AtlasImage> images(9, AtlasImage{16, 16});
  const AtlasLayout layout = LayOutAtlas(images, 2048);
  ASSERT_EQ(layout.pages.size(), 1u);
  EXPECT_EQ(layout.pages[0].width, 64);
  EXPECT_EQ(layout.pages[0].height, 64);
}

TEST(AtlasLayout, OnlyImagesUpToAQuarterOfAPageWithTheirBorderArePacked) {
  // A quarter of 2048 is 512: 510 plus two border texels just fits, while 511 makes 513. An image
  // without width is refused too.
  EXPECT_TRUE(FitsAtlas(510, 1, 2048));
  EXPECT_FALSE(FitsAtlas(511, 1, 2048));
  EXPECT_FALSE(FitsAtlas(1, 511, 2048));
  EXPECT_FALSE(FitsAtlas(0, 5, 2048));
}

}  // namespace
}  // namespace ludora
