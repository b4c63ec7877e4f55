// Room drawing on the offscreen device: views following an instance,
// background layers, tiles and instances by depth, draw events, and the
// pure rules beneath them (view following, tiled starts, depth order,
// the caption).
#include <cmath>
#include <limits>
#include <memory>

#include "app/wiring.h"
#include "graphics/families.h"
#include "graphics/graphics_state.h"
#include "graphics/room_drawing.h"
#include "resources/image_resources.h"
#include "script/functions.h"
#include "world/actions.h"
#include "world/input.h"
#include "world/room.h"
#include "world/world.h"
#include "world/world_fixture.h"

#include "graphics/graphics_harness.h"

namespace ludora::test {
namespace {

constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kYellow = 0x00FFFF;
constexpr uint32_t kWhite = 0xFFFFFF, kMagenta = 0xFF00FF, kGrey = 0x808080;

class RoomDrawing : public GraphicsTest {
 protected:
  void SetUp() override {
    WireGame(game);
    GraphicsTest::SetUp();
  }

  CRoom& Room(int w, int h) {
    LoopState& loop = LoopOf(game);
    loop.rooms.clear();
    loop.rooms.push_back(std::make_unique<LiveRoom>());
    loop.room = 0;
    CRoom& room = loop.rooms[0]->data;
    room.width = w;
    room.height = h;
    room.background_color = kGrey;
    GraphicsState& g = *game.graphics;
    g.win.region_width = 64;
    g.win.region_height = 64;
    return room;
  }
  int Background(TBitmap32 image) {
    game.res.backgrounds.Add("b" + std::to_string(game.res.backgrounds.Count())).image = std::move(image);
    const int index = game.res.backgrounds.Count() - 1;
    RenewBackgroundTexture(game, index);
    return index;
  }
  int Object(int sprite) {
    game.res.objects.Add("o" + std::to_string(game.res.objects.Count())).sprite = sprite;
    WorldOf(game).ObjectsChanged();
    return game.res.objects.Count() - 1;
  }
  CInstance& Make(int object, double x, double y, double depth = 0) {
    CInstance& inst = WorldOf(game).NewInstance(object, x, y);
    inst.depth = depth;
    return inst;
  }
  static CTile Tile(int background, double x, double y, int w, int h, double depth) {
    CTile t;
    t.background = background;
    t.x = x, t.y = y, t.width = w, t.height = h, t.depth = depth;
    return t;
  }
};

TEST_F(RoomDrawing, AViewFollowsItsInstanceWithinBordersAndSpeed) {
  CRoom& room = Room(200, 100);
  room.views_enabled = true;
  room.views[0] = CView{.visible = true, .view_w = 40, .view_h = 40, .port_x = 4, .port_y = 2, .port_w = 40,
                        .port_h = 40, .hborder = 10, .vborder = 10};
  const int obj = Object(AddSolidSprite(2, 2, kRed));
  room.views[0].object = obj;
  game.graphics->win.color = kBlue;
  CInstance& inst = Make(obj, 100, 50);
  DrawRoomFrame(game);
  EXPECT_EQ(room.views[0].view_x, 70);  // the instance 10 pixels inside the right border
  EXPECT_EQ(room.views[0].view_y, 20);
  EXPECT_EQ(Pixel(4 + 30, 2 + 30), kRed);
  EXPECT_EQ(Pixel(4 + 29, 2 + 30), kGrey);  // the port shows the room colour
  EXPECT_EQ(Pixel(1, 1), kBlue);            // outside the port: the window colour
  EXPECT_EQ(Pixel(50, 50), kBlue);
  EXPECT_TRUE(game.graphics->views[0].registered);
  EXPECT_EQ(game.graphics->views[0].view_x, 70);
  EXPECT_EQ(LoopOf(game).view_current, 0);

  // Limited to 3 pixels a step; followed by id as well as by object.
  room.views[0].hspeed = 3;
  room.views[0].object = inst.id;
  inst.x = 105;
  DrawRoomFrame(game);
  EXPECT_EQ(room.views[0].view_x, 73);  // not yet 75
  EXPECT_EQ(Pixel(4 + 105 - 73, 2 + 30), kRed);

  // Views on but none visible: only the window colour, no mapping.
  room.views[0].visible = false;
  DrawRoomFrame(game);
  EXPECT_EQ(Pixel(4 + 105 - 73, 2 + 30), kBlue);
  EXPECT_FALSE(game.graphics->views[0].registered);
}

TEST(ViewFollowing, OneAxis) {
  struct Case {
    int old_pos, pos, size, border, speed, room, expected;
  } cases[] = {
      {0, 100, 40, 10, -1, 200, 70},   // pushed by the far border
      {70, 90, 40, 10, -1, 200, 70},   // inside the borders: stays
      {70, 72, 40, 10, -1, 200, 62},   // pushed by the near border
      {0, 100, 40, 20, -1, 200, 80},   // a border of half the view centres
      {0, 101, 41, 30, -1, 200, 81},   // halving towards zero
      {0, 190, 40, 10, -1, 200, 160},  // clamped to the room's right edge
      {0, 5, 40, 10, -1, 200, 0},      // and its left edge
      {0, 30, 40, 10, -1, 20, -20},    // a room narrower than the view: negative
      {50, 190, 40, 10, 0, 200, 50},   // speed 0 freezes
      {50, 10, 40, 10, 4, 200, 46},    // speed limits either way
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FollowAxis(c.old_pos, c.pos, c.size, c.border, c.speed, c.room), c.expected)
        << c.old_pos << " " << c.pos << " " << c.size << " " << c.border << " " << c.speed;
  }
}

TEST(TiledBackgrounds, TheStartIsComputedDirectly) {
  struct Case {
    int64_t position, tile, area_start, expected;
  } cases[] = {
      {3, 8, 0, -5},  {0, 8, 0, 0},     {-3, 8, 0, -3},         {8, 8, 0, 0},
      {3, 8, 100, 99}, {3, 8, 101, 99}, {3, 8, 99, 91},         {1000000003, 8, 0, -5},
      {0, 1, 2000000000, 1999999999},
      {-7, 3, -100, -1},  // never moved back: an area left of 0 is not covered
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TiledStart(c.position, c.tile, c.area_start), c.expected) << c.position << " " << c.area_start;
  }
}

TEST(DepthOrder, TilesStableLargestFirstNaNLast) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<CTile> tiles(4);
  tiles[0].depth = 1, tiles[0].id = 1;
  tiles[1].depth = 5, tiles[1].id = 2;
  tiles[2].depth = 1, tiles[2].id = 3;
  tiles[3].depth = nan, tiles[3].id = 4;
  SortTilesByDepth(tiles);
  EXPECT_EQ(tiles[0].id, 2);
  EXPECT_EQ(tiles[1].id, 1);
  EXPECT_EQ(tiles[2].id, 3);
  EXPECT_EQ(tiles[3].id, 4);
}

TEST_F(RoomDrawing, BackgroundsTilesAndInstancesByDepth) {
  CRoom& room = Room(64, 64);
  TBitmap32 striped = SolidImage(8, 8, kBlue);
  for (int y = 0; y < 8; ++y) {
    uint8_t* p = striped.Pixel(0, y);
    p[0] = p[1] = p[2] = 255;
  }
  room.backgrounds[0] = CBack{.visible = true, .background = Background(striped), .x = 1000000003, .y = 0};
  const int green = Background(SolidImage(10, 10, kGreen)), yellow = Background(SolidImage(10, 10, kYellow));
  room.backgrounds[1] = CBack{.visible = true, .foreground = true, .background = Background(SolidImage(4, 4, kMagenta)),
                              .x = 28, .y = 28, .tile_h = false, .tile_v = false};
  room.tiles = {Tile(yellow, 20, 20, 10, 10, -10), Tile(green, 10, 10, 10, 10, 10), Tile(green, 14, 14, 2, 2, 0)};
  Make(Object(AddSolidSprite(20, 20, kRed)), 12, 12, 0);
  DrawRoomFrame(game);
  EXPECT_EQ(Pixel(3, 40), kWhite);  // a copy of the tiled layer starts at 3
  EXPECT_EQ(Pixel(11, 40), kWhite);
  EXPECT_EQ(Pixel(4, 40), kBlue);
  EXPECT_EQ(Pixel(11, 11), kGreen);  // the deep tile under the instance
  EXPECT_EQ(Pixel(18, 18), kRed);
  EXPECT_EQ(Pixel(14, 14), kGreen);  // equal depth: the tile over the instance
  EXPECT_EQ(Pixel(25, 25), kYellow);  // the shallow tile over it
  EXPECT_EQ(Pixel(29, 29), kMagenta);  // the foreground over everything
  EXPECT_EQ(Pixel(33, 29), kBlue);     // drawn once, not tiled
  // The tile list is left in depth order.
  EXPECT_EQ(room.tiles[0].depth, 10);
  EXPECT_EQ(room.tiles[2].depth, -10);
}

TEST_F(RoomDrawing, TheCursorSpriteFollowsTheMouseOverTheForeground) {
  CRoom& room = Room(64, 64);
  room.backgrounds[0] = CBack{.visible = true, .foreground = true, .background = Background(SolidImage(64, 64, kMagenta))};
  const int cursor = AddSolidSprite(4, 4, kRed);
  CSprite& s = *game.res.sprites.Get(cursor);
  s.images.push_back(SolidImage(4, 4, kGreen));
  s.origin_x = s.origin_y = 2;
  RenewSpriteTextures(game, cursor);
  LoopState& loop = LoopOf(game);
  loop.cursor_sprite = cursor;
  GraphicsState& g = *game.graphics;
  g.win.region_scale = 1;
  g.win.client.width = g.win.client.height = 64;
  InputOf(game).window_x = 20;
  InputOf(game).window_y = 30;
  loop.step_count = 3;  // the image follows the step counter
  DrawRoomFrame(game);
  EXPECT_EQ(Pixel(18, 28), kGreen);  // drawn at the mouse less its origin
  EXPECT_EQ(Pixel(21, 31), kGreen);
  EXPECT_EQ(Pixel(22, 32), kMagenta);
  EXPECT_EQ(Pixel(17, 27), kMagenta);
  loop.cursor_sprite = -1;
  DrawRoomFrame(game);
  EXPECT_EQ(Pixel(20, 30), kMagenta);
}

TEST_F(RoomDrawing, InstancesByDepthWithDrawEvents) {
  Room(64, 64);
  const int red = Object(AddSolidSprite(10, 10, kRed)), blue = Object(AddSolidSprite(10, 10, kBlue));
  const int drawn = Object(-1), hidden = Object(-1);
  game.res.objects.Get(drawn)->events[kEventDraw].resize(1);
  game.res.objects.Get(drawn)->events[kEventDraw][0].actions = {
      test::Code("draw_set_color(65280); draw_rectangle(x, y, x + 9, y + 9, false); score += 1")};
  game.res.objects.Get(hidden)->parent = drawn;  // inherits the draw event
  WorldOf(game).ObjectsChanged();
  ResolveActionFunctions(game, {});
  ASSERT_TRUE(CompileObjectActionsStep(game));
  Make(red, 0, 0, 5);
  Make(drawn, 5, 5, -5);
  Make(blue, 3, 3, 5);  // same depth as the red one, later in the list: above it
  Make(hidden, 40, 40, -100).visible = false;
  Make(red, 30, 30, std::numeric_limits<double>::quiet_NaN());
  Make(blue, 35, 35, 1000);
  DrawRoomFrame(game);
  EXPECT_EQ(Pixel(1, 1), kRed);
  EXPECT_EQ(Pixel(4, 4), kBlue);
  EXPECT_EQ(Pixel(12, 12), kGreen);  // the draw event above both
  // A NaN depth stays in its place and nothing moves past it: the blue of
  // depth 1000 after it in the list is drawn after it, over it.
  EXPECT_EQ(Pixel(31, 31), kRed);
  EXPECT_EQ(Pixel(36, 36), kBlue);
  EXPECT_EQ(Pixel(44, 44), kBlue);
  EXPECT_EQ(WorldOf(game).score, 1);  // the invisible instance draws nothing
}

TEST_F(RoomDrawing, TheCaptionShowsScoreLivesAndHealth) {
  CRoom& room = Room(64, 64);
  room.caption = "Room";
  World& world = WorldOf(game);
  EXPECT_EQ(FrameCaption(game), "Room");  // a score of 0 is hidden at first
  world.score = 1;
  EXPECT_EQ(FrameCaption(game), "Room Score: 1");
  world.score = 0;
  for (const BuiltinVariableAccessor& v : CaptionVariables()) {
    if (std::string(v.name) == "show_score") v.setter(game, nullptr, 0, RValue(1.0));  // assigned as it was
  }
  EXPECT_EQ(FrameCaption(game), "Room Score: 0");
  game.graphics->caption.show_lives = game.graphics->caption.show_health = true;
  world.lives = 3;
  world.health = 2.5;
  EXPECT_EQ(FrameCaption(game), "Room Score: 0 Lives: 3 Health: 2");
  DrawRoomFrame(game);
  EXPECT_EQ(game.graphics->win.caption, "Room Score: 0 Lives: 3 Health: 2");
}

}  // namespace
}  // namespace ludora::test

namespace ludora::test {
namespace {

// Particle systems are merged by depth through the particle slot: a group
// takes the deepest system not yet drawn and those less than 0.01 below it;
// every system is drawn once; at equal depth before instances; systems at
// -100,000,000 or below never.
TEST_F(RoomDrawing, ParticleSystemsAreDrawnOnceInDepthOrder) {
  Room(64, 64);
  std::vector<std::string> drawn;
  GraphicsState& g = *game.graphics;
  g.particle_layers = [](GameContext&) {
    return std::vector<ParticleLayer>{{0, 0}, {-0.005, 1}, {-0.012, 2}, {10, 3}, {-2e8, 4}, {0.004, 5}};
  };
  const int obj = Object(-1);
  game.res.objects.Get(obj)->events[kEventDraw].resize(1);
  game.res.objects.Get(obj)->events[kEventDraw][0].actions = {test::Code("score = score * 10 + depth + 1")};
  WorldOf(game).ObjectsChanged();
  ResolveActionFunctions(game, {});
  ASSERT_TRUE(CompileObjectActionsStep(game));
  Make(obj, 0, 0, 0);
  g.draw_particle_system = [&drawn, this](GameContext&, int system) {
    drawn.push_back("p" + std::to_string(system) + "@" + std::to_string(WorldOf(game).score));
  };
  DrawRoomFrame(game);
  // p3 (10); then the group of p5 (0.004): p0, p1 and p5 in index order,
  // none drawn again; the instance (score 1) after them; p2 last.
  EXPECT_EQ(drawn, (std::vector<std::string>{"p3@0", "p0@0", "p1@0", "p5@0", "p2@1"}));
}

}  // namespace
}  // namespace ludora::test

namespace ludora::test {
namespace {

// In 3D mode each item lies at its depth: with the perspective view
// projection (room y upwards) an instance twice as far from the eye as the
// plane z = 0 shows at half size towards the middle.
TEST_F(RoomDrawing, In3dModeItemsLieAtTheirDepths) {
  CRoom& room = Room(64, 64);
  room.draw_background_color = true;
  room.background_color = 0;
  Make(Object(AddSolidSprite(8, 8, kRed)), 0, 0, 0);
  Make(Object(AddSolidSprite(8, 8, kGreen)), 0, 0, 64);
  ASSERT_EQ(Call("d3d_start").Real(), 1.0);
  DrawRoomFrame(game);
  EXPECT_EQ(Pixel(4, 60), kRed);
  EXPECT_EQ(Pixel(18, 46), kGreen);
  EXPECT_EQ(Pixel(4, 4), 0u);
  EXPECT_EQ(game.graphics->draw.depth, -13000.0);  // the cursor's, last
  Call("d3d_end");
  DrawRoomFrame(game);
  EXPECT_EQ(Pixel(4, 4), kRed);  // the nearer instance, drawn last
  EXPECT_EQ(game.graphics->draw.depth, 0.0);
}

}  // namespace
}  // namespace ludora::test
