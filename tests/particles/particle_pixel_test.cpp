// Particles on the offscreen device: shapes and sprites where they belong,
// the drawing order, additive blending, systems among the instances by
// depth, and every effect drawing something at its place and nothing once
// its particles have died.
#include <memory>
#include <set>

#include "app/wiring.h"
#include "graphics/room_drawing.h"
#include "particles/particle_state.h"
#include "resources/image_resources.h"
#include "world/room.h"
#include "world/world.h"

#include "graphics/graphics_harness.h"

namespace ludora::test {
namespace {

constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kBlack = 0, kWhite = 0xFFFFFF;

class ParticlePixels : public GraphicsTest {
 protected:
  void SetUp() override {
    WireGame(game);
    GraphicsTest::SetUp();
    if (IsSkipped()) return;
    LoopState& loop = LoopOf(game);
    loop.rooms.push_back(std::make_unique<LiveRoom>());
    loop.room = 0;
    CRoom& room = loop.rooms[0]->data;
    room.width = room.height = 64;
    room.background_color = kBlack;
    game.graphics->win.region_width = game.graphics->win.region_height = 64;
  }
  double N(const char* name, std::initializer_list<RValue> args = {}) { return Call(name, args).Real(); }
  // A type of one shape and colour at a scale, living long.
  double Shape(int shape, double size, uint32_t color) {
    const double t = N("part_type_create");
    Call("part_type_shape", {t, double(shape)});
    Call("part_type_size", {t, size, size, 0, 0});
    Call("part_type_color1", {t, double(color)});
    return t;
  }
  // Pixels in the square of half-side h around (x, y) that are not `color`.
  int Differing(int x, int y, int h, uint32_t color) {
    int n = 0;
    for (int j = y - h; j <= y + h; ++j)
      for (int i = x - h; i <= x + h; ++i) n += Pixel(i, j) != color;
    return n;
  }
};

TEST_F(ParticlePixels, ShapesAndSpritesInTheirPlaceAndOrder) {
  const double ps = N("part_system_create");
  const double red = Shape(2, 0.25, kRed), green = Shape(2, 0.25, kGreen);
  Call("part_particles_create", {ps, 20, 20, red, 1});
  Call("part_particles_create", {ps, 26, 20, green, 1});
  const double sprite = N("part_type_create");
  Call("part_type_sprite", {sprite, double(AddSolidSprite(4, 4, kBlue)), 0, 0, 0});
  Call("part_particles_create", {ps, 40, 40, sprite, 1});
  Call("part_system_drawit", {ps});
  EXPECT_EQ(Pixel(20, 20), kRed);
  EXPECT_EQ(Pixel(26, 20), kGreen);
  EXPECT_EQ(Pixel(23, 20), kGreen);  // the newer particle on top
  EXPECT_EQ(Pixel(20, 30), kBlack);
  EXPECT_EQ(Rows(39, 39, 6, 6, kBlue),
            (std::vector<std::string>{"......", ".####.", ".####.", ".####.", ".####.", "......"}));

  device->Clear(kBlack, 1);
  Call("part_system_draw_order", {ps, 0});
  Call("part_system_position", {ps, 10, 0});
  Call("part_system_drawit", {ps});
  EXPECT_EQ(Pixel(33, 20), kRed);  // new to old: the older on top
  EXPECT_EQ(Pixel(20, 20), kBlack);
  EXPECT_EQ(game.graphics->interpolation, device->Interpolation());  // put back after drawing
}

// Which image of its sprite a particle shows: the start while not
// animated, one image a step, or the images spread over the life.
TEST_F(ParticlePixels, SpriteImagesFollowTheAgeAsTheTypeAsks) {
  const int sprite = AddSolidSprite(4, 4, kRed);
  CSprite& s = *game.res.sprites.Get(sprite);
  s.images.push_back(s.images[0]);
  s.images.push_back(s.images[0]);
  for (int image = 1; image < 3; ++image) {
    for (size_t p = 0; p < s.images[size_t(image)].pixels.size(); p += 4) {
      s.images[size_t(image)].pixels[p + 2] = 0;
      s.images[size_t(image)].pixels[p + (image == 1 ? 1 : 0)] = 255;
    }
  }
  RenewSpriteTextures(game, sprite);
  const uint32_t image_color[] = {kRed, kGreen, kBlue};
  struct Case {
    bool animate, stretch;
    int updates, image;
  } cases[] = {{false, false, 2, 0}, {true, false, 1, 1}, {true, false, 4, 1}, {true, true, 2, 1}, {true, true, 5, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.updates + 10 * c.animate + 100 * c.stretch);
    const double ps = N("part_system_create"), t = N("part_type_create");
    Call("part_type_sprite", {t, double(sprite), double(c.animate), double(c.stretch), 0});
    Call("part_type_life", {t, 6, 6});
    Call("part_particles_create", {ps, 30, 30, t, 1});
    for (int k = 0; k < c.updates; ++k) Call("part_system_update", {ps});
    device->Clear(kBlack, 1);
    Call("part_system_drawit", {ps});
    EXPECT_EQ(Pixel(31, 31), image_color[c.image]);
    Call("part_system_destroy", {ps});
  }
}

// A line turned by its angle, or by its direction when the angle is
// relative to it: counter-clockwise on the screen.
TEST_F(ParticlePixels, OrientationTurnsTheShape) {
  const double ps = N("part_system_create");
  const double upright = Shape(3, 0.5, kWhite), along = Shape(3, 0.5, kWhite);
  Call("part_type_orientation", {upright, 90, 90, 0, 0, 0});
  Call("part_type_direction", {along, 45, 45, 0, 0});
  Call("part_type_orientation", {along, 0, 0, 0, 0, 1});
  Call("part_particles_create", {ps, 16, 32, upright, 1});
  Call("part_particles_create", {ps, 46, 32, along, 1});
  Call("part_system_drawit", {ps});
  EXPECT_EQ(Pixel(16, 26), kWhite);
  EXPECT_EQ(Pixel(22, 32), kBlack);
  EXPECT_EQ(Pixel(50, 28), kWhite);  // up and to the right
  EXPECT_EQ(Pixel(50, 36), kBlack);
}

// Size and angle wiggles change how a particle is drawn from step to step,
// never its stored size or angle.
TEST_F(ParticlePixels, WigglesChangeTheDrawnSizeAndAngle) {
  const double ps = N("part_system_create");
  const double t = Shape(2, 0.4, kWhite);
  Call("part_type_size", {t, 0.4, 0.4, 0, 0.2});
  Call("part_type_orientation", {t, 0, 0, 0, 30, 0});
  Call("part_particles_create", {ps, 32, 32, t, 1});
  std::set<int> covered;
  for (int k = 0; k < 16; ++k) {
    device->Clear(kBlack, 1);
    Call("part_system_drawit", {ps});
    covered.insert(Differing(32, 32, 12, kBlack));
    Call("part_system_update", {ps});
    EXPECT_EQ(ParticlesOf(game).systems[size_t(ps)].particles.size[0], 0.4);
    EXPECT_EQ(ParticlesOf(game).systems[size_t(ps)].particles.angle[0], 0);
  }
  EXPECT_GT(covered.size(), 3u);
  EXPECT_LT(*covered.begin(), 100);   // as small as a square of 0.2
  EXPECT_GT(*covered.rbegin(), 250);  // as large as one of 0.6
}

TEST_F(ParticlePixels, AdditiveTypesAddTheirColourAndOthersBlendNormally) {
  device->Clear(kBlue, 1);
  const double ps = N("part_system_create");
  const double added = Shape(2, 0.25, kRed), plain = Shape(2, 0.25, kRed);
  Call("part_type_blend", {added, 1});
  Call("part_particles_create", {ps, 16, 16, added, 1});
  Call("part_particles_create", {ps, 40, 16, plain, 1});
  Call("part_system_drawit", {ps});
  EXPECT_EQ(Pixel(16, 16), 0xFF00FFu);
  EXPECT_EQ(Pixel(40, 16), kRed);
  Call("draw_rectangle", {0, 40, 10, 50, 0});  // the game's own drawing blends as before
  EXPECT_EQ(Pixel(5, 45), kBlack);
}

// A system at depth 0 between instances at 10 and -10; one at -150,000,000
// is never drawn by the room but still updates.
TEST_F(ParticlePixels, SystemsAreDrawnAtTheirDepthAmongInstances) {
  World& world = WorldOf(game);
  auto object = [&](uint32_t color, int size) {
    game.res.objects.Add("o" + std::to_string(game.res.objects.Count())).sprite = AddSolidSprite(size, size, color);
    world.ObjectsChanged();
    return game.res.objects.Count() - 1;
  };
  world.NewInstance(object(kRed, 20), 10, 10).depth = 10;
  world.NewInstance(object(kBlue, 10), 28, 28).depth = -10;
  const double ps = N("part_system_create"), hidden = N("part_system_create");
  Call("part_system_depth", {hidden, -1.5e8});
  const double green = Shape(2, 0.5, kGreen);
  Call("part_particles_create", {ps, 25, 25, green, 1});
  Call("part_particles_create", {hidden, 50, 50, green, 1});
  DrawRoomFrame(game);
  EXPECT_EQ(Pixel(12, 12), kRed);
  EXPECT_EQ(Pixel(20, 20), kGreen);  // above the deeper instance
  EXPECT_EQ(Pixel(30, 30), kBlue);   // below the shallower one
  EXPECT_EQ(Pixel(50, 50), kBlack);
  Call("part_system_drawit", {hidden});
  EXPECT_EQ(Pixel(50, 50), kGreen);
}

TEST_F(ParticlePixels, EveryEffectDrawsAtItsPlaceAndLeavesNothingAfterItsLife) {
  for (int kind = 0; kind < 12; ++kind) {
    SCOPED_TRACE(kind);
    device->Clear(kBlack, 1);
    Call("effect_create_above", {double(kind), 32, 32, 1, double(kWhite)});
    const double above = ParticlesOf(game).effects.above;
    // Rain and snow start above the room wherever the call says: moved
    // into view to be seen.
    const bool from_above = kind >= 10;
    Call("part_system_position", {above, from_above ? 20.0 : 0.0, from_above ? 30.0 : 0.0});
    for (int k = 0; k < 5; ++k) Call("part_system_update", {above});
    Call("part_system_drawit", {above});
    EXPECT_GT(Differing(32, 32, from_above ? 31 : 16, kBlack), 0);
    for (int k = 0; k < 240; ++k) Call("part_system_update", {above});
    device->Clear(kBlack, 1);
    Call("part_system_drawit", {above});
    EXPECT_EQ(Differing(32, 32, 31, kBlack), 0);
    Call("part_system_position", {above, 0, 0});
  }
}

}  // namespace
}  // namespace ludora::test
