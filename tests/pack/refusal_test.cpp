// Projects that break what the runner assumes are refused with a message
// naming the file and the field.
#include <gtest/gtest.h>

#include "pack_error.h"
#include "project.h"
#include "support/test_support.h"

namespace ludora::pack {
namespace {

using ludora::test::ScratchDir;
using ludora::test::WriteFileText;
namespace fs = std::filesystem;

struct BrokenProject {
  const char* what;
  std::vector<std::pair<const char*, const char*>> files;  // written over the base project
  const char* message;                                      // expected in the error
};

void WriteBase(const fs::path& dir) {
  fs::create_directories(dir / "objects");
  fs::create_directories(dir / "rooms");
  WriteFileText(dir / "objects/0_obj.json", R"({"events": [{"type": "step", "actions": [{"code": "x = 1;"}]}]})");
  WriteFileText(dir / "rooms/0_room.json", R"({"instances": [{"x": 1, "y": 2, "object": "obj"}]})");
}

const BrokenProject kBroken[] = {
    {"instance id below the first", {{"rooms/0_room.json", R"({"instances": [{"object": 0, "id": 99}]})"}},
     "rooms/0_room.json: instances[0].id: must be at least 100000"},
    {"instance id twice",
     {{"rooms/0_room.json", R"({"instances": [{"object": 0, "id": 100005}, {"object": 0, "id": 100005}]})"}},
     "rooms/0_room.json: instances[1].id: id 100005 is already used at rooms/0_room.json: instances[0].id"},
    {"last instance id too small", {{"game.json", R"({"last_instance_id": 100000})"}},
     "game.json: last_instance_id: 100000 is below the id 100001"},
    {"tile id twice",
     {{"rooms/0_room.json", R"({"tiles": [{"id": 10000005}, {"id": 10000005}]})"}},
     "rooms/0_room.json: tiles[1].id: id 10000005 is already used"},
    {"last tile id too small",
     {{"rooms/0_room.json", R"({"tiles": [{"id": 10000005}]})"}, {"game.json", R"({"last_tile_id": 10000004})"}},
     "game.json: last_tile_id"},
    {"room order names no room", {{"game.json", R"({"room_order": ["nowhere"]})"}},
     "game.json: room_order[0]: there is no room named \"nowhere\""},
    {"room order index of no room", {{"game.json", R"({"room_order": [0, 5]})"}},
     "game.json: room_order[1]: there is no room with index 5"},
    {"no room at all", {{"rooms/0_room.json", ""}}, "a game needs at least one room"},
    {"moment step twice",
     {{"timelines/0_tl.json", R"({"moments": [{"step": 3}, {"step": 3}]})"}},
     "timelines/0_tl.json: moments[1].step: step 3 is listed twice"},
    {"misspelt field", {{"objects/0_obj.json", R"({"sprit": 0})"}}, "objects/0_obj.json: sprit: is not a known field"},
    {"unknown event type", {{"objects/0_obj.json", R"({"events": [{"type": "jump"}]})"}},
     "objects/0_obj.json: events[0].type: must be 0..11"},
    {"event number too large", {{"objects/0_obj.json", R"({"events": [{"type": 2, "number": 100000}]})"}},
     "objects/0_obj.json: events[0].number: must be 0..99999"},
    {"event listed twice",
     {{"objects/0_obj.json", R"({"events": [{"type": "draw"}, {"type": "draw", "number": 0}]})"}},
     "objects/0_obj.json: events[1].number: draw event 0 is listed twice"},
    {"unknown object name", {{"rooms/0_room.json", R"({"instances": [{"object": "ghost"}]})"}},
     "rooms/0_room.json: instances[0].object: there is no object named \"ghost\""},
    {"instance without object", {{"rooms/0_room.json", R"({"instances": [{"x": 1}]})"}},
     "rooms/0_room.json: instances[0].object: is missing"},
    {"nine arguments",
     {{"objects/0_obj.json",
       R"({"events": [{"type": 0, "actions": [{"function": "f", "arguments": ["1","2","3","4","5","6","7","8","9"]}]}]})"}},
     "objects/0_obj.json: events[0].actions[0].arguments: an action has at most 8 arguments"},
    {"argument count above the limit",
     {{"objects/0_obj.json", R"({"events": [{"type": 0, "actions": [{"kind": 0, "argument_count": 9}]}]})"}},
     "objects/0_obj.json: events[0].actions[0].argument_count: must be 0..8"},
    {"negative extension seed", {{"game.json", R"({"extensions": [{"name": "x", "seed": -3}]})"}},
     "game.json: extensions[0].seed: must be 0 or more"},
    {"nine background layers",
     {{"rooms/0_room.json", R"({"backgrounds": [{},{},{},{},{},{},{},{},{}]})"}},
     "rooms/0_room.json: backgrounds: a room has at most 8 background layers"},
    {"two files claim an index", {{"objects/0_other.json", "{}"}}, "index 0 is already taken"},
    {"not JSON", {{"rooms/0_room.json", "{"}}, "rooms/0_room.json: not valid JSON"},
    {"text outside the code page", {{"rooms/0_room.json", "{\"caption\": \"\xE6\x97\xA5\"}"}},
     "rooms/0_room.json: caption: character at byte 0 is not valid UTF-8 or has no Windows-1252 equivalent"},
    {"wrong type", {{"rooms/0_room.json", R"({"width": "wide"})"}}, "rooms/0_room.json: width: must be a whole number"},
    {"stored mask of another size",
     {{"sprites/0_spr/sprite.json", R"({"images": [{"width": 0, "height": 0}], "masks": [{"file": {"width": 2, "height": 0}}]})"}},
     "sprites/0_spr/sprite.json: masks[0].file: must be the size of image 0"},
    {"missing sound file", {{"sounds/0_snd.json", R"({"data": "nothing.wav"})"}},
     "sounds/0_snd.json: data: sounds/nothing.wav does not exist"},
    {"system font range", {{"fonts/0_fnt.json", R"({"font_name": "DejaVu Sans", "first": 200, "last": 100})"}},
     "fonts/0_fnt.json: first: first and last must satisfy"},
};

TEST(PackRefusal, BrokenProjectsAreRefusedNamingFileAndField) {
  for (const BrokenProject& c : kBroken) {
    ScratchDir dir("pack_refusal");
    WriteBase(dir.path());
    for (const auto& [file, text] : c.files) {
      fs::create_directories((dir.path() / file).parent_path());
      if (std::string(text).empty()) fs::remove(dir.path() / file);
      else WriteFileText(dir.path() / file, text);
    }
    GameFile game;
    try {
      LoadProject(dir.path(), game);
      ADD_FAILURE() << c.what << ": was accepted";
    } catch (const PackError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.what << ": got \"" << e.what() << "\"";
    }
  }
}

TEST(PackRefusal, TheBaseProjectIsFine) {
  ScratchDir dir("pack_base");
  WriteBase(dir.path());
  GameFile game;
  LoadProject(dir.path(), game);
  EXPECT_EQ(game.res.room_order, std::vector<int32_t>{0});
  EXPECT_EQ(game.res.rooms.Get(0)->instances[0].id, 100001);
}

}  // namespace
}  // namespace ludora::pack
