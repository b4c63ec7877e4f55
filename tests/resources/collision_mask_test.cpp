/*
 * Checks the collision queries that ask whether a sprite's mask, placed in the room, touches a
 * point, a rectangle, an ellipse, a line or another sprite. Small sprites are drawn as rows of
 * text in which '#' is a solid pixel, and At builds the placement that says where and how the mask
 * lies. The expected results come from mapping a room pixel back through position, rotation, scale
 * and origin to one mask pixel. For rectangles and lines the placement's box also limits which
 * room pixels count.
 */
#include "resources/collision_mask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "resources/resources_support.h"

namespace ludora {
namespace {

using test::Sprite;

// Wide enough to hold the room pixels that the point tests probe, up to x = 500, so the box cannot
// be the reason for a miss.
constexpr Rect kWide{-1000, -1000, 1000, 1000};

// Sets neither image_index nor any other field beyond these six; a test that needs another image
// assigns image_index afterwards.
MaskPlacement At(double x, double y, double xscale = 1, double yscale = 1, double angle = 0, Rect box = kWide) {
  MaskPlacement p;
  p.x = x;
  p.y = y;
  p.xscale = xscale;
  p.yscale = yscale;
  p.angle = angle;
  p.box = box;
  return p;
}

// Origin (1, 1): placed at (10, 20) its solid pixels are (9, 19), (10, 20),
// (11, 20) and (12, 21).
CSprite Blob() { return Sprite({{"#...", ".##.", "...#"}}, 1, 1); }

// A room pixel minus the rounded position, divided by the scale, rounded down and added to the
// origin, gives the mask pixel. At scale 2, room (8, 18) is (-2, -2) from the position, so -1 + 1
// = 0 on both axes: the solid corner. Room (10, 19) gives column 0 + 1 = 1 and row floor(-0.5) + 1
// = 0, which is clear. An infinite scale turns every finite distance into 0, so x = 500 still
// lands on the origin column.
TEST(CollidePoint, MapsRoomPixelsIntoTheMask) {
  const CSprite blob = Blob();
  struct Case {
    const char* name;
    MaskPlacement at;
    double px, py;
    bool solid;
  } cases[] = {
      {"solid pixel", At(10, 20), 9, 19, true},
      {"clear pixel", At(10, 20), 10, 19, false},
      {"last solid pixel", At(10, 20), 12, 21, true},
      {"right of the image", At(10, 20), 13, 21, false},
      {"fractional point is rounded down", At(10, 20), 10.7, 20.2, true},
      {"position rounds half to even (10.5 to 10)", At(10.5, 20), 9, 19, true},
      {"position rounds half to even (11.5 to 12)", At(11.5, 20), 11, 19, true},
      {"scaled by 2: a mask pixel covers 2 x 2", At(10, 20, 2, 2), 8, 18, true},
      {"scaled by 2, second room pixel", At(10, 20, 2, 2), 9, 19, true},
      {"scaled by 2, clear mask pixel", At(10, 20, 2, 2), 10, 19, false},
      {"scaled by 2, last mask pixel", At(10, 20, 2, 2), 12, 21, true},
      {"mirrored", At(10, 20, -1, 1), 11, 19, true},
      {"mirrored, original place is clear", At(10, 20, -1, 1), 9, 19, false},
      {"zero horizontal scale never collides", At(10, 20, 0, 1), 10, 20, false},
      {"zero vertical scale never collides", At(10, 20, 1, 0), 10, 20, false},
      {"huge position misses", At(1e300, 20), 10, 20, false},
      {"infinite scale stretches the origin pixel", At(10, 20, std::numeric_limits<double>::infinity(), 1), 500, 20,
       true},
      {"NaN position misses", At(std::nan(""), 20), 10, 20, false},
  };
  for (const Case& c : cases) EXPECT_EQ(CollidePoint(blob, c.at, c.px, c.py), c.solid) << c.name;
}

// Angles run counter-clockwise while room y grows downwards. At 90 degrees, (101, 98) is 2 up and
// 1 right of the origin, so it reads image column 2, row 1, which is solid; (101, 94) is 6 up and
// reads column 6, which is clear. The probes stay away from the edges that decide the result, so
// tiny errors in sine and cosine cannot flip it.
TEST(CollidePoint, RotationTurnsImageRightIntoRoomUp) {
  // Columns 0..3 solid, 4..7 clear; origin (0, 0) at (100, 100).
  const CSprite half = Sprite({{"####....", "####....", "####....", "####...."}});
  struct Case {
    const char* name;
    double angle, px, py;
    bool solid;
  } cases[] = {
      {"unrotated: right of the origin", 0, 102, 101, true},
      {"unrotated: above the origin is outside", 0, 101, 98, false},
      {"90 degrees: above the origin is image-right", 90, 101, 98, true},
      {"90 degrees: far above is the clear half", 90, 101, 94, false},
      {"90 degrees: left of the origin is outside", 90, 98, 98, false},
      {"180 degrees: left and above", 180, 98, 98, true},
      {"180 degrees: right and below is outside", 180, 102, 101, false},
      {"-90 degrees: below the origin", -90, 98, 102, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CollidePoint(half, At(100, 100, 1, 1, c.angle), c.px, c.py), c.solid) << c.name;
  // Rotation and scale together: 90 degrees at scale 2 doubles the reach.
  EXPECT_TRUE(CollidePoint(half, At(100, 100, 2, 2, 90), 103, 93));
  // At scale 2, 7 pixels up is image column 3.5, so the solid column 3 above; 11 pixels up is 5.5,
  // so the clear column 5 here.
  EXPECT_FALSE(CollidePoint(half, At(100, 100, 2, 2, 90), 103, 89));
}

// The probe (2, 0) is solid in image 2 alone. The index loses its fraction and wraps around the
// three images, also below zero: 5.9 becomes 5 and then 2, and -4 becomes 2, while -2 becomes 1
// and misses. The merged sprite is solid there whatever the index, because its images share one
// mask.
TEST(CollidePoint, ImageIndexSelectsTheMask) {
  const CSprite separate = Sprite({{"#.."}, {".#."}, {"..#"}}, 0, 0, true);
  const CSprite merged = Sprite({{"#.."}, {".#."}, {"..#"}}, 0, 0, false);
  struct Case {
    double index;
    bool separate_hit;
  } cases[] = {{2, true}, {-1, true}, {-4, true}, {5.9, true}, {0, false}, {1.5, false}, {-2, false}};
  for (const Case& c : cases) {
    MaskPlacement at = At(0, 0);
    at.image_index = c.index;
    EXPECT_EQ(CollidePoint(separate, at, 2, 0), c.separate_hit) << c.index;
    EXPECT_TRUE(CollidePoint(merged, at, 2, 0)) << c.index;
  }
}

TEST(CollideShapes, SpriteWithoutImagesNeverCollides) {
  const CSprite empty;
  const CSprite blob = Blob();
  EXPECT_FALSE(CollidePoint(empty, At(0, 0), 0, 0));
  EXPECT_FALSE(CollideRectangle(empty, At(0, 0), -10, -10, 10, 10));
  EXPECT_FALSE(CollideEllipse(empty, At(0, 0), -10, -10, 10, 10));
  EXPECT_FALSE(CollideLine(empty, At(0, 0), -10, -10, 10, 10));
  // The sprite without images is tried on both sides, since a guard on the first argument alone
  // would not be enough.
  EXPECT_FALSE(CollideSprite(blob, At(10, 20), empty, At(10, 20)));
  EXPECT_FALSE(CollideSprite(empty, At(10, 20), blob, At(10, 20)));
}

TEST(CollideShapes, MaskWithTooFewBitsNeverCollides) {
  CSprite blob = Blob();
  // The mask keeps its stated size while its bits run short, so a query has to compare the two
  // before it indexes. With the bits intact, (9, 19) is a hit.
  blob.masks[0].bits.resize(3);  // as a damaged file could give
  EXPECT_FALSE(CollidePoint(blob, At(10, 20), 9, 19));
  EXPECT_FALSE(CollideRectangle(blob, At(10, 20), 0, 0, 50, 50));
}

TEST(CollideRectangle, LooksAtPixelsInsideBothRectangleAndBox) {
  const CSprite blob = Blob();
  // The tightest box around the blob at (10, 20), with both edges included: columns 9 to 12 and
  // rows 19 to 21.
  const Rect box{9, 19, 12, 21};
  struct Case {
    const char* name;
    Rect box;
    double xscale;
    double left, top, right, bottom;
    bool hit;
  } cases[] = {
      {"one clear pixel", box, 1, 10, 19, 10, 19, false},
      {"covers a solid pixel", box, 1, 10, 19, 11, 20, true},
      {"corners given the other way round", box, 1, 11, 20, 10, 19, true},
      {"fractional edges take the whole pixels inside", box, 1, 9.5, 18.5, 10.4, 19.6, false},
      {"fractional edges around a solid pixel", box, 1, 8.2, 18.5, 9.0, 19.0, true},
      {"solid pixel outside the instance's box", {11, 19, 12, 20}, 1, 9, 19, 10, 20, false},
      {"rectangle beside the box", box, 1, 20, 20, 30, 30, false},
      {"zero scale", box, 0, 0, 0, 50, 50, false},
  };
  // Only pixels whose whole coordinates lie between the edges count. From 9.5 to 10.4 that is
  // column 10 alone, and from 18.5 to 19.6 row 19 alone, a clear pixel. From 8.2 to 9.0 it is
  // column 9, which is solid in row 19.
  for (const Case& c : cases) {
    MaskPlacement at = At(10, 20, c.xscale, 1, 0, c.box);
    EXPECT_EQ(CollideRectangle(blob, at, c.left, c.top, c.right, c.bottom), c.hit) << c.name;
  }
}

// The ellipse in (0, 0)-(4, 4) has its centre at (2, 2) and radii of 2. The corner pixel gives 1 +
// 1 = 2 and lies outside, while (2, 0) gives 0 + 1 = 1 and still counts. The rectangle query on
// the same corner shows that the pixel itself is solid.
TEST(CollideEllipse, OnlyPixelsInsideTheInscribedEllipse) {
  const Rect box{0, 0, 4, 4};
  const CSprite corner = Sprite({{"#....", ".....", ".....", ".....", "....."}});
  const CSprite edge = Sprite({{"..#..", ".....", ".....", ".....", "....."}});
  EXPECT_TRUE(CollideRectangle(corner, At(0, 0, 1, 1, 0, box), 0, 0, 4, 4));
  EXPECT_FALSE(CollideEllipse(corner, At(0, 0, 1, 1, 0, box), 0, 0, 4, 4));
  EXPECT_TRUE(CollideEllipse(edge, At(0, 0, 1, 1, 0, box), 0, 0, 4, 4));  // on the rim: <= 1
  // Swapped corners describe the same ellipse.
  EXPECT_TRUE(CollideEllipse(edge, At(0, 0, 1, 1, 0, box), 4, 4, 0, 0));
  EXPECT_FALSE(CollideEllipse(edge, At(0, 0, 1, 1, 0, box), 0, 0, 4, 0));  // flat: holds no pixel
  EXPECT_FALSE(CollideEllipse(edge, At(0, 0, 0, 1, 0, box), 0, 0, 4, 4));
}

TEST(CollideLine, StepsAlongTheLongerAxis) {
  std::vector<std::string> rows(10, "..........");
  // One solid pixel at (5, 5) means that a hit proves the walk visited exactly that pixel.
  rows[5][5] = '#';
  const CSprite dot = Sprite({rows});
  const Rect box{0, 0, 9, 9};
  struct Case {
    const char* name;
    Rect box;
    int32_t x1, y1, x2, y2;
    bool hit;
  } cases[] = {
      {"horizontal through the pixel", box, 3, 5, 10, 5, true},
      {"the same from right to left", box, 10, 5, 3, 5, true},
      {"horizontal one row above", box, 3, 4, 10, 4, false},
      {"vertical through the pixel", box, 5, 0, 5, 9, true},
      {"horizontal, the pixel outside the box", {0, 0, 4, 9}, 0, 5, 9, 5, false},
      {"diagonal through the pixel", box, 0, 0, 9, 9, true},
      {"diagonal beside the pixel", box, 1, 0, 9, 8, false},
      {"steep: x = 4 + y / 5 reaches 5 at y = 5", box, 4, 0, 6, 10, true},
      {"steep, given bottom up", box, 6, 10, 4, 0, true},
      {"steep: x = 3 + y / 5 is rounded down to 4", box, 3, 0, 5, 10, false},
      {"steep, walk clipped to the box rows", {0, 0, 9, 4}, 4, 0, 6, 10, false},
  };
  // The diagonal from (1, 0) to (9, 8) passes (5, 4) and (6, 5), so it misses the dot on either
  // side. With the box ending at row 4, the steep walk stops before it reaches row 5.
  for (const Case& c : cases)
    EXPECT_EQ(CollideLine(dot, At(0, 0, 1, 1, 0, c.box), c.x1, c.y1, c.x2, c.y2), c.hit) << c.name;
}

TEST(CollideSprite, NeedsOneRoomPixelSolidInBoth) {
  const CSprite ring = Sprite({{"###", "#.#", "###"}});
  const CSprite dot = Sprite({{"#"}});
  const MaskPlacement ring_at = At(0, 0, 1, 1, 0, {0, 0, 2, 2});
  // The box is the single pixel that the dot covers, so it moves along with the position.
  auto dot_at = [](int x, int y) { return At(x, y, 1, 1, 0, {x, y, x, y}); };
  EXPECT_FALSE(CollideSprite(ring, ring_at, dot, dot_at(1, 1)));  // in the hole
  EXPECT_TRUE(CollideSprite(ring, ring_at, dot, dot_at(2, 1)));
  EXPECT_TRUE(CollideSprite(dot, dot_at(2, 1), ring, ring_at));
  EXPECT_FALSE(CollideSprite(ring, ring_at, dot, dot_at(3, 1)));  // boxes apart
  // Keeps the box of the hit above, so the zero scale alone makes the difference.
  MaskPlacement shrunk = dot_at(2, 1);
  shrunk.xscale = 0;
  EXPECT_FALSE(CollideSprite(ring, ring_at, dot, shrunk));
  // A dot scaled by 3 covers the ring.
  EXPECT_TRUE(CollideSprite(ring, ring_at, dot, At(0, 0, 3, 3, 0, {0, 0, 2, 2})));
}

}  // namespace
}  // namespace ludora
