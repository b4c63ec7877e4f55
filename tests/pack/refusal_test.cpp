// Projects that break what the runner assumes are refused with a message
// naming the file and the field.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "pack_error.h"
#include "project.h"
#include "support/test_support.h"

namespace ludora::pack {
namespace {

using ludora::test::ScratchDir;
using ludora::test::WriteFileText;
namespace fs = std::filesystem;

// One project that must be refused: the base project with `files` laid over it. An empty text
// removes the file instead of writing it, and `message` need only occur somewhere in the error.
struct BrokenProject {
  const char* what;
  std::vector<std::pair<const char*, const char*>> files;  // written over the base project
  const char* message;                                      // expected in the error
};

// Writes the small project the tests build on: object 0 "obj" with one step action, and room 0
// with one instance that refers to the object by name. There is no game.json, so a case may add
// one holding just the field it breaks. Index and name come from the file name, which is why a
// case that replaces objects/0_obj.json still has an object for the room to refer to.
void WriteBase(const fs::path& dir) {
  fs::create_directories(dir / "objects");
  fs::create_directories(dir / "rooms");
  WriteFileText(dir / "objects/0_obj.json", R"({"events": [{"type": "step", "actions": [{"code": "x = 1;"}]}]})");
  WriteFileText(dir / "rooms/0_room.json", R"({"instances": [{"x": 1, "y": 2, "object": "obj"}]})");
}

// Builds the project in `dir`, which must be refused with `message` in the error.
void ExpectRefused(const fs::path& dir, const std::string& what, const std::string& message) {
  GameFile game;
  // Only PackError counts as a refusal. Another exception leaves the function and ends the whole
  // test, with the remaining cases unrun.
  try {
    LoadProject(dir, game);
    // Reached only when LoadProject returned. The failure is recorded without stopping, so the
    // loops in the tests go on to the next case.
    ADD_FAILURE() << what << ": was accepted";
  } catch (const PackError& e) {
    // A substring match, so entries may give just the telling part, such as "index 0 is already
    // taken", and leave out a path or the numbers after it.
    EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << what << ": got \"" << e.what() << "\"";
  }
}

// A name that fits as the project gives it, but not with unpack's "0_".
const std::string kLongObjectFile = "objects/" + std::string(249, 'a') + ".json";

// Entries lean on what the base project gives. `last_instance_id` 100000 is too small because the
// base room's instance, which has no id, gets 100001; index 0 is taken by 0_obj.json. Two draw
// events clash because a missing number counts as 0. The table must stay below kLongObjectFile: it
// keeps a pointer into that string, and these objects are constructed in the order they are
// defined. That file name has 249 + 5 = 254 bytes, and "0_" makes it 256.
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
    // Indices come from the digits before "_", and a table has a limit.
    {"index above the limit", {{"scripts/99999999_scr_big.code", "x = 1;"}},
     "scripts/99999999_scr_big: index 99999999 is above the limit of 999999"},
    {"date as an index", {{"scripts/20240115_fix.code", "x = 1;"}}, "scripts/20240115_fix: index 20240115 is above"},
    {"long run of digits", {{"paths/123456789012345678901234567890_p.json", "{}"}}, "index 1234567890"},
    {"table size above the limit", {{"game.json", R"({"table_sizes": {"paths": 100000000}})"}},
     "game.json: table_sizes.paths: a table holds at most 1000000 slots"},
    // Paths stay inside the project.
    {"absolute sound file", {{"sounds/0_snd.json", R"({"data": "/etc/passwd"})"}},
     "sounds/0_snd.json: data: \"/etc/passwd\" is an absolute path"},
    {"sound file outside", {{"sounds/0_snd.json", R"({"data": "../../../etc/hostname"})"}},
     "sounds/0_snd.json: data: \"../../../etc/hostname\" leads out of the project folder"},
    {"included file outside",
     {{"game.json", R"({"included_files": [{"file_name": "h", "data": "../../etc/hostname"}]})"}},
     "game.json: included_files[0].data: \"../../etc/hostname\" leads out of the project folder"},
    {"absolute included file", {{"game.json", R"({"included_files": [{"file_name": "h", "data": "/etc/hostname"}]})"}},
     "game.json: included_files[0].data: \"/etc/hostname\" is an absolute path"},
    {"loading image outside", {{"game.json", R"({"settings": {"LoadingImage": "../x.png"}})"}},
     "game.json: settings.LoadingImage: \"../x.png\" leads out of the project folder"},
    {"sprite image outside", {{"sprites/0_spr/sprite.json", R"({"images": ["../../../x.png"]})"}},
     "sprites/0_spr/sprite.json: images[0]: \"../../../x.png\" leads out of the project folder"},
    {"code file outside", {{"rooms/0_room.json", R"({"creation_code_file": "/etc/passwd"})"}},
     "rooms/0_room.json: creation_code_file: \"/etc/passwd\" is an absolute path"},
    {"extension file outside",
     {{"game.json", R"({"extensions": [{"name": "x", "files": [{"file_name": "a.dll", "contents": "../../../etc/passwd"}]}]})"}},
     "game.json: extensions[0].files[0].contents: \"../../../etc/passwd\" leads out of the project folder"},
    {"extension folder outside",
     {{"game.json", R"({"extensions": [{"name": "x", "files_dir": "../..", "files": [{"file_name": "passwd"}]}]})"}},
     "game.json: extensions[0].files[0].file_name: \"passwd\" leads out of the project folder"},
    // Entries the packer does not know are refused, not left out.
    {"script in another language", {{"scripts/5_x.gml", "x = 1;"}},
     "scripts/5_x.gml: not part of the game (scripts/ holds <index>_<name>.code files)"},
    {"misspelt folder", {{"script/7_x.code", "x = 1;"}}, "/script: not part of the game"},
    {"upper-case extension", {{"objects/9_x.JSON", "{}"}}, "objects/9_x.JSON: not part of the game"},
    {"sound file nobody names", {{"sounds/0_snd.json", "{}"}, {"sounds/0_snd.wav", "RIFF"}},
     "sounds/0_snd.wav: not part of the game"},
    {"misspelt sprite file", {{"sprites/0_spr/sprite.jsn", "{}"}}, "sprites/0_spr/sprite.jsn: not part of the game"},
    // What the runner refuses is refused at build, naming the field.
    {"extension folder with a slash", {{"game.json", R"({"extensions": [{"name": "x", "folder_name": "a/b"}]})"}},
     "game.json: extensions[0].folder_name: must be a plain folder name"},
    {"extension folder ..", {{"game.json", R"({"extensions": [{"name": "x", "folder_name": ".."}]})"}},
     "game.json: extensions[0].folder_name: must be a plain folder name"},
    {"extension file with a backslash",
     {{"game.json", R"({"extensions": [{"name": "x", "files": [{"file_name": "a\\b.dll", "kind": 3}]}]})"}},
     "game.json: extensions[0].files[0].file_name: must be a plain file name"},
    {"extension file .",
     {{"game.json", R"({"extensions": [{"name": "x", "files": [{"file_name": ".", "kind": 3}]}]})"}},
     "game.json: extensions[0].files[0].file_name: must be a plain file name"},
    {"extension function id past the index space",
     {{"game.json",
       R"({"extensions": [{"name": "x", "files": [{"file_name": "a", "kind": 3, "functions": [{"name": "f", "id": 2147483000}]}]}]})"}},
     "game.json: extensions[0].files[0].functions[0].id: must be 0..2146983647"},
    {"negative extension function id",
     {{"game.json",
       R"({"extensions": [{"name": "x", "files": [{"file_name": "a", "kind": 3, "functions": [{"name": "f", "id": -499981}]}]}]})"}},
     "functions[0].id: must be 0..2146983647"},
    {"sprite index of no sprite", {{"objects/0_obj.json", R"({"sprite": 999})"}},
     "objects/0_obj.json: sprite: there is no sprite with index 999"},
    {"parent index of no object", {{"objects/0_obj.json", R"({"parent": 4})"}},
     "objects/0_obj.json: parent: there is no object with index 4"},
    {"instance of object 999", {{"rooms/0_room.json", R"({"instances": [{"object": 999}]})"}},
     "rooms/0_room.json: instances[0].object: there is no object with index 999"},
    {"instance of object -5", {{"rooms/0_room.json", R"({"instances": [{"object": -5}]})"}},
     "rooms/0_room.json: instances[0].object: there is no object with index -5"},
    {"instance of no object at all", {{"rooms/0_room.json", R"({"instances": [{"object": -1}]})"}},
     "rooms/0_room.json: instances[0].object: there is no object with index -1"},
    {"negative tile id", {{"rooms/0_room.json", R"({"tiles": [{"id": -5}]})"}},
     "rooms/0_room.json: tiles[0].id: must be at least 1"},
    {"tile of no background", {{"rooms/0_room.json", R"({"tiles": [{"background": 3}]})"}},
     "rooms/0_room.json: tiles[0].background: there is no background with index 3"},
    {"view following no object", {{"rooms/0_room.json", R"({"views": [{"object": 12}]})"}},
     "rooms/0_room.json: views[0].object: there is no object with index 12"},
    {"action applied to no object",
     {{"objects/0_obj.json", R"({"events": [{"type": 0, "actions": [{"code": "x = 1;", "apply_to": 7}]}]})"}},
     "objects/0_obj.json: events[0].actions[0].apply_to: there is no object with index 7"},
    {"empty room order", {{"game.json", R"({"room_order": []})"}}, "game.json: room_order: must name at least one room"},
    {"room order of -1", {{"game.json", R"({"room_order": [-1]})"}},
     "game.json: room_order[0]: there is no room with index -1"},
    {"negative image size", {{"backgrounds/0_bg.json", R"({"image": {"width": -3, "height": 2}})"}},
     "backgrounds/0_bg.json: image: width and height must be 0 or more"},
    // Unpack adds the index and escapes; the file name must still fit.
    {"name too long once unpacked", {{kLongObjectFile.c_str(), "{}"}},
     "the name is too long: unpack would name its file with 256 bytes, above the file system's limit of 255"},
};

// Runs the table. For each entry the base project is written, then the entry's files over it, and
// LoadProject must fail with the entry's message. A new rule of this kind needs only a new entry
// in kBroken.
TEST(PackRefusal, BrokenProjectsAreRefusedNamingFileAndField) {
  for (const BrokenProject& c : kBroken) {
    // Made inside the loop so that one case's files are not there in the next, where a leftover
    // could be refused first with another message.
    ScratchDir dir("pack_refusal");
    WriteBase(dir.path());
    for (const auto& [file, text] : c.files) {
      // The base has only objects/ and rooms/; entries such as sprites/0_spr/sprite.json need two
      // more levels.
      fs::create_directories((dir.path() / file).parent_path());
      // Used by the case without a room: rooms/ stays, but empty. An entry therefore cannot ask
      // for an empty file.
      if (std::string(text).empty()) fs::remove(dir.path() / file);
      else WriteFileText(dir.path() / file, text);
    }
    ExpectRefused(dir.path(), c.what, c.message);
  }
}

// A symbolic link inside the project that leads out of it is refused like
// the path it stands for, also where a JSON file names it under a name the
// listing of folders leaves out (one starting with ".").
TEST(PackRefusal, LinksOutOfTheProjectAreRefused) {
  // Lies outside the project and lasts for the whole loop, so that each link has an existing
  // target: the refusal must come from where the link leads, not from a missing file.
  ScratchDir outside("pack_outside");
  WriteFileText(outside / "secret.txt", "secret");
  // The first three links start with ".", so the packer meets them only through the JSON field and
  // the message names that field. The last has an ordinary name, is found by listing sounds/, and
  // is reported under its own path even though the JSON names it too.
  struct Case { const char* link; const char* json_file; const char* json; const char* message; } cases[] = {
      {"sounds/.snd.wav", "sounds/0_snd.json", R"({"data": ".snd.wav"})",
       "sounds/0_snd.json: data: \".snd.wav\" leads out of the project folder"},
      {"included/.secret.txt", "game.json", R"({"included_files": [{"file_name": "s", "data": "included/.secret.txt"}]})",
       "game.json: included_files[0].data: \"included/.secret.txt\" leads out of the project folder"},
      {"rooms/.code.code", "rooms/0_room.json", R"({"creation_code_file": ".code.code"})",
       "rooms/0_room.json: creation_code_file: \".code.code\" leads out of the project folder"},
      {"sounds/0_snd.wav", "sounds/0_snd.json", R"({"data": "0_snd.wav"})",
       "sounds/0_snd.wav: is a symbolic link that leads out of the project folder"},
  };
  for (const auto& c : cases) {
    ScratchDir dir("pack_link");
    WriteBase(dir.path());
    // This also makes the folder for the JSON file, which lies either beside the link or at the
    // top of the project.
    fs::create_directories((dir.path() / c.link).parent_path());
    fs::create_symlink(outside / "secret.txt", dir.path() / c.link);
    WriteFileText(dir.path() / c.json_file, c.json);
    ExpectRefused(dir.path(), c.link, c.message);
  }
}

// Links are refused wherever the packer finds them, not only where a JSON
// file names a path: by listing a folder, through a linked folder, at the
// top of the project. Entries that are not files (a FIFO would block the
// packer, /dev/zero never ends) are refused before anything is read.
TEST(PackRefusal, TheProjectTreeHoldsNoWayOut) {
  // Holds a file and a folder for links to point at. The folder has a well-formed script, so a
  // packer that followed the linked scripts/ would find nothing else to object to.
  ScratchDir outside("pack_tree_outside");
  WriteFileText(outside / "secret.txt", "root:x:0:0");
  fs::create_directories(outside / "folder");
  WriteFileText(outside / "folder/0_s.code", "x = 1;");
  struct Case {
    const char* what;
    const char* entry;
    fs::path target;  // empty: a FIFO
    const char* message;
  } cases[] = {
      {"script file", "scripts/0_s.code", outside / "secret.txt", "scripts/0_s.code: is a symbolic link that leads out"},
      {"script folder", "scripts", outside / "folder", "scripts: is a symbolic link that leads out of the project folder"},
      {"object file", "objects/1_o.json", outside / "secret.txt", "objects/1_o.json: is a symbolic link that leads out"},
      {"sprite image", "sprites/0_spr/0.png", outside / "secret.txt", "sprites/0_spr/0.png: is a symbolic link"},
      {"game information", "game_info.rtf", outside / "secret.txt", "game_info.rtf: is a symbolic link that leads out"},
      {"game.json", "game.json", "/dev/zero", "game.json: is a symbolic link that leads out of the project folder"},
      {"dangling link out", "rooms/1_r.json", outside / "nothing.json", "rooms/1_r.json: is a symbolic link"},
      {"FIFO", "game_info.rtf", "", "game_info.rtf: is not a regular file or folder"},
      {"FIFO behind a link inside", "objects/1_o.json", "", "is not a regular file or folder"},
  };
  // Entries use names the base project does not have, such as objects/1_o.json beside its
  // 0_obj.json, because creating a link or FIFO over an existing file fails.
  for (const Case& c : cases) {
    ScratchDir dir("pack_tree");
    WriteBase(dir.path());
    const fs::path entry = dir / c.entry;
    fs::create_directories(entry.parent_path());
    // Two cases have an empty target, and the entry's name tells them apart. The "object file"
    // case has the same entry but a target, so it goes to the last branch.
    if (c.target.empty() && std::string(c.entry) == "objects/1_o.json") {
      // The FIFO sits inside the project, so the link does not lead out and the refusal must come
      // from the kind of file behind it.
      ASSERT_EQ(::mkfifo((dir / "included").c_str(), 0600), 0);
      // A relative target is resolved from the link's own folder: ../included from objects/ is the
      // FIFO in the project.
      fs::create_symlink("../included", entry);
    } else if (c.target.empty()) {
      ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0);
    } else {
      // The target need not exist, which the dangling case relies on.
      fs::create_symlink(c.target, entry);
    }
    // Were the packer to open a FIFO for reading, this call would wait for a writer that never
    // comes: a hanging test points at the two FIFO cases.
    ExpectRefused(dir.path(), c.what, c.message);
  }
}

// A file beyond the largest a game may hold is refused from its size, not
// read (the file is sparse, so the test writes nothing).
TEST(PackRefusal, AFileLargerThanAGameMayHoldIsNotRead) {
  ScratchDir dir("pack_huge");
  WriteBase(dir.path());
  fs::create_directories(dir / "sounds");
  // Names the sound file, so the packer has a reason to read it; a sound file that no JSON names
  // is refused with another message.
  WriteFileText(dir / "sounds/0_snd.json", R"({"data": "0_snd.wav"})");
  // resize_file works on an existing file, so an empty one is made first.
  WriteFileText(dir / "sounds/0_snd.wav", "");
  // 512 << 20 is 536870912 bytes, or 512 MiB; the extra byte takes the file just past the limit
  // that the message names.
  fs::resize_file(dir / "sounds/0_snd.wav", (uintmax_t{512} << 20) + 1);
  ExpectRefused(dir.path(), "huge sound", "sounds/0_snd.wav: is larger than 512 MiB, more than a game may hold");
}

// Files inside the project, reached through sub-folders, are fine; so is a
// link that stays inside.
TEST(PackRefusal, PathsInsideTheProjectAreFine) {
  // The counterpart to the refusals: both ways of naming the file stay within the project, and
  // LoadProject must take them. A PackError is not caught here and would fail the test.
  ScratchDir dir("pack_inside");
  WriteBase(dir.path());
  fs::create_directories(dir / "included/deep");
  // Five bytes, the size expected of both the sound and the included file at the end.
  WriteFileText(dir / "included/deep/notes.txt", "notes");
  fs::create_directories(dir / "sounds");
  // An ordinary link name in a listed folder, like the refused sounds/0_snd.wav in
  // LinksOutOfTheProjectAreRefused; only where it leads differs.
  fs::create_symlink(dir / "included/deep/notes.txt", dir / "sounds/0_snd.wav");
  WriteFileText(dir / "sounds/0_snd.json", R"({"data": "0_snd.wav"})");
  // The path climbs with ".." but ends inside the project, so ".." alone is no ground for refusal;
  // where the whole path leads decides.
  WriteFileText(dir / "game.json", R"({"included_files": [{"file_name": "n", "data": "sounds/../included/deep/notes.txt"}]})");
  // Folders starting with "." are not the packer's: what they hold is not looked at.
  fs::create_directories(dir / ".venv/bin");
  // This link leads out of the project, which would be refused in a folder the packer lists.
  fs::create_symlink("/usr/bin/env", dir / ".venv/bin/env");
  GameFile game;
  LoadProject(dir.path(), game);
  // The size of the text in notes.txt, which shows that the link was followed. Slot 0 comes from
  // the "0_" in the sound's file name.
  EXPECT_EQ(game.res.sounds.Get(0)->data.size(), 5u);
  EXPECT_EQ(game.res.included_files[0].data.size(), 5u);
}

// Shows that the base project loads by itself, so a refusal in the other tests comes from what
// they add to it. When many cases fail at once, start with this one.
TEST(PackRefusal, TheBaseProjectIsFine) {
  ScratchDir dir("pack_base");
  WriteBase(dir.path());
  GameFile game;
  LoadProject(dir.path(), game);
  // Without a game.json the room order is filled in, here with the one room there is.
  EXPECT_EQ(game.res.room_order, std::vector<int32_t>{0});
  // The instance gives no id and gets 100001. The "last instance id too small" entry of kBroken
  // depends on this number.
  EXPECT_EQ(game.res.rooms.Get(0)->instances[0].id, 100001);
}

}  // namespace
}  // namespace ludora::pack
