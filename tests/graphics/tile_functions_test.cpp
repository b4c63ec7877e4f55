// The tile functions on the current room's tile list.
#include <memory>

#include "graphics/graphics_harness.h"
#include "world/room.h"

namespace ludora::test {
namespace {

class TileFunctions : public GraphicsTest {
 protected:
  // Tile functions work on the current room, so one room is added and made current. Background 0
  // is the only one, which makes any other index a missing background. Ids continue from
  // last_tile_id, so the first tile gets 10000001.
  void SetUp() override {
    GraphicsTest::SetUp();
    LoopState& loop = LoopOf(game);
    loop.rooms.push_back(std::make_unique<LiveRoom>());
    loop.room = 0;
    game.res.backgrounds.Add("back").image.Resize(16, 16);
    game.res.last_tile_id = 10000000;
  }
  // Places an 8 × 8 piece from the top left of background 0 and returns the new tile's id.
  double Add(double x, double y, double depth) {
    return Call("tile_add", {0.0, 0.0, 0.0, 8.0, 8.0, x, y, depth}).Real();
  }
  std::vector<CTile>& Tiles() { return CurrentRoom(game).data.tiles; }
};

TEST_F(TileFunctions, AddFindAndDeleteByPointAndLayer) {
  // The refused call uses up no id: the next tile still gets 10000001.
  EXPECT_EQ(Call("tile_add", {5.0, 0.0, 0.0, 8.0, 8.0, 0.0, 0.0, 0.0}).Real(), -1);
  EXPECT_EQ(LastError(), "Background does not exist.");
  const double a = Add(0, 0, -1), b = Add(0, 0, 0), c = Add(20, 0, 0);
  EXPECT_EQ(a, 10000001);
  EXPECT_EQ(c, 10000003);
  EXPECT_EQ(Call("tile_get_depth", {b}).Real(), 0);
  EXPECT_EQ(Call("tile_find", {4.0, 4.0, 1.0}).Real(), a);  // depth -1 is a foreground, 0 is not
  EXPECT_EQ(Call("tile_find", {4.0, 4.0, 0.0}).Real(), b);
  EXPECT_EQ(Call("tile_find", {8.0, 4.0, 0.0}).Real(), -1);  // the right edge is outside
  EXPECT_EQ(Call("tile_layer_find", {0.0, 21.0, 1.0}).Real(), c);
  // The shift moves every tile at depth 0, b as well as c. Shifting back puts b under (4,4) again,
  // where the point delete below expects it.
  Call("tile_layer_shift", {0.0, 100.0, 0.0});
  EXPECT_EQ(Call("tile_get_x", {c}).Real(), 120);
  Call("tile_layer_shift", {0.0, -100.0, 0.0});
  Call("tile_delete_at", {4.0, 4.0, 1.0});  // both depth -1 and depth 0
  EXPECT_EQ(Call("tile_exists", {a}).Real(), 0);
  EXPECT_EQ(Call("tile_exists", {b}).Real(), 0);
  ASSERT_EQ(Tiles().size(), 1u);
  EXPECT_EQ(Tiles()[0].id, c);  // the later tile moved up
  // Hiding and deleting by depth 7 reach c only because this moves its layer from 0 to 7 first.
  Call("tile_layer_depth", {0.0, 7.0});
  Call("tile_layer_hide", {7.0});
  EXPECT_EQ(Call("tile_get_visible", {c}).Real(), 0);
  Call("tile_layer_delete", {7.0});
  EXPECT_TRUE(Tiles().empty());
}

TEST_F(TileFunctions, SettersAndAMissingTile) {
  const double t = Add(0, 0, 3);
  Call("tile_set_region", {t, 1.0, 2.0, 3.0, 4.0});
  Call("tile_set_scale", {t, 2.0, -1.0});
  Call("tile_set_blend", {t, 255.0});
  Call("tile_set_alpha", {t, 0.5});
  Call("tile_set_position", {t, 5.0, 6.0});
  // Height is that of the region, 4; the vertical scale of -1 doesn't enter into it.
  EXPECT_EQ(Call("tile_get_height", {t}).Real(), 4);
  EXPECT_EQ(Call("tile_get_yscale", {t}).Real(), -1);
  EXPECT_EQ(Call("tile_get_blend", {t}).Real(), 255);
  EXPECT_EQ(Call("tile_get_y", {t}).Real(), 6);
  Call("tile_set_background", {t, 3.0});
  EXPECT_EQ(LastError(), "Background does not exist.");
  EXPECT_EQ(Call("tile_get_background", {t}).Real(), 0);
  // A remembered index that went stale still finds the right tile.
  const double u = Add(0, 0, 0);
  // Erasing t slides u from index 1 to index 0.
  Call("tile_delete", {t});
  EXPECT_EQ(Call("tile_get_depth", {u}).Real(), 0);
  // A missing tile reads as 0, which is also a valid x, so only the error tells them apart.
  EXPECT_EQ(Call("tile_get_x", {t}).Real(), 0);
  EXPECT_EQ(LastError(), "Tile does not exist.");
}

}  // namespace
}  // namespace ludora::test
