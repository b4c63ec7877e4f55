// Runs the built `ludora` program on crafted game files, as a player would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "base/file_bytes.h"
#include "base/png.h"
#include "shell/command_line.h"
#include "shell/shell_fixture.h"
#include "support/test_support.h"

namespace ludora {
namespace {
namespace fs = std::filesystem;
using test::CountOf;
using test::GameFileBytes;
using test::MinimalGame;
using test::ScratchDir;

struct RunResult {
  int exit_code = -1;
  std::vector<std::string> lines;  // standard error
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

using test::Quoted;
// Runs `program args` in `cwd` with TMPDIR set to `tmpdir`.
RunResult RunProgram(const fs::path& cwd, const fs::path& tmpdir, const std::string& program,
              const std::vector<std::string>& args) {
  fs::path err = cwd / "stderr.txt";
  std::string cmd = "cd " + Quoted(cwd.string()) + " && env -u DISPLAY -u WAYLAND_DISPLAY TMPDIR=" +
                    Quoted(tmpdir.string()) + " " + Quoted(program);
  for (const std::string& a : args) cmd += " " + Quoted(a);
  cmd += " 2>" + Quoted(err.string()) + " >/dev/null";
  int status = std::system(cmd.c_str());
  RunResult r;
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.lines = Lines(test::ReadFileText(err));
  fs::remove(err);
  return r;
}

class LudoraProgram : public ::testing::Test {
 protected:
  ScratchDir dir{"ludora_program"};
  fs::path tmp = dir / "tmp";
  void SetUp() override { fs::create_directory(tmp); }

  RunResult Play(const std::vector<uint8_t>& game_file, std::vector<std::string> options = {}) {
    test::WriteBytes(dir / "game.bin", game_file);
    // The game has no way to end itself: stop it after its first step.
    options.insert(options.begin(), {"--headless", "--steps", "1", "--fast"});
    options.push_back("game.bin");
    return RunProgram(dir.path(), tmp, LUDORA_EXE, options);
  }
  bool TempBaseIsEmpty() const { return fs::is_empty(tmp); }
};

TEST_F(LudoraProgram, AGoodGameEndsWithExitZeroAndLeavesNoTemporaryDirectory) {
  auto game = MinimalGame();
  RunResult r = Play(GameFileBytes(*game), {"--verbose", "--seed", "3"});
  EXPECT_EQ(r.exit_code, 0);
  ASSERT_EQ(r.lines.size(), 28u);
  EXPECT_EQ(r.lines.front(), "PROGRESS 1 Reading data");
  EXPECT_EQ(r.lines[1], "PROGRESS 0 Loading");
  EXPECT_EQ(r.lines[19], "PROGRESS 55 Preparing extension pacakges");
  EXPECT_EQ(r.lines.back(), "PROGRESS 100 Ready");
  EXPECT_TRUE(TempBaseIsEmpty());
}

TEST_F(LudoraProgram, TerminationSignalsEndAHeadlessRunCleanly) {
  // Nothing reads the window system's quit event headless: without our own
  // handlers a game that never ends ignored SIGTERM and Ctrl-C. The signal
  // goes out once the game is ready (its last progress line), and a run
  // that ignores it is killed after a bound so the test ends either way.
  test::WriteBytes(dir / "game.bin", GameFileBytes(*MinimalGame()));
  for (const char* signal : {"TERM", "INT"}) {
    SCOPED_TRACE(signal);
    const std::string script =
        "cd " + test::Quoted(dir.path().string()) + " || exit 1; rm -f err.txt; env -u DISPLAY -u WAYLAND_DISPLAY TMPDIR=" +
        test::Quoted(tmp.string()) + " " + test::Quoted(LUDORA_EXE) +
        " --headless --verbose game.bin 2>err.txt >/dev/null & pid=$!; "
        "for i in $(seq 1200); do grep -q 'PROGRESS 100' err.txt 2>/dev/null && break; sleep 0.05; done; "
        "kill -" + std::string(signal) + " $pid; "
        "for i in $(seq 300); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done; "
        "kill -9 $pid 2>/dev/null; wait $pid; status=$?; rm -f err.txt; exit $status";
    EXPECT_EQ(test::RunCommand("bash -c " + test::Quoted(script)), 0);
    EXPECT_TRUE(TempBaseIsEmpty());
  }
}

TEST_F(LudoraProgram, EveryStartFailureShowsItsMessageOnceAndExitsNonZero) {
  auto good = GameFileBytes(*MinimalGame());
  auto truncated = good;
  truncated.resize(truncated.size() - 40);
  CStream wrong_version;
  WriteInt(wrong_version, kGameMagic);
  WriteInt(wrong_version, 799);
  struct Case { const char* what; std::vector<uint8_t> bytes; const char* message; } cases[] = {
      {"too short", std::vector<uint8_t>(64, 0), "Error: Not a valid game file."},
      {"magic at +4", GameFileBytes(*MinimalGame(), kGameDataStart + 4), "Error: Not a valid game file."},
      {"wrong version", test::PadTo(kGameDataStart, wrong_version), "Error: Wrong version number."},
      {"bad sprite", test::FileWithBadSprite(), "Error: Error in resource data."},
      {"truncated", truncated, "Failed to load the game data. File seems corrupted."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunResult r = Play(c.bytes);
    EXPECT_NE(r.exit_code, 0);
    EXPECT_EQ(r.lines, std::vector<std::string>{c.message});
    EXPECT_TRUE(TempBaseIsEmpty());
  }
}

TEST_F(LudoraProgram, IncludedFilesAreExportedAndOnlyOwnFilesRemovedAtTheEnd) {
  auto game = MinimalGame();
  auto add = [&](std::string name, bool remove_at_end) {
    CDataFile& f = game->res.included_files.emplace_back();
    f.file_name = std::move(name);
    f.export_mode = 2;
    f.data_stored = true;
    f.data = {'g', 'a', 'm', 'e'};
    f.remove_at_end = remove_at_end;
  };
  add("kept.txt", false);
  add("removed.txt", true);
  add("users.txt", true);
  test::WriteFileText(dir / "users.txt", "mine");
  RunResult r = Play(GameFileBytes(*game));
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(test::ReadFileText(dir / "kept.txt"), "game");
  EXPECT_FALSE(fs::exists(dir / "removed.txt"));
  EXPECT_EQ(test::ReadFileText(dir / "users.txt"), "mine");
}

// A copy of the program with `game` appended at the first candidate offset
// past the program's own bytes.
fs::path AppendedRunner(const fs::path& runner, const GameContext& game) {
  fs::copy_file(LUDORA_EXE, runner);
  size_t size = fs::file_size(runner);
  size_t offset = kGameDataStart;
  while (offset < size) offset += kGameDataStep;
  CStream data;
  WriteGameData(data, game);
  std::ofstream out(runner, std::ios::binary | std::ios::app);
  out << std::string(offset - size, '\0');
  out.write(reinterpret_cast<const char*>(data.Bytes().data()), static_cast<std::streamsize>(data.Size()));
  return runner;
}

// A program that carries its game plays it, takes every argument after the
// options as the game's (no GAME to name), and reads tempdir.txt beside
// itself: a relative name there is taken from its own folder, wherever it
// was started, and the folders the run made for it are gone at the end.
TEST_F(LudoraProgram, PlaysDataAppendedToItsOwnExecutable) {
  auto game = MinimalGame();
  game->res.constants.push_back(
      {"SHOWN", "show_debug_message(string(parameter_count()) + '|' + parameter_string(1) + '|' + temp_directory)"});
  const fs::path runner = AppendedRunner(dir / "runner", *game);
  test::WriteFileText(dir / "tempdir.txt", "custom/base\r\n");
  fs::create_directory(dir / "elsewhere");
  const std::string expected = "1|level2|" + (dir / "custom/base").string() + "/ld_ttt_";
  for (auto args : {std::vector<std::string>{"--headless", "--verbose", "--steps", "1", "level2"},
                    std::vector<std::string>{"--headless", "--verbose", "--steps", "1", "--", "level2"}}) {
    RunResult r = RunProgram(dir / "elsewhere", tmp, runner.string(), args);
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_FALSE(r.lines.empty());
    EXPECT_EQ(r.lines.back(), "PROGRESS 100 Ready");
    EXPECT_EQ(std::count_if(r.lines.begin(), r.lines.end(),
                            [&](const std::string& line) { return line.rfind(expected, 0) == 0; }),
              1);
    EXPECT_FALSE(fs::exists(dir / "custom"));
  }
}

TEST_F(LudoraProgram, UsageErrorsHelpAndVersion) {
  EXPECT_EQ(RunProgram(dir.path(), tmp, LUDORA_EXE, {"--no-such-option", "g"}).exit_code, 2);
  EXPECT_EQ(RunProgram(dir.path(), tmp, LUDORA_EXE, {"--help"}).exit_code, 0);
  EXPECT_EQ(RunProgram(dir.path(), tmp, LUDORA_EXE, {"--version"}).exit_code, 0);
  RunResult missing = RunProgram(dir.path(), tmp, LUDORA_EXE, {"--headless", "absent.bin"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(CountOf(missing.lines, "Error: Cannot read the game file. absent.bin (No such file or directory)"), 1);
}

// Without GAME the program plays its own appended data; a program without
// any shows how to start it.
TEST_F(LudoraProgram, NoGameAndNoAppendedDataShowsTheUsage) {
  RunResult r = RunProgram(dir.path(), tmp, LUDORA_EXE, {"--headless"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(CountOf(r.lines, "Usage: ludora [options] GAME [game parameters]"), 1);
  EXPECT_EQ(CountOf(r.lines, "Error: Not a valid game file."), 0);
}

// Devices and directories are not game files; a device must not be read
// forever (the time limit guards the test itself).
TEST_F(LudoraProgram, OnlyARegularFileIsPlayed) {
  fs::create_directory(dir / "folder");
  for (const char* game : {"folder", "/dev/zero"}) {
    RunResult r = RunProgram(dir.path(), tmp, "timeout", {"60", LUDORA_EXE, "--headless", game});
    EXPECT_EQ(r.exit_code, 1) << game;
    ASSERT_EQ(r.lines.size(), 1u) << game;
    EXPECT_EQ(r.lines[0].rfind(std::string("Error: Cannot read the game file. ") + game + " (", 0), 0u) << r.lines[0];
  }
}

// A game that ends through a fatal error (here an error in a constant's
// value, aborted as headless questions are) exits with its own status so
// that a game's CI notices.
TEST_F(LudoraProgram, AGameEndedByAFatalErrorExitsThree) {
  struct Case { const char* what; bool abort_on_errors; bool display_errors; int exit_code; } cases[] = {
      {"error shown, Abort taken", false, true, 3},
      {"every error fatal", true, false, 3},
      {"error only logged", false, false, 0},
  };
  for (const Case& c : cases) {
    auto game = MinimalGame();
    game->res.constants.push_back({"BROKEN", "sqrt(-1)"});
    game->settings.AbortOnErrors = c.abort_on_errors;
    game->settings.DisplayErrors = c.display_errors;
    game->settings.WriteErrorLog = false;
    EXPECT_EQ(Play(GameFileBytes(*game)).exit_code, c.exit_code) << c.what;
  }
}

// Standard error speaks UTF-8: the game's Windows-1252 text is converted in
// debug messages and error reports as in the shell's own messages.
TEST_F(LudoraProgram, StandardErrorIsUtf8) {
  auto debug = MinimalGame();
  debug->res.constants.push_back({"SHOWN", "show_debug_message('caf\xE9')"});
  auto broken = MinimalGame();
  broken->res.scripts.Add("scr_broken").code = "x = 'caf\xE9' + ;";
  struct Case { const char* what; const GameContext& game; const char* line; } cases[] = {
      {"debug message", *debug, "caf\xC3\xA9"},
      {"error report", *broken,
       "COMPILATION ERROR in Script: scr_broken Error in code at line 1: x = 'caf\xC3\xA9' + ; at position 14: "
       "Unexpected symbol in expression."},
  };
  for (const Case& c : cases) {
    RunResult r = Play(GameFileBytes(c.game));
    EXPECT_EQ(CountOf(r.lines, c.line), 1) << c.what;
  }
}

// `ludora --exec` after other options, its exit status and its place in the
// usage text.
TEST_F(LudoraProgram, ExecModeFromTheCommandLine) {
  test::WriteFileText(dir / "sqrt.code", "return sqrt(-1);");
  test::WriteFileText(dir / "fine.code", "return 2;");
  RunResult failed = RunProgram(dir.path(), tmp, LUDORA_EXE, {"--object", "o", "--self", "o", "--exec", "sqrt.code"});
  EXPECT_EQ(failed.exit_code, 1);
  EXPECT_EQ(failed.lines, (std::vector<std::string>{"ERROR for object o: Cannot apply sqrt to negative number."}));
  EXPECT_EQ(RunProgram(dir.path(), tmp, LUDORA_EXE, {"--headless", "--exec", "fine.code"}).exit_code, 0);
  EXPECT_EQ(RunProgram(dir.path(), tmp, LUDORA_EXE, {"--exec", "."}).exit_code, 2);
  for (const char* told : {"ludora --exec FILE", "--script NAME=FILE   add a script", "--self NAME          the object",
                           "-- ends the options", "4 the --screenshot file"}) {
    EXPECT_NE(UsageText().find(told), std::string::npos) << told;
  }
  for (auto args : {std::vector<std::string>{"--exec", "fine.code", "extra"},
                    std::vector<std::string>{"--exec", "fine.code", "--self", ""}}) {
    RunResult wrong = RunProgram(dir.path(), tmp, LUDORA_EXE, args);
    EXPECT_EQ(wrong.exit_code, 2) << args[2];
    ASSERT_FALSE(wrong.lines.empty());
    EXPECT_NE(wrong.lines[0].find(args[2] == "extra" ? "unexpected argument 'extra'" : "option --self needs a value"),
              std::string::npos)
        << wrong.lines[0];
  }
}

// Outputs are opened when the game has started and may not be the game or
// another file of the command line: neither a mistake nor a game that does
// not start destroys what is there.
TEST_F(LudoraProgram, OutputsNeverDestroyTheGameOrAnEarlierFile) {
  const std::vector<uint8_t> game = GameFileBytes(*MinimalGame());
  test::WriteBytes(dir / "game.bin", game);
  test::WriteFileText(dir / "keep.rec", "3 close\n");
  struct Case { std::vector<std::string> args; int exit_code; } cases[] = {
      {{"--record", "game.bin", "game.bin"}, 2},
      {{"--screenshot", "./game.bin", "game.bin"}, 2},
      {{"--replay", "keep.rec", "--record", "keep.rec", "game.bin"}, 2},
      {{"--record", "keep.rec", "--screenshot", "keep.rec", "game.bin"}, 2},
      {{"--record", "keep.rec", "nosuch.game"}, 1},
      {{"--record", "new.rec", "nosuch.game"}, 1},
      {{"--screenshot", "", "game.bin"}, 2},
      {{"--record", "", "game.bin"}, 2},
      {{"--replay", "", "game.bin"}, 2},
  };
  for (Case& c : cases) {
    c.args.insert(c.args.begin(), {"--headless", "--steps", "1", "--fast"});
    EXPECT_EQ(RunProgram(dir.path(), tmp, LUDORA_EXE, c.args).exit_code, c.exit_code) << c.args[5];
    std::vector<uint8_t> now;
    EXPECT_TRUE(ReadRegularFile((dir / "game.bin").string(), now));
    EXPECT_EQ(now, game);
    EXPECT_EQ(test::ReadFileText(dir / "keep.rec"), "3 close\n");
    EXPECT_FALSE(fs::exists(dir / "new.rec"));
  }
  EXPECT_EQ(RunProgram(dir.path(), tmp, LUDORA_EXE, {"--headless", "--steps", "1", "--record", "keep.rec", "game.bin"})
                .exit_code,
            0);
  EXPECT_EQ(test::ReadFileText(dir / "keep.rec").rfind("# ludora input recording", 0), 0u);
}

// A recording to replay is a regular file: a folder is not an empty
// recording and a device is not read without end.
TEST_F(LudoraProgram, ARecordingToReplayIsARegularFile) {
  test::WriteBytes(dir / "game.bin", GameFileBytes(*MinimalGame()));
  for (const char* recording : {".", "/dev/zero", "missing.rec"}) {
    RunResult r = RunProgram(dir.path(), tmp, "timeout",
                             {"60", LUDORA_EXE, "--headless", "--steps", "1", "--replay", recording, "game.bin"});
    EXPECT_EQ(r.exit_code, 2) << recording;
    ASSERT_FALSE(r.lines.empty()) << recording;
    EXPECT_EQ(r.lines[0].rfind(std::string("ludora: ") + recording + ": cannot read the recording (", 0), 0u)
        << r.lines[0];
  }
}

}  // namespace
}  // namespace ludora

namespace ludora {
namespace {

// The last frame is written as PNG when the game ends, headless too.
TEST_F(LudoraProgram, ScreenshotOptionWritesTheLastFrame) {
  auto game = MinimalGame();
  RunResult r = Play(GameFileBytes(*game), {"--screenshot", "shot.png"});
  EXPECT_EQ(r.exit_code, 0);
  auto image = LoadImageFile((dir / "shot.png").string());
  ASSERT_TRUE(image);
  EXPECT_GT(image->width, 0);
  EXPECT_EQ(image->pixels[3], 255);
}

TEST_F(LudoraProgram, AScreenshotThatCannotBeWrittenFailsTheRun) {
  auto game = MinimalGame();
  for (const std::string target : {"/nonexistent/x.png", "/dev/full", "."}) {
    SCOPED_TRACE(target);
    RunResult r = Play(GameFileBytes(*game), {"--screenshot", target});
    EXPECT_EQ(r.exit_code, 4);
    EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), "Cannot write the screenshot " + target), r.lines.end());
  }
}

}  // namespace
}  // namespace ludora
