// What a player or a packager meets around the game: text in the game's own
// alphabet, quiet standard error, --info, the manual pages and installing.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "base/png.h"
#include "support/test_support.h"

namespace ludora {
namespace {
namespace fs = std::filesystem;
using test::Quoted;
using test::ReadFileText;
using test::RunCommand;
using test::ScratchDir;

fs::path Source(const std::string& relative) { return fs::path(LUDORA_SOURCE_DIR) / relative; }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // game files end lines with CR LF
    out.push_back(line);
  }
  return out;
}

// Packs tests/games/<name> into dir/game.bin with the packer's options.
void Pack(const ScratchDir& dir, const std::string& name, const std::string& options = "") {
  ASSERT_EQ(RunCommand(Quoted(LUDORA_PACK_EXE) + " " + options + " build " + Quoted(Source("tests/games/" + name)) +
                       " " + Quoted((dir / "game.bin").string())),
            0);
}

struct Outcome {
  int exit_code = -1;
  std::string out;
  std::vector<std::string> err;
};

// Runs ludora in `dir` with `env` before it and `options` before game.bin.
Outcome Ludora(const ScratchDir& dir, const std::string& env, const std::string& options) {
  Outcome r;
  r.exit_code = RunCommand("cd " + Quoted(dir.path().string()) + " && env -u DISPLAY -u WAYLAND_DISPLAY " + env +
                           " TMPDIR=" + Quoted(dir.path().string()) + " timeout 60 " + Quoted(LUDORA_EXE) + " " +
                           options + " game.bin </dev/null >stdout.txt 2>stderr.txt");
  r.out = ReadFileText(dir / "stdout.txt");
  r.err = Lines(ReadFileText(dir / "stderr.txt"));
  return r;
}

constexpr const char* kPlay = "--headless --fast --seed 1 --steps 3";

class CyrillicGame : public ::testing::Test {
 protected:
  ScratchDir dir{"cyrillic_game"};
};

// Drawn with a system font, the letters must be the Cyrillic ones; written
// as a file name, the name must be the same Cyrillic name on disk and read
// back as the game wrote it.
TEST_F(CyrillicGame, DrawsAndNamesFilesInItsOwnAlphabet) {
  Pack(dir, "cyrillic", "--codepage 1251");
  const Outcome run = Ludora(dir, "SDL_AUDIODRIVER=dummy", std::string(kPlay) + " --codepage 1251 --screenshot shot.png");
  ASSERT_EQ(run.exit_code, 0) << testing::PrintToString(run.err);
  EXPECT_EQ(Lines(ReadFileText(dir / "trace.txt")), Lines(ReadFileText(Source("tests/games/cyrillic.trace"))));
  EXPECT_TRUE(fs::exists(dir / "\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5.dat"));  // данные.dat
  EXPECT_EQ(ReadFileText(dir / "\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5.dat"), "\xB8\xE6");  // ёж, as the game's bytes
  const auto shot = LoadImageFile((dir / "shot.png").string());
  const auto reference = LoadImageFile(Source("tests/games/cyrillic.png").string());
  ASSERT_TRUE(shot && reference);
  EXPECT_TRUE(*shot == *reference) << "compare " << (dir / "shot.png") << " with tests/games/cyrillic.png";

  // Read as Windows-1252, the same bytes are other letters where the runner
  // renders the font itself (the packed font's glyphs were drawn by the
  // packer, in its own code page).
  const Outcome western = Ludora(dir, "SDL_AUDIODRIVER=dummy", std::string(kPlay) + " --screenshot western.png");
  ASSERT_EQ(western.exit_code, 0);
  const auto other = LoadImageFile((dir / "western.png").string());
  ASSERT_TRUE(other);
  EXPECT_FALSE(*other == *reference);
}

// A machine without a sound card: the sound libraries' own diagnostics stay
// off standard error; the runner's one notice remains, and --quiet drops it.
TEST_F(CyrillicGame, WithoutASoundDeviceStandardErrorHoldsOnlyTheNotice) {
  Pack(dir, "cyrillic", "--codepage 1251");
  const std::string notice = "No sound device detected. Sounds might not play.";
  for (const char* driver : {"", "SDL_AUDIODRIVER=alsa"}) {
    const Outcome run = Ludora(dir, std::string("-u SDL_AUDIODRIVER ") + driver, std::string(kPlay) + " --codepage 1251");
    EXPECT_EQ(run.exit_code, 0);
    // A machine with a sound card opens it and says nothing.
    EXPECT_LE(run.err.size(), 1u) << driver << ": " << testing::PrintToString(run.err);
    for (const std::string& line : run.err) EXPECT_EQ(line, notice) << driver;
  }
  const Outcome quiet = Ludora(dir, "SDL_AUDIODRIVER=alsa", std::string(kPlay) + " --codepage 1251 --quiet");
  EXPECT_EQ(quiet.exit_code, 0);
  EXPECT_EQ(quiet.err, std::vector<std::string>{});
}

// An MP3 with a wrong length in its header and damaged frames: the decoder
// library would print a warning and an error per bad frame.
TEST(QuietSounds, AnOddMp3LeavesStandardErrorEmpty) {
  ScratchDir dir("odd_mp3");
  test::WriteFileText(dir / "load.gml",
                      "var s; s = sound_add(" + Quoted(Source("tests/app/fixtures/odd.mp3").string()) +
                          ", 0, true); return sound_exists(s);");
  ASSERT_EQ(RunCommand("cd " + Quoted(dir.path().string()) + " && SDL_AUDIODRIVER=dummy " + Quoted(LUDORA_EXE) +
                       " --exec load.gml >stdout.txt 2>stderr.txt"),
            0);
  EXPECT_EQ(ReadFileText(dir / "stdout.txt"), "1\n");
  EXPECT_EQ(ReadFileText(dir / "stderr.txt"), "");
}

// Code files are UTF-8; the program's text is the page's bytes, and what
// it writes on standard error is UTF-8 again.
TEST(GameText, StandardErrorSpeaksTheGamesAlphabet) {
  ScratchDir dir("exec_cp1251");
  test::WriteFileText(dir / "hello.gml",
                      "show_debug_message('\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82'); return ord('\xD0\x96');");
  ASSERT_EQ(RunCommand("cd " + Quoted(dir.path().string()) + " && " + Quoted(LUDORA_EXE) +
                       " --exec hello.gml --codepage 1251 >stdout.txt 2>stderr.txt"),
            0);
  EXPECT_EQ(ReadFileText(dir / "stdout.txt"), "198\n");
  EXPECT_EQ(ReadFileText(dir / "stderr.txt"), "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\n");  // Привет
  EXPECT_NE(RunCommand(Quoted(LUDORA_EXE) + " --exec hello.gml --codepage 866 2>/dev/null"), 0);
}

TEST(GameInfo, DescribesTheTestGamesWithoutPlayingThem) {
  struct Case {
    const char* game;
    std::vector<std::string> lines;
  } cases[] = {
      {"cyrillic", {"format version: 800", "debug mode: no", "full screen: no", "size: 160x48", "room speed: 30",
                    "fonts: 1", "objects: 1", "rooms: 1", "sprites: 0"}},
      {"full", {"game id: 424242", "debug mode: yes", "scaling: keep aspect ratio", "size: 640x480", "sprites: 2",
                "paths: 1", "objects: 3", "rooms: 2", "included files: 1", "extension packages: 1"}},
      // The size of a room with views is that of its ports.
      {"drawing", {"size: 76x46", "backgrounds: 2", "sprites: 1"}},
  };
  for (const Case& c : cases) {
    ScratchDir dir(std::string("info_") + c.game);
    Pack(dir, c.game, c.game == std::string("cyrillic") ? "--codepage 1251" : "");
    const Outcome run = Ludora(dir, "", "--info");
    EXPECT_EQ(run.exit_code, 0) << c.game;
    EXPECT_EQ(run.err, std::vector<std::string>{}) << c.game;
    const std::vector<std::string> out = Lines(run.out);
    for (const std::string& line : c.lines) {
      EXPECT_NE(std::find(out.begin(), out.end(), line), out.end()) << c.game << ": " << line << "\n" << run.out;
    }
    EXPECT_FALSE(fs::exists(dir / "trace.txt")) << c.game << " was played";
  }
  ScratchDir dir("info_not_a_game");
  test::WriteFileText(dir / "game.bin", "not a game");
  const Outcome wrong = Ludora(dir, "", "--info");
  EXPECT_EQ(wrong.exit_code, 1);
  EXPECT_FALSE(wrong.err.empty());
  EXPECT_EQ(wrong.out, "");
}

// The option names of a text: "--x" in --help, "\-\-x" in a manual page.
std::set<std::string> OptionNames(std::string text) {
  text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  std::set<std::string> names;
  const std::regex option(R"(--[a-z][a-z-]*)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
    names.insert(it->str());
  return names;
}

std::string HelpOf(const std::string& program) {
  ScratchDir dir("help");
  EXPECT_EQ(RunCommand(Quoted(program) + " --help >" + Quoted((dir / "help.txt").string())), 0);
  return ReadFileText(dir / "help.txt");
}

TEST(ManualPages, NameTheSameOptionsAsHelp) {
  struct Case {
    std::string program;
    const char* page;
  } cases[] = {{LUDORA_EXE, "docs/man/ludora.6"}, {LUDORA_PACK_EXE, "docs/man/ludora-pack.1"}};
  for (const Case& c : cases) {
    const std::set<std::string> help = OptionNames(HelpOf(c.program));
    EXPECT_GE(help.size(), 3u) << c.page;
    EXPECT_EQ(OptionNames(ReadFileText(Source(c.page))), help) << c.page;
  }
}

// The build directory's cmake, as the cache names it.
std::string CmakeOfTheBuild() {
  std::ifstream cache(fs::path(LUDORA_BINARY_DIR) / "CMakeCache.txt");
  for (std::string line; std::getline(cache, line);) {
    if (line.rfind("CMAKE_COMMAND:INTERNAL=", 0) == 0) return line.substr(line.find('=') + 1);
  }
  return "cmake";
}

TEST(Install, PutsTheProgramsManualPagesAndDesktopEntryUnderThePrefix) {
  ScratchDir prefix("install_prefix");
  ASSERT_EQ(RunCommand(Quoted(CmakeOfTheBuild()) + " --install " + Quoted(LUDORA_BINARY_DIR) + " --prefix " +
                       Quoted(prefix.path().string()) + " >/dev/null"),
            0);
  for (const char* file : {"bin/ludora", "bin/ludora-pack", "share/man/man6/ludora.6", "share/man/man1/ludora-pack.1",
                           "share/applications/ludora.desktop"}) {
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  }
  EXPECT_EQ(RunCommand(Quoted((prefix / "bin/ludora").string()) + " --version >/dev/null"), 0);
  EXPECT_EQ(RunCommand(Quoted((prefix / "bin/ludora-pack").string()) + " --help >/dev/null"), 0);
  const std::string entry = ReadFileText(prefix / "share/applications/ludora.desktop");
  EXPECT_NE(entry.find("\nExec=ludora %f\n"), std::string::npos);
}

}  // namespace
}  // namespace ludora
