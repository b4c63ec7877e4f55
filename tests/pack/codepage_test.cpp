// The packer under another code page: the project's UTF-8 text becomes the
// game's bytes in that page and comes back unchanged.
#include <gtest/gtest.h>

#include "game_file_io.h"
#include "gamefile/game_file.h"
#include "pack/pack_support.h"
#include "support/test_support.h"

namespace ludora::pack {
namespace {

namespace fs = std::filesystem;
using ludora::test::Quoted;
using ludora::test::ReadFileText;
using ludora::test::RunCommand;
using ludora::test::ScratchDir;
using test::SourcePath;

const std::string kGreeting = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";  // Привет, UTF-8
const std::string kCaptionBytes = "\xCA\xEE\xEC\xED\xE0\xF2\xE0";  // Комната in Windows-1251

int Pack(const std::string& args, const ScratchDir& dir) {
  return RunCommand(Quoted(LUDORA_PACK_EXE) + " " + args + " 2>" + Quoted((dir / "stderr.txt").string()));
}

TEST(PackCodePage, Windows1251RoundTripsTheProjectsText) {
  ScratchDir dir("pack_cp1251");
  const std::string project = SourcePath("tests/games/cyrillic").string();
  ASSERT_EQ(Pack("--codepage 1251 build " + Quoted(project) + " " + Quoted((dir / "a.game").string()), dir), 0);
  // The game holds the page's bytes.
  std::vector<uint8_t> bytes = ReadFileBytes((dir / "a.game").string());
  GameFile game;
  ReadGameFile(bytes, game);
  EXPECT_EQ(game.res.rooms.Get(0)->caption, kCaptionBytes);

  ASSERT_EQ(Pack("unpack --codepage 1251 " + Quoted((dir / "a.game").string()) + " " + Quoted((dir / "p").string()), dir), 0);
  const std::string object = ReadFileText(dir / "p/objects/0_obj_text.json");
  EXPECT_NE(object.find(kGreeting), std::string::npos) << object;
  EXPECT_NE(ReadFileText(dir / "p/rooms/0_rm.json").find("\xD0\x9A\xD0\xBE\xD0\xBC"), std::string::npos);  // Ком
  ASSERT_EQ(Pack("--codepage 1251 build " + Quoted((dir / "p").string()) + " " + Quoted((dir / "b.game").string()), dir), 0);
  EXPECT_EQ(ReadFileBytes((dir / "b.game").string()), bytes);

  // Read as Windows-1252 the same bytes are other letters, which still
  // round-trip; Cyrillic itself has no place in Windows-1252.
  ASSERT_EQ(Pack("unpack " + Quoted((dir / "a.game").string()) + " " + Quoted((dir / "w").string()), dir), 0);
  EXPECT_NE(ReadFileText(dir / "w/objects/0_obj_text.json").find("\xC3\x8F\xC3\xB0\xC3\xA8"), std::string::npos);  // Ïðè
  EXPECT_EQ(Pack("build " + Quoted(project) + " " + Quoted((dir / "c.game").string()), dir), 1);
  EXPECT_NE(ReadFileText(dir / "stderr.txt").find("has no Windows-1252 equivalent"), std::string::npos);
}

TEST(PackCodePage, AnUnknownPageIsRefused) {
  ScratchDir dir("pack_cp_unknown");
  EXPECT_EQ(Pack("--codepage 65001 build a b", dir), 1);
  EXPECT_EQ(ReadFileText(dir / "stderr.txt"),
            "ludora-pack: unknown code page '65001' (known: 874, 1250-1258)\n");
  EXPECT_EQ(Pack("build a b --codepage", dir), 2);
}

}  // namespace
}  // namespace ludora::pack
