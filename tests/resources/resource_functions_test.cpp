// The resource functions as game code calls them: every message, the
// values of missing resources, round trips through saved files, the
// sprite and background files, and the mends (a failed replace keeps the
// resource, self-merge and self-assign, bounded sizes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/color.h"
#include "base/png.h"
#include "resources/gradient.h"
#include "resources/resource_files_support.h"
#include "support/builtin_caller.h"
#include "support/test_support.h"

namespace ludora {
namespace {

using test::S;

// Calls the resource functions by name on a game of its own, with a scratch directory for the
// files they read and write. Results are checked through return values, the last error text and
// the records in game.res.
class ResourceFunctions : public ::testing::Test, public test::BuiltinCaller {
 protected:
  ResourceFunctions() : dir_("resource_functions") {
    // With display, logging and aborting off, a provoked error neither interrupts the run nor
    // leaves a log; the tests read its text from LastError.
    game.settings.DisplayErrors = false;
    game.settings.WriteErrorLog = false;
    game.settings.AbortOnErrors = false;
  }
  std::string File(const std::string& name) const { return (dir_ / name).string(); }
  // A w x h background of one colour saved as a PNG; its path.
  std::string ColorPng(const std::string& name, int w, int h, int color) {
    // Goes through the game functions themselves, so these must work before the tests that use the
    // file can. The background is deleted again, and just the file remains.
    const RValue b = Call("background_create_color", {double(w), double(h), double(color)});
    Call("background_save", {b, S(File(name))});
    Call("background_delete", {b});
    return File(name);
  }
  void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    // The string is built from a range, so zero bytes inside the data are kept.
    test::WriteFileText(dir_ / name, std::string(bytes.begin(), bytes.end()));
  }
  double Real(const char* name, std::initializer_list<RValue> args) { return Call(name, args).Real(); }

  test::ScratchDir dir_;
};

TEST_F(ResourceFunctions, EveryMessageOfTheFamilies) {
  const double sprite = Real("sprite_add", {S(ColorPng("a.png", 4, 4, 255)), 1, 0, 0, 0, 0});
  const double font = Real("font_add", {S(""), 12, 0, 0, 32, 127});
  const double object = Real("object_add", {});
  const double room = Real("room_add", {});
  // Far above the index of anything this test creates, so it is missing for each kind of resource.
  const double missing = 77;
  ASSERT_GE(sprite, 0);
  struct Case {
    const char* function;
    std::vector<RValue> args;
    const char* message;
  };
  // Where a function takes two resources, there is a row for each of them that can be missing. The
  // valid ones come from above, so the message can be blamed on the missing one alone.
  const Case cases[] = {
      {"sprite_add_from_screen", {missing, 0, 0, 4, 4, 0, 0}, "Trying to add to non-existing sprite."},
      {"sprite_add_from_surface", {missing, 0, 0, 0, 4, 4, 0, 0}, "Trying to add to non-existing sprite."},
      {"sprite_replace", {missing, S("x.png"), 1, 0, 0, 0, 0}, "Trying to replace non-existing sprite."},
      {"sprite_replace_sprite", {missing, S("x.ldspr")}, "Trying to replace non-existing sprite."},
      {"sprite_delete", {missing}, "Trying to delete non-existing sprite."},
      {"sprite_duplicate", {missing}, "Trying to duplicate non-existing sprite."},
      {"sprite_assign", {sprite, missing}, "Error assigning a sprite."},
      {"sprite_merge", {missing, sprite}, "Trying to merge to non-existing sprite."},
      {"sprite_merge", {sprite, missing}, "Trying to merge from non-existing sprite."},
      {"sprite_save", {missing, 0, S("s.png")}, "Trying to save non-existing sprite bitmap."},
      {"sprite_save", {sprite, 0, S("")}, "Trying to save sprite bitmap to empty image file name."},
      {"sprite_save_strip", {missing, S("s.png")}, "Trying to save non-existing sprite bitmap."},
      {"sprite_save_strip", {sprite, S("")}, "Trying to save sprite bitmap to empty image file name."},
      {"sprite_collision_mask", {missing, 0, 0, 0, 0, 0, 0, 0, 0}, "Trying to set collision mode for non-existing sprite."},
      {"background_replace", {missing, S("x.png"), 0, 0}, "Trying to replace non-existing background."},
      {"background_replace_background", {missing, S("x.ldbck")}, "Trying to replace non-existing background."},
      {"background_delete", {missing}, "Trying to delete non-existing background."},
      {"background_duplicate", {missing}, "Trying to duplicate non-existing background."},
      {"background_assign", {0, missing}, "Error assigning a background."},
      {"background_save", {missing, S("b.png")}, "Trying to save non-existing background bitmap."},
      {"sound_replace", {missing, S("x.wav"), 0, 1}, "Trying to replace non-existing sound."},
      {"sound_delete", {missing}, "Trying to delete non-existing sound."},
      {"font_add_sprite", {missing, 32, 1, 0}, "Trying to create font from non-existing sprite."},
      {"font_replace", {missing, S(""), 12, 0, 0, 32, 127}, "Trying to replace non-existing font."},
      {"font_replace_sprite", {missing, sprite, 32, 1, 0}, "Trying to replace non-existing font."},
      {"font_replace_sprite", {font, missing, 32, 1, 0}, "Trying to replace font from non-existing sprite."},
      {"font_delete", {missing}, "Trying to delete non-existing font."},
      {"path_duplicate", {missing}, "Trying to duplicate non-existing path."},
      {"script_execute", {missing, 1, 2}, "Trying to execute non-existing script."},
      {"timeline_delete", {missing}, "Trying to delete non-existing timeline."},
      {"object_set_parent", {object, missing}, "Setting a non-existing parent."},
      {"object_set_parent", {object, object}, "Creating a cycle in the parent relation."},
      {"object_delete", {missing}, "Trying to delete non-existing object."},
      {"room_duplicate", {missing}, "Trying to duplicate non-existing room."},
      {"room_assign", {room, missing}, "Error assigning a room."},
      {"room_tile_add", {room, missing, 0, 0, 8, 8, 0, 0, 0}, "Background does not exist."},
      {"room_tile_add_ext", {room, missing, 0, 0, 8, 8, 0, 0, 0, 1, 1, 1}, "Background does not exist."},
      {"action_replace_sprite", {missing, S("x.png"), 1}, "Trying to replace non-existing resource."},
      {"action_replace_sprite", {sprite, S(File("none.png")), 1}, "File does not exist."},
      {"action_replace_background", {missing, S("x.png")}, "Trying to replace non-existing resource."},
      {"action_replace_sound", {missing, S("x.wav")}, "Trying to replace non-existing resource."},
  };
  for (const Case& c : cases) {
    const int index = Functions().Find(c.function);
    // Stops at a name that is not in the function table, before it is used as an index.
    ASSERT_GE(index, 0) << c.function;
    // The table is const and the call takes a pointer to its arguments, so each row gets its own
    // copy, alive until the handler returns.
    std::vector<RValue> values = c.args;
    game.errors->error_occurred = false;
    BuiltinCall call{game, self, nullptr, static_cast<int>(values.size()), values.data()};
    RValue result;
    Functions().At(index).handler(call, result);
    EXPECT_EQ(LastError(), c.message) << c.function;
  }
  // Nothing above changed the sprite.
  EXPECT_EQ(Real("sprite_get_width", {sprite}), 4);
}

TEST_F(ResourceFunctions, MissingResourcesReadAsMinusOneUndefinedOrEmpty) {
  // A sprite is made and deleted first, so index 0 is a freed slot for sprites, while for the
  // other kinds nothing was ever added.
  Call("sprite_add", {S(ColorPng("d.png", 2, 2, 0)), 1, 0, 0, 0, 0});
  Call("sprite_delete", {0});
  struct Case {
    const char* function;
    RValue want;
  };
  const Case cases[] = {
      {"sprite_exists", 0.0},         {"sprite_get_width", -1.0},      {"sprite_get_number", -1.0},
      {"sprite_get_bbox_left", -1.0}, {"sprite_name", S("<undefined>")}, {"background_get_height", -1.0},
      {"sound_get_kind", -1.0},       {"sound_get_preload", -1.0},     {"font_get_size", -1.0},
      {"font_get_fontname", S("")},   {"script_get_text", S("")},      {"script_name", S("<undefined>")},
      {"timeline_exists", 0.0},       {"object_get_parent", -1.0},     {"object_get_name", S("<undefined>")},
      {"room_exists", 0.0},           {"room_get_name", S("<undefined>")},
  };
  for (const Case& c : cases) {
    const RValue got = Call(c.function, {0});
    // The type is compared as well as both readings, so a number cannot pass for a string that
    // happens to read the same.
    EXPECT_EQ(got.IsString(), c.want.IsString()) << c.function;
    EXPECT_EQ(got.Text(), c.want.Text()) << c.function;
    EXPECT_EQ(got.Real(), c.want.Real()) << c.function;
    // Asking about a missing resource is not an error: the answer itself tells, and no message is
    // raised.
    EXPECT_EQ(LastError(), "") << c.function;
  }
}

TEST_F(ResourceFunctions, SavedImagesLoadBackWithTheSamePixels) {
  // A sprite with alpha: half-transparent red on a transparent corner.
  TBitmap32 image;
  image.Resize(3, 2);
  for (int i = 0; i < 6; ++i) {
    uint8_t* p = image.pixels.data() + i * 4;
    // Blue rises by 10 and alpha by 40 from pixel to pixel, up to 50 and 200, so pixels swapped,
    // shifted or flattened on the way through a file would show.
    p[0] = static_cast<uint8_t>(10 * i), p[1] = 20, p[2] = 200, p[3] = static_cast<uint8_t>(i == 0 ? 0 : 40 * i);
  }
  ASSERT_TRUE(SavePng(image, File("src.png")));
  const double s = Real("sprite_add", {S(File("src.png")), 1, 0, 0, 1, 2});
  ASSERT_GE(s, 0);
  EXPECT_EQ(Real("sprite_get_xoffset", {s}), 1);
  // The upper-case extension must still choose PNG, the format that keeps the alpha needed for the
  // comparison below.
  Call("sprite_save", {s, 0, S(File("out.PNG"))});
  const double back = Real("sprite_add", {S(File("out.PNG")), 1, 0, 0, 0, 0});
  ASSERT_GE(back, 0);
  // Compares with the sprite as first loaded rather than with `image`, so it tests exactly one
  // save and load.
  EXPECT_EQ(game.res.sprites.Get(static_cast<int>(back))->images[0], game.res.sprites.Get(static_cast<int>(s))->images[0]);

  // Any other extension writes a bitmap; the strip is PNG whatever the name.
  Call("sprite_merge", {s, s});
  EXPECT_EQ(Real("sprite_get_number", {s}), 2);
  Call("sprite_save", {s, 1, S(File("out.bmp"))});
  Call("sprite_save_strip", {s, S(File("strip.bmp"))});
  Call("sprite_save", {s, 5, S(File("none.png"))});  // no such image: nothing
  // A bitmap file begins with the letters BM. A PNG begins with the byte 0x89 and then the letters
  // PNG, which is why the next check starts at position 1.
  EXPECT_EQ(test::ReadFileText(dir_ / "out.bmp").substr(0, 2), "BM");
  EXPECT_EQ(test::ReadFileText(dir_ / "strip.bmp").substr(1, 3), "PNG");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "none.png"));
  const auto strip = LoadImageFile(File("strip.bmp"));
  ASSERT_TRUE(strip);
  // Two images of width 3 side by side make 6; the height stays 2.
  EXPECT_EQ(strip->width, 6);
  EXPECT_EQ(strip->height, 2);
}

TEST_F(ResourceFunctions, AFailedReplaceKeepsTheResource) {
  // The unusual sizes, 5 x 3 and 6 x 2, serve as marks by which the untouched resources are known
  // later.
  const double s = Real("sprite_add", {S(ColorPng("k.png", 5, 3, 0xFF)), 1, 0, 0, 0, 0});
  const double b = Real("background_add", {S(ColorPng("kb.png", 6, 2, 0xFF)), 0, 0});
  // Starts like a PNG but ends after seven bytes, before even the eight-byte signature is
  // complete.
  WriteBytes("junk.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
  EXPECT_EQ(Real("sprite_replace", {s, S(File("junk.png")), 1, 0, 0, 0, 0}), 0);
  EXPECT_EQ(Real("sprite_replace", {s, S(File("gone.png")), 1, 0, 0, 0, 0}), 0);
  EXPECT_EQ(Real("sprite_replace_sprite", {s, S(File("junk.png"))}), 0);
  EXPECT_EQ(Real("background_replace", {b, S(File("junk.png")), 0, 0}), 0);
  EXPECT_EQ(Real("background_replace_background", {b, S(File("junk.png"))}), 0);
  EXPECT_EQ(Real("sprite_get_width", {s}), 5);
  EXPECT_EQ(Real("background_get_width", {b}), 6);
  // Taken before the failing adds, so the later comparison shows that a failed add leaves no
  // half-made sprite in the list.
  const int sprites = game.res.sprites.Count();
  EXPECT_EQ(Real("sprite_add", {S(File("junk.png")), 1, 0, 0, 0, 0}), -1);
  EXPECT_EQ(Real("sprite_add_sprite", {S(File("junk.png"))}), -1);
  EXPECT_EQ(Real("sound_add", {S(File("gone.wav")), 0, 1}), -1);
  EXPECT_EQ(game.res.sprites.Count(), sprites);
  EXPECT_EQ(game.res.sounds.Count(), 0);
  // A file that cannot be read is told by the return value, 0 from a replace and -1 from an add,
  // and not by an error message.
  EXPECT_EQ(LastError(), "");
}

// Images added to a sprite take its size by nearest neighbour: destination
// pixel x reads source pixel floor(x * source width / destination width).
TEST_F(ResourceFunctions, MergeScalesToTheSpriteSizeAndSelfMergeDoubles) {
  TBitmap32 wide;
  wide.Resize(4, 1);
  // Red holds 10 plus the column, so a pixel of the scaled image tells which column it was read
  // from.
  for (int x = 0; x < 4; ++x) wide.Pixel(x, 0)[2] = static_cast<uint8_t>(10 + x), wide.Pixel(x, 0)[3] = 255;
  ASSERT_TRUE(SavePng(wide, File("wide.png")));
  const double small = Real("sprite_add", {S(ColorPng("small.png", 2, 1, 0)), 1, 0, 0, 0, 0});
  const double big = Real("sprite_add", {S(File("wide.png")), 1, 0, 0, 0, 0});
  Call("sprite_merge", {small, big});
  const CSprite& merged = *game.res.sprites.Get(static_cast<int>(small));
  ASSERT_EQ(merged.images.size(), 2u);
  EXPECT_EQ(merged.images[1].width, 2);
  // Going from width 4 to 2, column 0 reads source column 0, which is 10, and column 1 reads
  // floor(1 * 4 / 2) = 2, which is 12.
  EXPECT_EQ(merged.images[1].Pixel(0, 0)[2], 10);
  EXPECT_EQ(merged.images[1].Pixel(1, 0)[2], 12);
  // Each merge adds the images the sprite had at its start: 1 becomes 2, then 4. Reading from the
  // same list that is growing must neither run on nor use moved images.
  Call("sprite_merge", {big, big});
  Call("sprite_merge", {big, big});
  EXPECT_EQ(Real("sprite_get_number", {big}), 4);
  // Assigning a sprite to itself must not empty it before it is copied.
  Call("sprite_assign", {big, big});
  EXPECT_EQ(Real("sprite_get_number", {big}), 4);
  const double b = Real("background_create_color", {3, 3, 0});
  Call("background_assign", {b, b});
  EXPECT_EQ(Real("background_get_width", {b}), 3);
  EXPECT_EQ(LastError(), "");
}

TEST_F(ResourceFunctions, SpriteAndBackgroundFilesReadBack) {
  test::SpriteFileFields f;
  f.origin_x = 3, f.origin_y = 4;
  TBitmap32 image;
  image.Resize(8, 6);
  // Starts at byte 3 and goes in steps of 4, so it sets just the alpha and makes each pixel
  // opaque.
  for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  f.images = {image, image};
  f.box_mode = 2;  // manual, stored left, right, bottom, top
  // Four different values, so that two sides read in the wrong order would be noticed below.
  f.left = 1, f.right = 5, f.bottom = 4, f.top = 2;
  f.shape = 1;
  WriteBytes("a.ldspr", test::SpriteFileBytes(f));
  const double s = Real("sprite_add_sprite", {S(File("a.ldspr"))});
  ASSERT_GE(s, 0);
  EXPECT_EQ(Real("sprite_get_number", {s}), 2);
  EXPECT_EQ(Real("sprite_get_xoffset", {s}), 3);
  EXPECT_EQ(Real("sprite_get_bbox_left", {s}), 1);
  EXPECT_EQ(Real("sprite_get_bbox_right", {s}), 5);
  EXPECT_EQ(Real("sprite_get_bbox_top", {s}), 2);
  EXPECT_EQ(Real("sprite_get_bbox_bottom", {s}), 4);

  f.version = 710;
  WriteBytes("old.ldspr", test::SpriteFileBytes(f));
  // A file with a version the reader does not accept is refused as a whole, although the rest of
  // its content is the same as before.
  EXPECT_EQ(Real("sprite_add_sprite", {S(File("old.ldspr"))}), -1);

  WriteBytes("a.ldbck", test::BackgroundFileBytes(image));
  const double b = Real("background_add_background", {S(File("a.ldbck"))});
  EXPECT_EQ(Real("background_get_width", {b}), 8);

  // The replace actions pick the reader by the extension in any case, and
  // an image file keeps the sprite's origin.
  std::filesystem::copy_file(dir_ / "a.ldspr", dir_ / "B.LDSPR");
  // Sets the origin to 0 first, so the 3 read afterwards can only have come from the file.
  Call("sprite_set_offset", {s, 0, 0});
  Call("action_replace_sprite", {s, S(File("B.LDSPR")), 1});
  EXPECT_EQ(Real("sprite_get_xoffset", {s}), 3);
  // The 9 x 9 image is cut into 3 strips of width 3. The origin of 3 from the sprite file stays,
  // as a plain image carries none.
  Call("action_replace_sprite", {s, S(ColorPng("c.png", 9, 9, 0)), 3});
  EXPECT_EQ(Real("sprite_get_number", {s}), 3);
  EXPECT_EQ(Real("sprite_get_xoffset", {s}), 3);
  EXPECT_EQ(Real("sprite_get_width", {s}), 3);
  EXPECT_EQ(LastError(), "");
}

// Every prefix of a good file, and counts and sizes far beyond the bytes,
// are refused without a crash and without an allocation to match.
TEST(ResourceFiles, TruncatedOrLyingFilesAreRefused) {
  test::SpriteFileFields f;
  TBitmap32 image;
  image.Resize(3, 2);
  f.images = {image};
  const std::vector<uint8_t> good = test::SpriteFileBytes(f);
  CSprite sprite;
  // The whole file must decode first; otherwise the refusals below would prove nothing about the
  // missing bytes.
  ASSERT_TRUE(DecodeSpriteFile(good.data(), good.size(), sprite));
  // Runs through each length from 0 to one byte short, so the data ends once inside or between
  // each of the fields of the file.
  for (size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(DecodeSpriteFile(good.data(), n, sprite)) << n;
  const std::vector<uint8_t> background = test::BackgroundFileBytes(image);
  CBackground b;
  ASSERT_TRUE(DecodeBackgroundFile(background.data(), background.size(), b));
  for (size_t n = 0; n < background.size(); ++n) EXPECT_FALSE(DecodeBackgroundFile(background.data(), n, b)) << n;

  // The file now claims 2^30 images while holding one.
  f.count = 1 << 30;
  const std::vector<uint8_t> lying = test::SpriteFileBytes(f);
  EXPECT_FALSE(DecodeSpriteFile(lying.data(), lying.size(), sprite));
  CStream body;  // an image that claims 2^30 x 2^30 pixels and holds 4 bytes
  // The sides are chosen so that their product, 2^60, would wrap to 0 in 32 bits, and a size check
  // done in that width would let it pass.
  for (int32_t v : {kBackgroundFileVersion, 1, 0, 0, 0, 0, 0, 0, 800, 1 << 30, 1 << 30, 4, 0}) WriteInt(body, v);
  CStream file;
  WriteInt(file, kResourceFileMagic);
  WriteCompressedBlock(file, body);
  const std::vector<uint8_t> giant = file.TakeBytes();
  EXPECT_FALSE(DecodeBackgroundFile(giant.data(), giant.size(), b));
  EXPECT_EQ(b.image.width, 3);  // the last good read is kept
}

TEST(Gradients, KindsFollowTheirFigures) {
  const uint32_t black = 0, white = 0xFFFFFF;
  // One channel is enough for the black to white gradients, as their three channels are equal.
  auto red = [](const TBitmap32& im, int x, int y) { return int(im.Pixel(x, y)[2]); };
  const TBitmap32 horizontal = GradientImage(4, 2, black, white, 0);
  // The share is the column over the width, so column 1 of 4 gives 63.75, rounded to 64, and the
  // last one 191.25. The second colour itself is not reached.
  EXPECT_EQ(red(horizontal, 0, 1), 0);
  EXPECT_EQ(red(horizontal, 1, 1), 64);
  EXPECT_EQ(red(horizontal, 2, 1), 128);  // 127.5 to even
  EXPECT_EQ(red(horizontal, 3, 1), 191);
  const TBitmap32 vertical = GradientImage(2, 4, black, white, 1);
  EXPECT_EQ(red(vertical, 1, 1), 64);
  // 26 nested rectangles on 100 x 50; the innermost that covers a pixel is
  // 24 (rectangle 25 covers rows 25..24: nothing).
  const TBitmap32 rectangles = GradientImage(100, 50, black, white, 2);
  EXPECT_EQ(red(rectangles, 0, 0), 0);
  // Pixel (10, 3) is three rows from the top edge, nearer than to any other, so rectangle 3 is the
  // innermost that covers it and its share is 3/25.
  EXPECT_EQ(red(rectangles, 10, 3), int(MergeColor(black, white, 3.0 / 25)) & 0xFF);
  EXPECT_EQ(red(rectangles, 50, 24), int(MergeColor(black, white, 24.0 / 25)) & 0xFF);
  // No share to divide: the first colour, never NaN.
  EXPECT_EQ(red(GradientImage(1, 1, black, white, 2), 0, 0), 0);
  EXPECT_EQ(red(GradientImage(1, 5, black, white, 4), 0, 0), 0);
  // Another kind, or a size below 1: the first colour, at least 1 x 1.
  const TBitmap32 plain = GradientImage(0, -3, 0x123456, white, 12);
  EXPECT_EQ(plain.width, 1);
  EXPECT_EQ(plain.height, 1);
  // Red is the lowest byte of a colour number, so 0x123456 has a red of 0x56.
  EXPECT_EQ(red(plain, 0, 0), 0x56);
  EXPECT_EQ(plain.Pixel(0, 0)[3], 255);
  // Corner circles: colour 2 near the corner, colour 1 beyond m.
  const TBitmap32 corner = GradientImage(10, 10, black, white, 8);
  // Even the corner pixel lies in the circle with share 1/10, so it is almost but not fully the
  // second colour.
  EXPECT_EQ(red(corner, 0, 0), int(MergeColor(white, black, 1.0 / 10)) & 0xFF);
  // The opposite corner is about 12.7 away, beyond the radius of 10, and has the first colour.
  EXPECT_EQ(red(corner, 9, 9), 0);
  const TBitmap32 far_corner = GradientImage(10, 10, black, white, 11);
  // Kind 11 is the same figure seen from the opposite corner.
  EXPECT_EQ(red(far_corner, 9, 9), int(MergeColor(white, black, 1.0 / 10)) & 0xFF);
  // Ellipses: the centre is the innermost, the corners the outermost colour.
  const TBitmap32 ellipses = GradientImage(21, 11, black, white, 3);
  EXPECT_EQ(red(ellipses, 0, 0), 0);
  EXPECT_EQ(red(ellipses, 10, 5), int(MergeColor(black, white, 5.0 / 5)) & 0xFF);
  // For the remaining kinds just the size and full opacity are checked.
  for (int kind : {4, 5, 6, 7, 9, 10}) {
    const TBitmap32 im = GradientImage(16, 12, black, white, kind);
    EXPECT_EQ(im.width, 16) << kind;
    for (size_t i = 3; i < im.pixels.size(); i += 4) ASSERT_EQ(im.pixels[i], 255) << kind;
  }
}

TEST_F(ResourceFunctions, HugeOrNegativeSizesMakeNothing) {
  EXPECT_EQ(Real("background_create_color", {-5, 10, 0}), -1);
  EXPECT_EQ(Real("background_create_color", {1e9, 1e9, 0}), -1);
  EXPECT_EQ(Real("background_create_gradient", {1e9, 1e9, 0, 0, 0}), -1);
  // Unlike background_create_color, which refuses a negative size, a gradient raises a size below
  // 1 to 1.
  EXPECT_GE(Real("background_create_gradient", {-5, 0, 0, 0, 0}), 0);
  // The gradient has index 0, which shows that the three refused calls before it took no place in
  // the list.
  EXPECT_EQ(Real("background_get_width", {0}), 1);
  // A picture whose header claims 20000 x 20000 pixels is refused before
  // anything of that size is made.
  std::vector<uint8_t> png = EncodePng(GradientImage(2, 2, 0, 0, 0));
  const uint8_t side[4] = {0, 0, 0x4E, 0x20};  // 20000, big-endian, in IHDR
  // In a PNG the eight signature bytes are followed by four of chunk length and four of chunk
  // type, so the width starts at byte 16 and the height at 20.
  std::copy(side, side + 4, png.begin() + 16);
  std::copy(side, side + 4, png.begin() + 20);
  WriteBytes("huge.png", png);
  EXPECT_EQ(Real("sprite_add", {S(File("huge.png")), 1, 0, 0, 0, 0}), -1);
  EXPECT_EQ(Real("background_add", {S(File("huge.png")), 0, 0}), -1);
  // A strip count far beyond the width: one strip per column.
  EXPECT_EQ(Real("sprite_get_number", {Real("sprite_add", {S(ColorPng("n.png", 5, 2, 0)), 1e9, 0, 0, 0, 0})}), 5);
}

TEST_F(ResourceFunctions, SoundsAreAddedReplacedAndDeleted) {
  // 64 equal bytes are no sound in a known format, yet adding and replacing take the file.
  test::WriteFileText(dir_ / "noise.raw", std::string(64, 'x'));
  const double s = Real("sound_add", {S(File("noise.raw")), 0, 0});
  // Index 0 is required because the default name checked next ends in the index.
  ASSERT_EQ(s, 0);
  EXPECT_EQ(Call("sound_get_name", {s}).Text(), "__newsound0");
  EXPECT_EQ(Real("sound_get_preload", {s}), 0);
  // Asks for preload 1 with a file that is not there, so a replace that changed the settings
  // before reading the file would be seen in the next line.
  EXPECT_EQ(Real("sound_replace", {s, S(File("gone.wav")), 1, 1}), 0);
  EXPECT_EQ(Real("sound_get_preload", {s}), 0);  // a failed replace keeps the sound
  EXPECT_EQ(Real("sound_replace", {s, S(File("noise.raw")), 1, 1}), 1);
  EXPECT_EQ(Real("sound_get_preload", {s}), 1);
  Call("sound_delete", {s});
  EXPECT_EQ(Real("sound_exists", {s}), 0);
  EXPECT_EQ(LastError(), "");
}

TEST_F(ResourceFunctions, ObjectsTimeLinesAndRoomsChangeTheirRecords) {
  const double o = Real("object_add", {});
  const double p = Real("object_add", {});
  EXPECT_EQ(Call("object_get_name", {o}).Text(), "__newobject" + std::to_string(int(o)));
  EXPECT_EQ(Real("object_get_visible", {o}), 1);
  EXPECT_EQ(Real("object_get_sprite", {o}), -1);
  Call("object_set_parent", {o, p});
  EXPECT_EQ(Real("object_is_ancestor", {o, p}), 1);
  // An object does not count as its own ancestor.
  EXPECT_EQ(Real("object_is_ancestor", {o, o}), 0);
  // o already has p as its parent, so making o the parent of p would close a ring, and a walk up
  // the parents would not end.
  Call("object_set_parent", {p, o});
  EXPECT_EQ(LastError(), "Creating a cycle in the parent relation.");
  // A negative parent means none and is accepted, while a missing index from 0 up raises an error.
  Call("object_set_parent", {o, -5});
  EXPECT_EQ(Real("object_get_parent", {o}), -1);
  Call("object_event_add", {o, 12, 0, S("x = 1;")});   // no such type
  Call("object_event_add", {o, 7, -1, S("x = 1;")});   // no such number
  Call("object_event_add", {o, 7, 1e9, S("x = 1;")});  // none can happen
  EXPECT_TRUE(game.res.objects.Get(int(o))->events[7].empty());

  const double t = Real("timeline_add", {});
  Call("timeline_moment_add", {t, 5, S("a = 1;")});
  Call("timeline_moment_add", {t, 5, S("b = 2;")});
  Call("timeline_moment_add", {t, 2, S("c = 3;")});
  const CTimeLine& tl = *game.res.timelines.Get(int(t));
  // Two adds at step 5 share one moment and become two actions in it. Step 2 was added last but
  // sorts before it, so step 5 is at index 1.
  ASSERT_EQ(tl.moments.size(), 2u);
  EXPECT_EQ(tl.moments[1].step, 5);
  EXPECT_EQ(tl.moments[1].event.actions.size(), 2u);
  Call("timeline_moment_clear", {t, 5});
  // Clearing a step removes its moment from the list and does not leave an empty one behind.
  EXPECT_EQ(tl.moments.size(), 1u);

  const double r = Real("room_add", {});
  // There is no background 7 in this game; the layer stores the number as given, without asking
  // whether it exists.
  Call("room_set_background", {r, 3, 1, 0, 7, 10, 20, 1, 0, 2, 3, 0.5});
  Call("room_set_background", {r, 8, 1, 0, 7, 10, 20, 1, 0, 2, 3, 0.5});  // no such layer
  // This reference is read again after the room is duplicated, so the record must stay in place
  // when the list of rooms grows.
  const CRoom& room = *game.res.rooms.Get(int(r));
  EXPECT_EQ(room.backgrounds[3].background, 7);
  EXPECT_EQ(room.backgrounds[3].alpha, 0.5);
  const double copy = Real("room_duplicate", {r});
  EXPECT_EQ(game.res.rooms.Get(int(copy))->backgrounds[3].background, 7);
  const double id1 = Real("room_instance_add", {r, 1, 2, o});
  const double id2 = Real("room_instance_add", {r, 1, 2, o});
  // Instance ids count up by one, even for two instances of the same object at the same place.
  EXPECT_EQ(id2, id1 + 1);
  Call("room_assign", {r, r});
  // Assigning the room to itself keeps both instances.
  EXPECT_EQ(room.instances.size(), 2u);
}

}  // namespace
}  // namespace ludora
