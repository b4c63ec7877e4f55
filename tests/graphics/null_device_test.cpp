// Once the device is gone (or before it starts) drawing goes to the null
// device: the built-ins do nothing and answer what a game without graphics
// gets, and nothing is written.
#include <filesystem>

#include "graphics/graphics_harness.h"

namespace ludora::test {
namespace {

TEST_F(GraphicsTest, WithoutADeviceDrawingDoesNothing) {
  ReleaseGraphics(game);
  const RenderDevice* none = DeviceOf(game);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->DrawingWidth(), 0);
  Call("draw_set_blend_mode", {1.0});
  Call("texture_set_interpolation", {1.0});
  Call("draw_clear", {255.0});
  Call("draw_rectangle", {0.0, 0.0, 10.0, 10.0, 0.0});
  Call("draw_text", {0.0, 0.0, S("text")});
  EXPECT_EQ(Call("surface_create", {8.0, 8.0}).Real(), -1);
  EXPECT_EQ(Call("draw_getpixel", {0.0, 0.0}).Real(), 0);
  EXPECT_EQ(Call("texture_exists", {0.0}).Real(), 0);
  const std::filesystem::path shot = std::filesystem::temp_directory_path() / "ludora_null_device.png";
  std::filesystem::remove(shot);
  Call("screen_save", {S(shot.string())});
  EXPECT_FALSE(std::filesystem::exists(shot));
  EXPECT_EQ(LastError(), "");
}

}  // namespace
}  // namespace ludora::test
