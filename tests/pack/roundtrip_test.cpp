// The hand-written full project survives build → read → unpack → build
// → read with every record equal, and build fills in what it computes.
#include <gtest/gtest.h>

#include <fstream>

#include "gamefile/game_file.h"

#include "game_file_io.h"
#include "pack/pack_support.h"
#include "project.h"
#include "support/test_support.h"

namespace ludora::pack {
namespace {

using test::BuildAndRead;
using test::SourcePath;

// Builds the full project once and shares the result among all tests of the suite. The tests only
// read it; one that changed it would make the others depend on the order they run in.
class FullGame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The static pointer takes over ownership from the unique_ptr and is freed in
    // TearDownTestSuite. The bytes are kept as well, for the comparison after the round trip.
    first_ = BuildAndRead(SourcePath("tests/games/full"), &first_bytes_).release();
  }
  static void TearDownTestSuite() { delete first_; }
  static GameFile* first_;
  static std::vector<uint8_t> first_bytes_;
};
GameFile* FullGame::first_ = nullptr;
std::vector<uint8_t> FullGame::first_bytes_;

// The saved folder replaces the hand-written project as input of the second build. The parts are
// compared one by one before the whole, so a failure points at the table that changed, and the
// bytes come last as the strictest check.
TEST_F(FullGame, UnpackThenBuildGivesTheSameRecordsAndBytes) {
  ludora::test::ScratchDir dir("pack_roundtrip");
  SaveProject(*first_, dir.path());
  std::vector<uint8_t> second_bytes;
  auto second = BuildAndRead(dir.path(), &second_bytes);
  EXPECT_TRUE(second->settings == first_->settings);
  EXPECT_TRUE(second->header == first_->header);
  EXPECT_TRUE(second->res.sprites == first_->res.sprites);
  EXPECT_TRUE(second->res.objects == first_->res.objects);
  EXPECT_TRUE(second->res.rooms == first_->res.rooms);
  EXPECT_TRUE(second->res.fonts == first_->res.fonts);
  EXPECT_TRUE(second->res.extensions == first_->res.extensions);
  EXPECT_TRUE(second->res == first_->res);
  EXPECT_TRUE(second_bytes == first_bytes_);
}

// References between resources are plain indices, here parent 0 and mask 2. Closing the gap at
// sprite 1 would move spr_block to index 1 and leave that mask pointing at nothing, so empty slots
// have to be kept.
TEST_F(FullGame, KeepsIndicesGapsAndTrailingEmptySlots) {
  const GameResources& res = first_->res;
  ASSERT_EQ(res.sprites.Count(), 3);
  EXPECT_FALSE(res.sprites.Exists(1));
  EXPECT_EQ(res.sprites.names[2], "spr_block");
  EXPECT_EQ(res.paths.Count(), 3);
  EXPECT_TRUE(res.paths.Exists(0));
  EXPECT_EQ(res.objects.Count(), 4);
  EXPECT_EQ(res.objects.Get(3)->parent, 0);
  EXPECT_EQ(res.objects.Get(0)->mask, 2);
  ASSERT_EQ(res.triggers.size(), 2u);
  // The second trigger slot counts towards the size but holds no trigger.
  EXPECT_FALSE(res.triggers[1].has_value());
}

TEST_F(FullGame, ComputesMasksIdsMomentsAndRoomOrder) {
  const GameResources& res = first_->res;
  const CSprite& ball = *res.sprites.Get(0);
  EXPECT_EQ(ball.images.size(), 3u);
  EXPECT_EQ(ball.masks.size(), 3u);  // separate masks
  // A solid point and a clear corner show that the mask follows the image and is not a filled box.
  EXPECT_TRUE(ball.masks[0].Solid(8, 8));
  EXPECT_FALSE(ball.masks[0].Solid(0, 0));
  const CSprite& block = *res.sprites.Get(2);
  // Without separate masks, one mask serves the sprite.
  ASSERT_EQ(block.masks.size(), 1u);
  EXPECT_EQ(block.masks[0].box, (Rect{1, 2, 15, 13}));  // manual box clipped to the image
  EXPECT_TRUE(block.masks[0].Solid(1, 2));

  const CRoom& first = *res.rooms.Get(0);
  ASSERT_EQ(first.instances.size(), 3u);
  // Ids need not rise within a room, but they are unique across all rooms: room 0 uses 100010 to
  // 100012, room 1 goes on with 100013, and that becomes the last id.
  EXPECT_EQ(first.instances[0].id, 100011);
  EXPECT_EQ(first.instances[1].id, 100010);
  EXPECT_EQ(first.instances[2].id, 100012);
  EXPECT_EQ(res.rooms.Get(1)->instances[0].id, 100013);
  EXPECT_EQ(res.last_instance_id, 100013);
  EXPECT_EQ(first.tiles[1].id, 10000002);
  EXPECT_EQ(res.last_tile_id, 10000002);
  EXPECT_EQ(first.creation_code, "show_debug_message(\"first room\");\n");
  EXPECT_DOUBLE_EQ(first.backgrounds[0].xscale, 10.0);  // 320 / 32

  const CTimeLine& tl = *res.timelines.Get(0);
  ASSERT_EQ(tl.moments.size(), 2u);
  EXPECT_EQ(tl.moments[0].step, 0);
  EXPECT_EQ(tl.moments[1].step, 30);
  // The playing order is apart from the table order: the room with index 1 comes first.
  EXPECT_EQ(res.room_order, (std::vector<int32_t>{1, 0}));
}

TEST_F(FullGame, ExpandsActionShorthandsAndEvents) {
  const CObject& player = *first_->res.objects.Get(0);
  // The player object has an event of each type, so every type is checked to arrive in its own
  // list.
  for (int type = 0; type < kEventTypeCount; ++type) {
    EXPECT_FALSE(player.events[type].empty()) << "event type " << type;
  }
  // The first index is the event type, the second the event number. A bare piece of code in the
  // project becomes a full action whose only argument is the code, with lines ending in carriage
  // return and line feed.
  const CAction& code = player.events[0][0].actions[0];
  EXPECT_EQ(code.kind, 7);
  EXPECT_EQ(code.execution_type, 2);
  ASSERT_EQ(code.argument_texts.size(), 1u);
  EXPECT_EQ(code.argument_texts[0], "hp = 3;\r\nalarm[0] = 30;");
  const auto& step = player.events[3][0].actions;
  EXPECT_EQ(step[0].function_name, "action_move_to");
  EXPECT_EQ(step[0].argument_count, 2);
  EXPECT_TRUE(step[0].relative);
  EXPECT_TRUE(step[1].is_question);
  EXPECT_TRUE(step[1].is_not);
  // A negative value here is a special target, while the 1 below is the index of an object.
  EXPECT_EQ(step[3].apply_to, -2);
  EXPECT_EQ(step[6].apply_to, 1);
  EXPECT_EQ(player.events[4].size(), 2u);  // collision with object 1
  EXPECT_EQ(player.events[3].size(), 3u);  // step 0 and 2, 1 is padding
  // The list is indexed by event number, so numbers 0 and 2 force a slot for 1. The present flag
  // tells such padding from an event that has no actions.
  EXPECT_FALSE(player.present[3][1]);
}

TEST_F(FullGame, KeepsTextAsWindows1252AndRendersTheFont) {
  const GameResources& res = first_->res;
  // The accented letter is one byte in the game; the UTF-8 form in a project takes two.
  EXPECT_EQ(res.constants[1].value, "\"Caf\xE9\"");
  EXPECT_EQ(res.scripts.Get(0)->code, "// scr_add(a, b)\r\nreturn argument0 + argument1;\r\n");
  const CFont& font = *res.fonts.Get(0);
  EXPECT_TRUE(font.bold);
  // Only lower bounds are checked, because exact glyph sizes depend on the font and the renderer.
  EXPECT_GT(font.glyphs['W'].advance, 5);
  EXPECT_GT(font.glyphs['W'].height, 5);
  EXPECT_GE(font.texture_width, font.texture_height);
  // The texture holds one byte per pixel.
  EXPECT_EQ(font.texture.size(), size_t(font.texture_width) * size_t(font.texture_height));
  // At least one fully covered pixel shows that glyphs were really drawn.
  EXPECT_NE(std::count(font.texture.begin(), font.texture.end(), 255), 0);
}

TEST_F(FullGame, CarriesFilesOfSoundsExtensionsAndIncludedFiles) {
  const GameResources& res = first_->res;
  const CSound& beep = *res.sounds.Get(0);
  EXPECT_TRUE(beep.has_data);
  EXPECT_EQ(beep.file_type, ".wav");
  EXPECT_EQ(beep.data.size(), 124u);
  ASSERT_EQ(res.extensions.size(), 1u);
  ASSERT_EQ(res.extensions[0].files.size(), 3u);
  EXPECT_EQ(res.extensions[0].files[1].contents.size(), 28u);
  // An extension file may be listed without contents, and it keeps its place in the list.
  EXPECT_TRUE(res.extensions[0].files[2].contents.empty());
  ASSERT_EQ(res.included_files.size(), 1u);
  EXPECT_TRUE(res.included_files[0].data_stored);
  EXPECT_EQ(res.included_files[0].source_size, 29);
  EXPECT_EQ(first_->header.game_id, 424242);
  EXPECT_EQ(first_->header.guid[15], 0xFF);
  EXPECT_TRUE(first_->settings.LoadingImage.has_value());
  EXPECT_EQ(first_->settings.Scaling, -1);
}

}  // namespace
}  // namespace ludora::pack

namespace ludora::pack::test {

// Run by hand (--gtest_also_run_disabled_tests) to refresh the reader
// fuzzer's seeds from the example projects.
TEST(FuzzSeeds, DISABLED_WriteBodiesOfTheExampleProjects) {
  // The last folder of each path names the seed, so these give full_project_body and
  // demo_project_body.
  for (const char* project : {"tests/games/full", "examples/demo"}) {
    std::unique_ptr<GameFile> game = BuildAndRead(SourcePath(project));
    CStream body;
    WriteGameBody(body, *game);
    std::string name = std::filesystem::path(project).filename().string() + "_project_body";
    // The seed folder must exist, since opening a file does not create it; an existing seed is
    // replaced. Binary mode keeps the bytes unchanged.
    std::ofstream(SourcePath("tests/fuzz/seeds/reader") / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(body.Bytes().data()), std::streamsize(body.Size()));
  }
}

}  // namespace ludora::pack::test
