// Code of more than one line lives in .code files beside the JSON that uses
// it: unpack writes it there, and build reads actions, arguments and
// creation code from such files.
#include <gtest/gtest.h>

#include "pack/pack_support.h"
#include "pack_error.h"
#include "project.h"
#include "support/test_support.h"

namespace ludora::pack {
namespace {

using ludora::test::ReadFileText;
using ludora::test::ScratchDir;
using ludora::test::WriteFileText;
using test::BuildAndRead;
using test::SourcePath;
namespace fs = std::filesystem;

// Both use CRLF, so the comparisons below also show that line endings survive the files unchanged.
constexpr const char* kLong = "a = 1;\r\nb = 2;";
constexpr const char* kLongExpression = "max(1,\r\n    2)";

// Changes a loaded game in memory, saves it as a project, checks the files, then builds that
// project and compares it with the changed game. Code is placed in every kind of spot that gets a
// file: an action, an argument, a timeline moment, a room and an instance.
TEST(CodeFiles, UnpackWritesLongCodeToFilesAndBuildReadsItBack) {
  auto game = BuildAndRead(SourcePath("tests/games/full"));
  CObject& player = *game->res.objects.Get(0);
  player.events[3][0].actions[0].argument_texts[1] = kLongExpression;  // action_move_to's second argument
  CTimeLine& intro = *game->res.timelines.Get(0);
  intro.moments[1].event.actions[0].argument_texts[0] = kLong;  // the moment at step 30
  game->res.rooms.Get(0)->creation_code = kLong;
  game->res.rooms.Get(0)->instances[1].creation_code = kLong;

  ScratchDir dir("pack_code_files");
  SaveProject(*game, dir.path());
  // Existing multi-line code of the project (the create event) moves too.
  EXPECT_EQ(ReadFileText(dir / "objects/0_obj_player.create_0.0.code"), "hp = 3;\r\nalarm[0] = 30;");
  // The file name tells where the code belongs: arg1 is the argument at index 1, counted from
  // zero. In the same way step_30 below is the moment's step and instance_1 the instance at index
  // 1.
  EXPECT_EQ(ReadFileText(dir / "objects/0_obj_player.step_0.0.arg1.code"), kLongExpression);
  EXPECT_EQ(ReadFileText(dir / "timelines/0_tl_intro.step_30.0.code"), kLong);
  EXPECT_EQ(ReadFileText(dir / "rooms/0_rm_first.creation.code"), kLong);
  EXPECT_EQ(ReadFileText(dir / "rooms/0_rm_first.instance_1.code"), kLong);
  const std::string player_json = ReadFileText(dir / "objects/0_obj_player.json");
  // A code action names its file under code_file, while an argument becomes an object with the key
  // file. Both names are without the objects directory, as the file lies beside the JSON.
  EXPECT_NE(player_json.find(R"("code_file": "0_obj_player.create_0.0.code")"), std::string::npos);
  EXPECT_NE(player_json.find(R"({"file": "0_obj_player.step_0.0.arg1.code"})"), std::string::npos) << player_json;
  EXPECT_NE(player_json.find(R"("code": "score += 10;")"), std::string::npos);  // one line stays inline

  auto again = BuildAndRead(dir.path());
  // Compared with the changed game, not with the project it was first built from.
  EXPECT_TRUE(again->res.objects == game->res.objects);
  EXPECT_TRUE(again->res.timelines == game->res.timelines);
  EXPECT_TRUE(again->res.rooms == game->res.rooms);
}

// File names written by hand need not follow the pattern that unpack uses; whatever the JSON names
// is read from its own directory.
TEST(CodeFiles, HandWrittenProjectNamesItsCodeFiles) {
  ScratchDir dir("pack_code_hand");
  fs::create_directories(dir / "objects");
  fs::create_directories(dir / "rooms");
  WriteFileText(dir / "rooms/0_room.json", R"({"instances": [{"object": "obj"}]})");
  // The second action mixes an argument read from a file with one given inline, and their order
  // has to be kept.
  WriteFileText(dir / "objects/0_obj.json",
                R"({"events": [{"type": "create", "actions": [
                     {"code_file": "create.code"},
                     {"function": "action_move_to", "arguments": [{"file": "x.code"}, "0"]}]}]})");
  WriteFileText(dir / "objects/create.code", "x = 1;\ny = 2;\n");
  WriteFileText(dir / "objects/x.code", "3 +\n4");
  auto game = BuildAndRead(dir.path());
  const CEvent& create = game->res.objects.Get(0)->events[0][0];
  ASSERT_EQ(create.actions.size(), 2u);
  // An action given only by code_file gets kind 7 and holds the code as its first argument. The
  // text is kept as it is in the file, with the final line break and without a change to CRLF.
  EXPECT_EQ(create.actions[0].kind, 7);
  EXPECT_EQ(create.actions[0].argument_texts[0], "x = 1;\ny = 2;\n");
  EXPECT_EQ(create.actions[1].argument_texts, (std::vector<std::string>{"3 +\n4", "0"}));
}

// Only the list of actions differs between cases, put into an otherwise fixed object. The expected
// message is just a part of the error, enough to show that the right mistake was found.
TEST(CodeFiles, MistakesAreRefusedWithTheFileNamed) {
  struct Case {
    const char* what;
    const char* actions;
    const char* message;
  } cases[] = {
      {"missing code file", R"([{"code_file": "none.code"}])", "objects/none.code: does not exist"},
      {"code and code file", R"([{"code": "x = 1;", "code_file": "a.code"}])", "give either code or code_file"},
      {"argument file missing", R"([{"function": "f", "arguments": [{"file": "none.code"}]}])",
       "objects/none.code: does not exist"},
      {"argument object without a file", R"([{"function": "f", "arguments": [{}]}])", "arguments[0]"},
      {"argument object with an unknown key", R"([{"function": "f", "arguments": [{"fil": "a.code"}]}])", "fil"},
  };
  for (const Case& c : cases) {
    ScratchDir dir("pack_code_refused");
    fs::create_directories(dir / "objects");
    fs::create_directories(dir / "rooms");
    WriteFileText(dir / "rooms/0_room.json", R"({})");
    WriteFileText(dir / "objects/0_obj.json",
                  std::string(R"({"events": [{"type": "create", "actions": )") + c.actions + "}]}");
    // Written for every case, so that giving both code and code_file is refused for the conflict
    // and not because a.code is missing.
    WriteFileText(dir / "objects/a.code", "x = 1;");
    GameFile game;
    try {
      LoadProject(dir.path(), game);
      // Reached only when loading raised nothing; the failure is recorded and the remaining cases
      // still run.
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const PackError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace ludora::pack
