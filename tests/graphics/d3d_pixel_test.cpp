// 3D mode on the real device: the depth buffer, lights, fog, textures with
// repeat, the transform stack, the orthographic projection against 2D
// drawing, culling, and models drawn from their meshes.
#include <filesystem>

#include "graphics_harness.h"
#include "graphics/d3d_state.h"

namespace ludora::test {
namespace {

constexpr double kRed = 255, kGreen = 65280, kBlue = 16711680, kWhite = 16777215, kGray = 8421504;
constexpr double kNone = -1;

class D3d : public GraphicsTest {
 protected:
  // 3D mode with the room's 2D picture: pixel (x, y) shows room (x, y).
  void StartOrtho() {
    ASSERT_EQ(Call("d3d_start").Real(), 1.0);
    Call("d3d_set_projection_ortho", {0.0, 0.0, 64.0, 64.0, 0.0});
  }
  void Block(double x1, double y1, double z1, double x2, double y2, double z2, double color) {
    Call("draw_set_color", {color});
    Call("d3d_draw_block", {x1, y1, z1, x2, y2, z2, kNone, 1.0, 1.0});
  }
  double Floor(double x1, double y1, double x2, double y2, double z, double color, double texture = kNone,
               double hrepeat = 1) {
    Call("draw_set_color", {color});
    return Call("d3d_draw_floor", {x1, y1, z, x2, y2, z, texture, hrepeat, 1.0}).Real();
  }
  // The texture of a 4 × 4 sprite whose left half is red, right half blue.
  double HalvesTexture() {
    CSprite& s = game.res.sprites.Add("halves");
    TBitmap32 image = SolidImage(4, 4, uint32_t(kRed));
    for (int y = 0; y < 4; ++y)
      for (int x = 2; x < 4; ++x) image.Pixel(x, y)[0] = 255, image.Pixel(x, y)[2] = 0;
    s.images.push_back(image);
    const int index = game.res.sprites.Count() - 1;
    RenewSpriteTextures(game, index);
    return Call("sprite_get_texture", {double(index), 0.0}).Real();
  }
  static int Red(uint32_t c) { return int(c & 0xFF); }
  static int Green(uint32_t c) { return int((c >> 8) & 0xFF); }
  static int Blue(uint32_t c) { return int((c >> 16) & 0xFF); }
};

TEST_F(D3d, StartingTwiceResetsOnceAndTheDrawingDepthFollowsTheMode) {
  const double before = Call("surface_create", {8.0, 8.0}).Real();
  Call("d3d_set_depth", {500.0});
  EXPECT_EQ(game.graphics->draw.depth, 0.0);
  EXPECT_EQ(Call("d3d_start").Real(), 1.0);
  EXPECT_EQ(Call("surface_exists", {before}).Real(), 0.0);
  const double during = Call("surface_create", {8.0, 8.0}).Real();
  EXPECT_EQ(Call("d3d_start").Real(), 1.0);
  EXPECT_EQ(Call("surface_exists", {during}).Real(), 1.0);
  Call("d3d_set_depth", {20000.0});
  EXPECT_EQ(game.graphics->draw.depth, 16000.0);
  Call("d3d_set_depth", {-20000.0});
  EXPECT_EQ(game.graphics->draw.depth, -16000.0);
  EXPECT_EQ(Call("d3d_end").Real(), 1.0);
  EXPECT_EQ(game.graphics->draw.depth, 0.0);
  EXPECT_EQ(Call("surface_exists", {during}).Real(), 0.0);
}

TEST_F(D3d, ANearBlockCoversAFarOneOnlyWithTheDepthBuffer) {
  StartOrtho();
  for (bool hidden : {true, false}) {
    Call("d3d_set_hidden", {hidden ? 1.0 : 0.0});
    device->Clear(0, 1);
    device->ClearDepth();
    Block(20, 20, 0, 40, 40, 10, kGreen);   // near, drawn first
    Block(10, 10, 100, 50, 50, 110, kRed);  // far
    EXPECT_EQ(Pixel(30, 30), hidden ? kGreen : kRed) << hidden;
    EXPECT_EQ(Pixel(15, 15), kRed) << hidden;
  }
}

TEST_F(D3d, DirectionalAndPointLightsBrightenTheFacesTheyFace) {
  ASSERT_EQ(Call("d3d_start").Real(), 1.0);
  Call("d3d_set_projection_ortho", {-32.0, -32.0, 64.0, 64.0, 0.0});
  // Turned about y so that the face at x1 shows on the left, the face at
  // z1 on the right.
  Call("d3d_transform_set_rotation_y", {45.0});
  Call("d3d_set_lighting", {1.0});
  Call("d3d_light_define_direction", {0.0, 1.0, 0.0, 0.0, kWhite});  // travelling +x
  Call("d3d_light_enable", {0.0, 1.0});
  Block(-10, -10, -10, 10, 10, 10, kWhite);
  const uint32_t left = Pixel(24, 32), right = Pixel(40, 32);
  EXPECT_NEAR(Red(left), 180, 2);  // cos 45 degrees
  EXPECT_EQ(right, 0u);

  // A point light to the right, in front: the right face lights up, less
  // with distance; the left one keeps the directional light alone.
  device->Clear(0, 1);
  device->ClearDepth();
  Call("d3d_light_define_point", {1.0, 100.0, 0.0, -100.0, 1000.0, kWhite});
  Call("d3d_light_enable", {1.0, 1.0});
  Block(-10, -10, -10, 10, 10, 10, kWhite);
  EXPECT_NEAR(Red(Pixel(24, 32)), 180, 2);
  EXPECT_GT(Red(Pixel(40, 32)), 60);
  EXPECT_LT(Red(Pixel(40, 32)), 200);

  // Lighting off: the drawing colour again.
  Call("d3d_set_lighting", {0.0});
  Block(-10, -10, -10, 10, 10, 10, kGray);
  EXPECT_EQ(Pixel(24, 32), kGray);
}

TEST_F(D3d, FogMixesByEyeDistance) {
  StartOrtho();
  // The orthographic camera sits at z = -16000: these floors lie 14000,
  // 16000 and 18000 away.
  Call("d3d_set_fog", {1.0, kBlue, 15000.0, 17000.0});
  Floor(0, 0, 20, 20, -2000, kWhite);
  Floor(20, 0, 40, 20, 0, kWhite);
  Floor(40, 0, 60, 20, 2000, kWhite);
  EXPECT_EQ(Pixel(10, 10), kWhite);
  const uint32_t half = Pixel(30, 10);
  EXPECT_NEAR(Red(half), 128, 1);
  EXPECT_NEAR(Green(half), 128, 1);
  EXPECT_EQ(Blue(half), 255);
  EXPECT_EQ(Pixel(50, 10), kBlue);
  Call("d3d_set_fog", {0.0, kBlue, 15000.0, 17000.0});
  Floor(40, 0, 60, 20, 2000, kWhite);
  EXPECT_EQ(Pixel(50, 10), kWhite);
}

TEST_F(D3d, ShapesRepeatTheirTextureAndRestoreTheRepeatSetting) {
  StartOrtho();
  const double texture = HalvesTexture();
  EXPECT_FALSE(game.graphics->texture_repeat);
  Floor(0, 0, 32, 8, 0, kWhite, texture, 2);
  EXPECT_EQ(Pixel(4, 4), kRed);
  EXPECT_EQ(Pixel(12, 4), kBlue);
  EXPECT_EQ(Pixel(20, 4), kRed);
  EXPECT_EQ(Pixel(28, 4), kBlue);
  EXPECT_FALSE(game.graphics->texture_repeat);
  // A texture that does not exist draws in the colour alone.
  Floor(0, 20, 32, 28, 0, kGreen, 999, 2);
  EXPECT_EQ(Pixel(12, 24), kGreen);
}

TEST_F(D3d, TheTransformStackRestoresWhatWasPushed) {
  StartOrtho();
  Call("d3d_transform_set_translation", {10.0, 10.0, 0.0});
  EXPECT_EQ(Call("d3d_transform_stack_push").Real(), 1.0);
  // Turned a quarter counter-clockwise on the screen, then moved: the bar
  // (0, 0)-(20, 4) stands upright from (40, 40).
  Call("d3d_transform_set_rotation_z", {90.0});
  Call("d3d_transform_add_translation", {40.0, 40.0, 0.0});
  Floor(0, 0, 20, 4, 0, kRed);
  EXPECT_EQ(Pixel(42, 30), kRed);
  EXPECT_EQ(Pixel(50, 42), 0u);
  EXPECT_EQ(Call("d3d_transform_stack_pop").Real(), 1.0);
  EXPECT_EQ(Call("d3d_transform_stack_empty").Real(), 1.0);
  Floor(0, 0, 20, 4, 0, kGreen);
  EXPECT_EQ(Pixel(20, 12), kGreen);
  EXPECT_EQ(Pixel(5, 12), 0u);
}

// The same 2D drawing, in 2D and in 3D mode through the orthographic
// projection, lands on the same pixels.
TEST_F(D3d, TheOrthographicProjectionMatchesThe2dPicture) {
  const int sprite = AddGradientSprite(3, 2, 1, 0);
  const auto scene = [&] {
    Call("draw_set_color", {kRed});
    Call("draw_rectangle", {3.0, 3.0, 20.0, 15.0, 0.0});
    Call("draw_set_color", {kWhite});
    Call("draw_line", {0.0, 40.0, 63.0, 50.0});
    Call("draw_circle", {40.0, 20.0, 9.0, 1.0});
    Call("draw_sprite", {double(sprite), 0.0, 10.5, 30.0});
    Call("draw_sprite_ext", {double(sprite), 0.0, 50.0, 55.0, 2.0, 3.0, 30.0, kWhite, 1.0});
  };
  scene();
  const auto flat = device->ReadPixels(kNoTexture, 0, 0, 64, 64);
  StartOrtho();
  scene();
  const auto solid = device->ReadPixels(kNoTexture, 0, 0, 64, 64);
  ASSERT_TRUE(flat && solid);
  EXPECT_TRUE(flat->pixels == solid->pixels);

  // The perspective view projection shows the plane z = 0 as the view
  // rectangle with room y upwards.
  device->Clear(0, 1);
  Call("d3d_set_projection_perspective", {0.0, 0.0, 64.0, 64.0, 0.0});
  Call("draw_set_color", {kRed});
  Call("draw_rectangle", {0.0, 0.0, 10.0, 10.0, 0.0});
  EXPECT_EQ(Pixel(5, 58), kRed);
  EXPECT_EQ(Pixel(5, 5), 0u);
}

TEST_F(D3d, CullingDropsTrianglesCounterClockwiseOnTheScreen) {
  StartOrtho();
  const auto triangles = [&] {
    Call("draw_set_color", {kRed});
    Call("d3d_primitive_begin", {4.0});
    for (auto [x, y] : {std::pair{0.0, 0.0}, {20.0, 0.0}, {0.0, 20.0}}) Call("d3d_vertex", {x, y, 0.0});
    for (auto [x, y] : {std::pair{40.0, 0.0}, {40.0, 20.0}, {60.0, 0.0}}) Call("d3d_vertex", {x, y, 0.0});
    Call("d3d_vertex", {0.0, 50.0, 0.0});  // a seventh vertex makes no triangle
    Call("d3d_primitive_end");
  };
  triangles();
  EXPECT_EQ(Pixel(5, 5), kRed);
  EXPECT_EQ(Pixel(45, 5), kRed);
  device->Clear(0, 1);
  Call("d3d_set_culling", {1.0});
  triangles();
  EXPECT_EQ(Pixel(5, 5), kRed);
  EXPECT_EQ(Pixel(45, 5), 0u);
}

TEST_F(D3d, FlatShadingTakesTheColourOfEachElementsFirstVertex) {
  StartOrtho();
  const auto strip = [&] {
    Call("d3d_primitive_begin", {5.0});
    Call("d3d_vertex_color", {0.0, 0.0, 0.0, kRed, 1.0});
    Call("d3d_vertex_color", {40.0, 0.0, 0.0, kGreen, 1.0});
    Call("d3d_vertex_color", {0.0, 40.0, 0.0, kBlue, 1.0});
    Call("d3d_vertex_color", {40.0, 40.0, 0.0, kWhite, 1.0});
    Call("d3d_primitive_end");
  };
  Call("d3d_set_shading", {0.0});
  strip();
  EXPECT_EQ(Pixel(5, 5), kRed);
  EXPECT_EQ(Pixel(20, 10), kRed);
  EXPECT_EQ(Pixel(35, 35), kGreen);  // the second triangle starts at vertex 1
  Call("d3d_set_shading", {1.0});
  strip();
  EXPECT_NE(Pixel(20, 10), kRed);
}

TEST_F(D3d, AModelDrawsAsItsShapesAndAsItsSavedCopy) {
  StartOrtho();
  const double texture = HalvesTexture();
  const double m = Call("d3d_model_create").Real();
  Call("d3d_model_block", {m, 0.0, 0.0, 0.0, 16.0, 16.0, 16.0, 2.0, 1.0});
  Call("d3d_model_primitive_begin", {m, 4.0});
  Call("d3d_model_vertex_color", {m, 0.0, 40.0, 0.0, kGreen, 1.0});
  Call("d3d_model_vertex_color", {m, 20.0, 40.0, 0.0, kGreen, 1.0});
  Call("d3d_model_vertex", {m, 0.0, 60.0, 0.0});  // in the drawing colour
  Call("d3d_model_primitive_end", {m});

  Call("draw_set_color", {kWhite});
  Call("d3d_model_draw", {m, 10.0, 0.0, 0.0, texture});
  const auto model = device->ReadPixels(kNoTexture, 0, 0, 64, 64);
  device->Clear(0, 1);
  device->ClearDepth();
  Call("d3d_draw_block", {10.0, 0.0, 0.0, 26.0, 16.0, 16.0, texture, 2.0, 1.0});
  Call("d3d_primitive_begin_texture", {4.0, texture});
  Call("d3d_vertex_color", {10.0, 40.0, 0.0, kGreen, 1.0});
  Call("d3d_vertex_color", {30.0, 40.0, 0.0, kGreen, 1.0});
  Call("d3d_vertex", {10.0, 60.0, 0.0});
  Call("d3d_primitive_end");
  const auto direct = device->ReadPixels(kNoTexture, 0, 0, 64, 64);
  ASSERT_TRUE(model && direct);
  EXPECT_TRUE(model->pixels == direct->pixels);
  // The block's near face, the texture twice across it.
  EXPECT_EQ(Pixel(12, 8), kRed);
  EXPECT_EQ(Pixel(16, 8), kBlue);
  EXPECT_EQ(Pixel(20, 8), kRed);

  const std::string file = (std::filesystem::path(::testing::TempDir()) / "d3d_pixel_model.txt").string();
  Call("d3d_model_save", {m, S(file)});
  const double copy = Call("d3d_model_create").Real();
  Call("d3d_model_load", {copy, S(file)});
  device->Clear(0, 1);
  device->ClearDepth();
  Call("d3d_model_draw", {copy, 10.0, 0.0, 0.0, texture});
  const auto loaded = device->ReadPixels(kNoTexture, 0, 0, 64, 64);
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(model->pixels == loaded->pixels);
  std::filesystem::remove(file);
}

// Large shapes can ask for millions of vertices: such a model is drawn
// record by record instead of being built into a mesh, moved and tinted
// alike.
TEST_F(D3d, AModelTooLargeForAMeshIsDrawnRecordByRecord) {
  StartOrtho();
  const double m = Call("d3d_model_create").Real();
  for (int i = 0; i < 128; ++i) Call("d3d_model_ellipsoid", {m, 0.0, 0.0, 0.0, 10.0, 10.0, 10.0, 1.0, 1.0, 128.0});
  Call("draw_set_color", {kRed});
  Call("d3d_model_draw", {m, 20.0, 20.0, 0.0, kNone});
  EXPECT_TRUE(D3dOf(game).models[size_t(m)]->replayed);
  EXPECT_EQ(Pixel(25, 25), kRed);
  EXPECT_EQ(Pixel(5, 5), 0u);
}

}  // namespace
}  // namespace ludora::test
