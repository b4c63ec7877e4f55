/*
 * Checks how the frames of a GIF become images of the full canvas size, through sprite loading and
 * through the frame decoder itself. Most tests list their frames as Frame records, let WriteGif
 * encode them with giflib into a scratch directory, and compare the loaded pixels as text from At.
 * A tiny file that declares a huge frame is spelled out byte by byte instead. The pixel limit is
 * an argument of the decoding functions, so refusals can be provoked with very small pictures.
 */
#include "resources/gif_frames.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "resources/sprite.h"
#include "support/test_support.h"

namespace ludora {
namespace {

// The pixels are palette indices, row by row, and must number width * height, because WriteGif
// hands giflib that many. The place and size may reach beyond the canvas.
struct Frame {
  int left, top, width, height;
  std::vector<GifByteType> pixels;
  int disposal;
  int transparent;
};

// Writes a GIF of `width` × `height` with the palette black, red, green, blue.
void WriteGif(const std::string& path, int width, int height, const std::vector<Frame>& frames) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  ASSERT_NE(gif, nullptr);
  std::array<GifColorType, 4> colors{{{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}}};
  ColorMapObject* map = GifMakeMapObject(4, colors.data());
  // Must come before the screen descriptor, since that call writes the file header with the
  // version in it.
  EGifSetGifVersion(gif, true);
  ASSERT_EQ(EGifPutScreenDesc(gif, width, height, 2, 0, map), GIF_OK);
  // Each frame is copied because EGifPutLine wants pixels it may write to, while the list is
  // const.
  for (Frame f : frames) {
    // The control block goes out ahead of the image descriptor, as it applies to the image that
    // follows it.
    GraphicsControlBlock control{f.disposal, false, 0, f.transparent};
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    ASSERT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension), GIF_OK);
    ASSERT_EQ(EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, false, nullptr), GIF_OK);
    ASSERT_EQ(EGifPutLine(gif, f.pixels.data(), f.width * f.height), GIF_OK);
  }
  EGifCloseFile(gif, &error);
  // giflib keeps its own copy of the colour map, so this one is still ours to free.
  GifFreeMapObject(map);
}

// A pixel as "r,g,b" for readable failures.
std::string At(const TBitmap32& image, int x, int y) {
  // Pixels are stored blue first, hence the reversed order of the three bytes.
  const uint8_t* p = image.Pixel(x, y);
  return std::to_string(p[2]) + "," + std::to_string(p[1]) + "," + std::to_string(p[0]);
}

TEST(GifFrames, FramesAreComposedOnTheCanvasColourAndKeptOnlyWhenNotDisposed) {
  test::ScratchDir dir("gif_frames");
  const std::string path = (dir / "anim.GIF").string();
  WriteGif(path, 3, 2,
           {{1, 0, 2, 1, {1, 2}, DISPOSE_DO_NOT, 2},             // red, then a transparent pixel
            {0, 1, 1, 1, {3}, DISPOSAL_UNSPECIFIED, NO_TRANSPARENT_COLOR},  // builds on the first
            {2, 1, 1, 1, {0}, DISPOSE_BACKGROUND, NO_TRANSPARENT_COLOR}});  // starts afresh
  const std::string canvas = "64,128,0";
  CSprite sprite;
  // The count passed is 1, yet three images are expected. The upper-case extension must be
  // recognised as well.
  ASSERT_TRUE(LoadSpriteFromFile(sprite, path, 1, false, false, 2, 1));  // the count is the file's
  ASSERT_EQ(sprite.images.size(), 3u);
  for (const TBitmap32& image : sprite.images) {
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
  }
  // Six pixels per frame, row by row. Frame 1 keeps the red because frame 0 asks not to be
  // disposed. Frame 1 leaves its disposal unspecified, so its picture, with the red in it, is gone
  // before frame 2 is drawn.
  const std::vector<std::array<std::string, 6>> expected = {
      {canvas, "255,0,0", canvas, canvas, canvas, canvas},
      {canvas, "255,0,0", canvas, "0,0,255", canvas, canvas},
      {canvas, canvas, canvas, canvas, canvas, "0,0,0"},
  };
  for (size_t f = 0; f < expected.size(); ++f) {
    for (int i = 0; i < 6; ++i) EXPECT_EQ(At(sprite.images[f], i % 3, i / 3), expected[f][i]) << "frame " << f << " pixel " << i;
  }
  EXPECT_EQ(sprite.origin_x, 2);
  EXPECT_EQ(sprite.origin_y, 1);
}

TEST(GifFrames, RemovingTheBackgroundFindsTheCanvasColourInTheCorner) {
  test::ScratchDir dir("gif_frames");
  const std::string path = (dir / "hole.gif").string();
  WriteGif(path, 2, 1, {{0, 0, 2, 1, {1, 2}, DISPOSAL_UNSPECIFIED, 2}});
  CSprite sprite;
  ASSERT_TRUE(LoadSpriteFromFile(sprite, path, 1, true, false, 0, 0));
  ASSERT_EQ(sprite.images.size(), 1u);
  // The bottom-left pixel is red here, so red is what the treatment removes.
  EXPECT_EQ(sprite.images[0].Pixel(0, 0)[3], 0);
  // The transparent pixel was filled with the canvas colour, which is not red, so it stays opaque.
  EXPECT_EQ(sprite.images[0].Pixel(1, 0)[3], 255);
}

TEST(GifFrames, RefusesWhatIsNotAReadableGif) {
  test::ScratchDir dir("gif_frames");
  CSprite sprite;
  EXPECT_FALSE(LoadSpriteFromFile(sprite, (dir / "missing.gif").string(), 1, false, false, 0, 0));
  test::WriteFileText(dir / "text.gif", "not a picture");
  EXPECT_FALSE(LoadSpriteFromFile(sprite, (dir / "text.gif").string(), 1, false, false, 0, 0));
  // Too many pixels over all frames.
  WriteGif((dir / "big.gif").string(), 4, 4, {{0, 0, 1, 1, {1}, 0, NO_TRANSPARENT_COLOR}});
  // The canvas counts, not the frame: one frame on 4 x 4 is 16 pixels although the frame covers a
  // single one. A limit of exactly 16 is still allowed.
  EXPECT_FALSE(LoadGifFrames((dir / "big.gif").string(), 15).has_value());
  EXPECT_TRUE(LoadGifFrames((dir / "big.gif").string(), 16).has_value());
}

// A frame may declare itself far larger than its canvas; its size is
// checked against the limit before anything is allocated for it.
TEST(GifFrames, AFrameLargerThanTheLimitIsRefusedBeforeItsPixelsAreRead) {
  const std::vector<uint8_t> file = {
      'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x80, 0, 0,  // a 2x2 screen with two colours
      0, 0, 0, 255, 255, 255,                                // the global colour table
      0x2C, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0,          // a 65535x65535 frame
      2, 2, 0x4C, 0x01, 0, 0x3B};
  // The limit of 2^26 is about 67 million pixels. The canvas of 4 is far below it, but the frame's
  // 65535 x 65535 is over 4 billion.
  EXPECT_FALSE(DecodeGifFrames(file.data(), file.size(), int64_t{1} << 26).has_value());
}

TEST(GifFrames, AFrameBeyondTheCanvasIsClippedAndADamagedTailKeepsTheWholeFrames) {
  test::ScratchDir dir("gif_frames");
  const std::string path = (dir / "wide.gif").string();
  WriteGif(path, 2, 1,
           {{0, 0, 3, 2, {1, 2, 3, 3, 3, 3}, DISPOSAL_UNSPECIFIED, NO_TRANSPARENT_COLOR},
            {1, 0, 1, 1, {3}, DISPOSAL_UNSPECIFIED, NO_TRANSPARENT_COLOR}});
  const std::string text = test::ReadFileText(path);
  std::vector<uint8_t> bytes(text.begin(), text.end());
  auto frames = DecodeGifFrames(bytes.data(), bytes.size(), 1000);
  ASSERT_TRUE(frames.has_value());
  ASSERT_EQ(frames->size(), 2u);
  // The 3 x 2 frame shows just its first two pixels on the 2 x 1 canvas, red and green.
  EXPECT_EQ(At((*frames)[0], 0, 0), "255,0,0");
  EXPECT_EQ(At((*frames)[0], 1, 0), "0,255,0");
  EXPECT_EQ(At((*frames)[1], 1, 0), "0,0,255");
  bytes.resize(bytes.size() - 6);  // the second frame's data is cut short
  frames = DecodeGifFrames(bytes.data(), bytes.size(), 1000);
  ASSERT_TRUE(frames.has_value());
  // The damage costs the second frame alone; the result is still a success.
  EXPECT_EQ(frames->size(), 1u);
}

}  // namespace
}  // namespace ludora
