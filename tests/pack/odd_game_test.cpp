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

// Names whose files would fall on each other's, or run past the file
// system's limit on a name, once unpack derives file names from them.
void AddCollidingResources(GameResources& res) {
  // Data of type ".json" would be written over the sound's own JSON file.
  for (const char* type : {".json", ".JSON", ".Json"}) {
    CSound& s = res.sounds.Add(std::string("snd") + type);
    s.file_type = type;
    s.has_data = true;
    s.data = {'R', 'I', 'F', 'F', static_cast<uint8_t>(type[1])};
  }
  // Package 3 named "x" falls back to "3_x", which package 1 holds already.
  for (const char* name : {"x", "3_x", "", "x"}) {
    CExtensionPackage& pkg = res.extensions.emplace_back();
    pkg.name = name;
    pkg.files.resize(1);
    pkg.files[0].file_name = "lib.so";
    pkg.files[0].contents = {static_cast<uint8_t>(res.extensions.size())};
  }
  for (const char* name : {"a", "2_a", "a"}) {
    CDataFile& f = res.included_files.emplace_back();
    f.file_name = name;
    f.data_stored = true;
    f.data = {static_cast<uint8_t>(res.included_files.size())};
  }
  const std::string longest(240, 'n');
  CDataFile& f = res.included_files.emplace_back();
  f.file_name = longest + longest;
  f.data_stored = true;
  f.data = {42};
  res.extensions[0].files.push_back(res.extensions[0].files[0]);
  res.extensions[0].files[1].file_name = longest + longest + ".so";
  // Fits as "0_<name>.json", but not with the code file's tail.
  CObject& object = res.objects.Add(longest);
  object.events[0].resize(1);
  object.present[0] = {true};
  CAction code;
  code.kind = 7;
  code.execution_type = 2;
  code.argument_count = 1;
  code.argument_kinds = {1};
  code.argument_texts = {"a = 1;\r\nb = 2;"};
  object.events[0][0].actions.push_back(code);
  CSound& loud = res.sounds.Add(std::string(244, 's'));
  loud.file_type = ".abcdefghi";
  loud.has_data = true;
  loud.data = {7};
  res.rooms.Add(longest).creation_code = "c = 1;\r\nd = 2;";
  res.room_order = {0};
}

std::unique_ptr<GameFile> ReadBack(const std::vector<uint8_t>& bytes) {
  auto game = std::make_unique<GameFile>();
  ReadGameFile(bytes, *game);
  return game;
}

// Unpacks `made` and builds it again: every record and every byte is kept.
void ExpectUnpackAndBuildKeepEverything(const GameFile& made, const char* scratch) {
  std::vector<uint8_t> first_bytes = LayOutGameFile({}, made);
  auto first = ReadBack(first_bytes);

  ludora::test::ScratchDir dir(scratch);
  SaveProject(*first, dir.path());
  EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "evil"));
  GameFile rebuilt;
  LoadProject(dir.path(), rebuilt);
  std::vector<uint8_t> second_bytes = LayOutGameFile({}, rebuilt);
  auto second = ReadBack(second_bytes);
  EXPECT_TRUE(second->res.sprites == first->res.sprites);
  EXPECT_TRUE(second->res.sounds == first->res.sounds);
  EXPECT_TRUE(second->res.objects == first->res.objects);
  EXPECT_TRUE(second->res.rooms == first->res.rooms);
  EXPECT_TRUE(second->res.extensions == first->res.extensions);
  EXPECT_TRUE(second->res.included_files == first->res.included_files);
  EXPECT_TRUE(second->res == first->res);
  EXPECT_TRUE(second_bytes == first_bytes);
}

TEST(OddGame, SurvivesUnpackAndBuild) {
  GameFile made;
  AddOddResources(made.res);
  ExpectUnpackAndBuildKeepEverything(made, "pack_odd");
}

TEST(OddGame, NamesThatCollideOrRunLongSurviveUnpackAndBuild) {
  GameFile made;
  AddCollidingResources(made.res);
  ExpectUnpackAndBuildKeepEverything(made, "pack_colliding");
}

}  // namespace
}  // namespace ludora::pack
