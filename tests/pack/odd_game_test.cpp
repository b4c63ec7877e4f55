// A game no person would write by hand, with the corners of the format a
// real game file may hold, survives unpack and build unchanged.
#include <gtest/gtest.h>

#include <filesystem>

#include "game_file_io.h"
#include "project.h"
#include "gamefile/mask.h"
#include "support/test_support.h"

namespace ludora::pack {
namespace {

// Fills the bytes with a pattern that steps by 7 and wraps at 256, so neighbours differ and a
// swapped channel or row shows. Image(3, 2, 1) starts 1, 8, 15.
TBitmap32 Image(int w, int h, uint8_t seed) {
  TBitmap32 image;
  image.Resize(w, h);
  for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<uint8_t>(seed + i * 7);
  return image;
}

void AddOddResources(GameResources& res) {
  res.sprites.Add("a/b");
  res.sprites.Add("a/b");  // the same name twice: referred to by index
  // A sprite with no name and no images, yet with separate masks asked for.
  CSprite& empty = res.sprites.Add("");
  empty.separate_masks = true;
  CSprite& odd = *res.sprites.Get(1);
  odd.images = {Image(3, 2, 1), Image(3, 2, 9)};
  CreateSpriteMasks(odd, true, MaskOptions{});
  // Building must keep this stored box; computing the mask again from the image would lose it.
  odd.masks[1].box = Rect{0, 0, 2, 1};  // a stored box that differs from the bits
  // An empty slot at the end has no file to stand for it, so the table size must be kept some
  // other way.
  res.sprites.AddEmpty();
  // The name would mean the parent folder if used as it is, and an image 5 wide and 0 high cannot
  // be written as a PNG, so its size must be stored apart.
  res.backgrounds.Add("..").image = TBitmap32{5, 0, {}};
  CSound& silent = res.sounds.Add("100%");
  silent.file_type = "/etc/passwd";
  CSound& loud = res.sounds.Add("loud");
  // Used directly as a file extension, this type would lead to another folder.
  loud.file_type = "../x";
  loud.has_data = true;
  loud.data = {1, 2, 3};
  // Bytes 0x81 and 0x9D have no character in Windows-1252 and still have to come back unchanged.
  res.scripts.Add("caf\xE9").code = "a = \"\x80\x81\x9D\";\r\n";
  CFont& font = res.fonts.Add("sheet");
  font.font_name = "Nowhere Sans";
  font.glyphs[65] = Glyph{1, 2, 3, 4, 5, -6};
  font.texture_width = 2;
  font.texture_height = 1;
  font.texture = {0, 200};
  CObject& lone = res.objects.Add("self");
  lone.last_event_type = 4;
  lone.events[4].resize(3);
  // Only slot 2 is a real event; slots 0 and 1 are padding and must not turn into empty events.
  lone.present[4] = {false, false, true};
  lone.events[4][2].actions.push_back(CAction{});
  lone.events[4][2].actions[0].apply_to = 0;  // the object named "self", by index
  res.objects.Add("none").last_event_type = -1;
  CRoom& room = res.rooms.Add("r");
  room.instances.push_back(RoomInstance{1, 2, 1, 100000, "x"});
  room.tiles.push_back(CTile{});
  room.tiles[0].id = 5;
  res.last_tile_id = 5;
  // The same room may be played twice.
  res.room_order = {0, 0};
  res.included_files.push_back(CDataFile{});
  // Resolved from a sub-folder of the project, this name would land beside the scratch folder,
  // which the test checks for.
  res.included_files[0].file_name = "../../evil";
  res.included_files[0].data_stored = true;
  res.included_files[0].data = {9};
  // Two entries share one name, so the name alone cannot pick the file on disk.
  res.included_files.push_back(res.included_files[0]);
  CExtensionPackage& pkg = res.extensions.emplace_back();
  pkg.name = "";
  pkg.files.resize(2);
  pkg.files[0].file_name = pkg.files[1].file_name = "same.dll";
  pkg.files[0].contents = {1};
  // Adds a trigger slot that holds no trigger.
  res.triggers.emplace_back();
}

std::unique_ptr<GameFile> ReadBack(const std::vector<uint8_t>& bytes) {
  auto game = std::make_unique<GameFile>();
  ReadGameFile(bytes, *game);
  return game;
}

TEST(OddGame, SurvivesUnpackAndBuild) {
  GameFile made;
  AddOddResources(made.res);
  std::vector<uint8_t> first_bytes = LayOutGameFile({}, made);
  // Both sides of the comparison have been through the reader, so anything that writing alone
  // changes does not count as a difference.
  auto first = ReadBack(first_bytes);

  ludora::test::ScratchDir dir("pack_odd");
  SaveProject(*first, dir.path());
  EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "evil"));
  GameFile rebuilt;
  LoadProject(dir.path(), rebuilt);
  std::vector<uint8_t> second_bytes = LayOutGameFile({}, rebuilt);
  auto second = ReadBack(second_bytes);
  // The single tables are compared first so that a failure shows which one differs.
  EXPECT_TRUE(second->res.sprites == first->res.sprites);
  EXPECT_TRUE(second->res.objects == first->res.objects);
  EXPECT_TRUE(second->res.rooms == first->res.rooms);
  EXPECT_TRUE(second->res == first->res);
  EXPECT_TRUE(second_bytes == first_bytes);
}

}  // namespace
}  // namespace ludora::pack
