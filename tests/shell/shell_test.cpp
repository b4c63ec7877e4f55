/*
 * Tests the path from a file on disk to a running game, then the command line and the path
 * helpers. The fixtures wire a game context to a recording platform and progress display, so each
 * case compares the messages and progress steps it caused with exact lists. Loader cases build
 * game files in memory, some of them damaged, write them to a scratch directory and load them from
 * there. Preparation cases skip the file and put recording or failing functions in the hooks.
 * StartGame joins both halves, since it loads the file named in the launch options, prepares it
 * and runs it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/priority.h"
#include "shell/command_line.h"
#include "shell/included_files.h"
#include "shell/loader.h"
#include "base/paths.h"
#include "shell/preparation.h"
#include "shell/shell_fixture.h"
#include "support/test_support.h"

namespace ludora {
namespace {
namespace fs = std::filesystem;
using test::CountOf;
using test::GameFileBytes;
using test::MinimalGame;
using test::ProgressTrace;
using test::ScratchDir;

// These texts are compared letter for letter with what the platform was asked to show, so
// rewording one in the shell means changing it here too.
constexpr const char* kNotValid = "Error: Not a valid game file.";
constexpr const char* kWrongVersion = "Error: Wrong version number.";
constexpr const char* kResourceError = "Error: Error in resource data.";
constexpr const char* kCorrupted = "Failed to load the game data. File seems corrupted.";
constexpr const char* kUnexpected = "Unexpected error occured when running the game.";

// The percentages are not monotonic: the first step reports 1 and the next goes back to 0. A step
// is recorded before its section is read, so the last entry after a failure names the section that
// failed.
const ProgressTrace kReadingTrace = {
    {1, "Reading data"},
    {0, "Loading"},
    {0, "Loading extension packages"},
    {5, "Loading triggers"},
    {6, "Loading constants"},
    {7, "Loading sounds"},
    {10, "Loading sprites"},
    {23, "Loading backgrounds"},
    {30, "Loading paths"},
    {32, "Loading scripts"},
    {34, "Loading fonts"},
    {36, "Loading time lines"},
    {38, "Loading objects"},
    {40, "Loading rooms"},
    {43, "Loading included files"},
    {45, "Loading help"},
    {47, "Loading library init code"},
    {49, "Loading room order"},
};

// Continues where reading stops, at 50. The hooks are optional, and a step without one still
// reports its progress, so a context with no hooks gives this full list.
const ProgressTrace kPreparingTrace = {
    {50, "Extracting included files"},
    {55, "Preparing extension pacakges"},
    {60, "Preparing constants"},
    {61, "Preparing triggers"},
    {62, "Compiling scripts"},
    {70, "Compiling time line actions"},
    {72, "Compiling object actions"},
    {80, "Preparing sounds"},
    {90, "Preparing graphics"},
    {100, "Ready"},
};

ProgressTrace Joined(const ProgressTrace& a, const ProgressTrace& b) {
  ProgressTrace out = a;
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

// Loads `bytes` as a game file through the loader, as the program does.
class LoaderTest : public ::testing::Test {
 protected:
  ScratchDir dir{"loader"};
  // Must stay above the three references below, which are bound to its members in declaration
  // order.
  test::RecordedGame recorded;
  GameContext& game = *recorded.game;
  // A reference to the recorder's own vector, so it stays valid, and turns empty, when a test
  // clears the messages.
  const std::vector<std::string>& messages = recorded.platform.messages;
  const ProgressTrace& trace = recorded.progress.trace;

  // Sets the launch option as well as passing the path, so that a later StartGame in the same test
  // finds the same file.
  bool Load(const std::vector<uint8_t>& bytes) {
    fs::path file = dir / "game.exe";
    test::WriteBytes(file, bytes);
    game.runtime.launch.game_file = file.string();
    return LoadGame(game, file.string());
  }
  // The one message shown, or "" when none or several were.
  std::string OnlyMessage() const { return messages.size() == 1 ? messages[0] : ""; }
};

// Candidates lie whole steps apart, beginning at kGameDataStart. Finding the magic leaves the
// stream just after its four bytes, ready for the version.
TEST(LocateGameData, FindsTheMagicOnlyAtCandidateOffsets) {
  for (size_t k : {0u, 1u, 3u}) {
    auto game = MinimalGame();
    CStream s(GameFileBytes(*game, kGameDataStart + k * kGameDataStep));
    EXPECT_TRUE(LocateGameData(s)) << k;
    EXPECT_EQ(s.Position(), kGameDataStart + k * kGameDataStep + 4) << k;
  }
  auto game = MinimalGame();
  // The magic is present here but lies between two candidates, so it must not be found by scanning
  // every position.
  CStream off_by_four(GameFileBytes(*game, kGameDataStart + 4));
  EXPECT_FALSE(LocateGameData(off_by_four));
  // One whole step too early: the spacing fits, but the search begins at kGameDataStart and never
  // looks back.
  CStream before_start(GameFileBytes(*game, kGameDataStart - kGameDataStep));
  EXPECT_FALSE(LocateGameData(before_start));
}

TEST_F(LoaderTest, AGoodFileReportsEveryStepInOrder) {
  auto source = MinimalGame();
  source->header.game_id = 4242;
  source->header.debug_mode = true;
  // One step past the first candidate, so the loader has to search instead of reading at a fixed
  // place.
  ASSERT_TRUE(Load(GameFileBytes(*source, kGameDataStart + kGameDataStep)));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(trace, kReadingTrace);
  EXPECT_EQ(game.header.game_id, 4242);
  EXPECT_TRUE(game.header.debug_mode);
  EXPECT_EQ(game.res.room_order, std::vector<int32_t>{0});
  // The window title comes from the file name without its extension, here "game.exe".
  EXPECT_EQ(recorded.platform.title, "game");

  // Preparation adds to the same trace, which must now hold the reading steps followed by the
  // preparing steps, with nothing between or repeated.
  ASSERT_TRUE(PrepareGame(game));
  EXPECT_EQ(trace, Joined(kReadingTrace, kPreparingTrace));
  EXPECT_TRUE(recorded.progress.closed);
}

// Bytes of a file, each of which must give exactly one given message.
struct BadFile {
  const char* what;
  std::vector<uint8_t> bytes;
  const char* message;
};

// Writes the integers one after another from the first candidate offset and then ends, so the list
// given decides how far the reader gets.
std::vector<uint8_t> HeaderOnly(std::initializer_list<int32_t> ints) {
  CStream s;
  for (int32_t v : ints) WriteInt(s, v);
  return test::PadTo(kGameDataStart, s);
}

// The three messages separate three failures: no magic at a candidate, a wrong game version, and a
// settings section with a wrong version. A settings block that cannot be inflated counts as
// corruption instead. None of them may reach the first progress step.
TEST_F(LoaderTest, EachBrokenHeaderGivesItsOneMessageBeforeAnyProgress) {
  auto good = GameFileBytes(*MinimalGame());
  std::vector<uint8_t> ends_after_candidate(kGameDataStart + 2, 0);  // 2 bytes where 4 are needed
  // Magic, version, the debug flag as 0, settings version 800, then a block length of 12. The
  // length matches the 12 bytes appended below, so it is inflating that fails, not reading past
  // the end.
  std::vector<uint8_t> corrupt_settings = HeaderOnly({kGameMagic, kGameVersion, 0, 800, 12});
  corrupt_settings.insert(corrupt_settings.end(), 12, 0xEE);  // not a zlib stream
  const BadFile cases[] = {
      {"too short", std::vector<uint8_t>(1000, 0), kNotValid},
      {"no magic", std::vector<uint8_t>(kGameDataStart + 3 * kGameDataStep, 0), kNotValid},
      {"magic at +4", GameFileBytes(*MinimalGame(), kGameDataStart + 4), kNotValid},
      {"candidate at the very end", ends_after_candidate, kNotValid},
      {"version 799", HeaderOnly({kGameMagic, 799, 0}), kWrongVersion},
      {"settings version 799", HeaderOnly({kGameMagic, kGameVersion, 0, 799}), kResourceError},
      {"corrupt settings block", corrupt_settings, kCorrupted},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.what);
    // The recorders live as long as the test, so without clearing them a message from one case
    // would count against the next.
    recorded.platform.messages.clear();
    recorded.progress.trace.clear();
    EXPECT_FALSE(Load(c.bytes));
    EXPECT_EQ(OnlyMessage(), c.message);
    EXPECT_TRUE(trace.empty());
  }
}

TEST_F(LoaderTest, ATruncatedBodyIsACorruptFile) {
  auto bytes = GameFileBytes(*MinimalGame());
  // Cutting at the end leaves the header whole, so the failure comes from the scrambled body.
  bytes.resize(bytes.size() - 40);
  EXPECT_FALSE(Load(bytes));
  EXPECT_EQ(OnlyMessage(), kCorrupted);
}

// Only regular files are read: a device never ends and a directory is not
// a corrupt game. The message names the file.
TEST_F(LoaderTest, OnlyARegularFileIsRead) {
  fs::create_directory(dir / "folder");
  struct Case {
    // The first two reasons are the operating system's own error texts; the third is the loader's
    // wording for something that exists but is neither a regular file nor a directory.
    std::string path, reason;
  } cases[] = {{(dir / "absent.exe").string(), "No such file or directory"},
               {(dir / "folder").string(), "Is a directory"},
               {"/dev/zero", "not a regular file"}};
  for (const Case& c : cases) {
    recorded.platform.messages.clear();
    game.runtime.launch.game_file = c.path;
    EXPECT_FALSE(LoadGame(game, c.path));
    EXPECT_EQ(OnlyMessage(), "Error: Cannot read the game file.\r\n" + c.path + " (" + c.reason + ")");
  }
}

// The platform library stored in the header is never used, so it is
// stepped over unread: a block that would not even inflate loads fine.
TEST_F(LoaderTest, TheStoredPlatformLibraryIsNotInflated) {
  // The header is written by hand because the block has to be stored raw: WriteBlock puts the
  // bytes in as they are, where the usual writer would compress them.
  CStream body;
  WriteGameBody(body, *MinimalGame());
  CStream data;
  WriteInt(data, kGameMagic);
  WriteInt(data, kGameVersion);
  WriteBool(data, false);
  WriteSettings(data, Settings{});
  WriteString(data, "d3dx8.dll");
  std::vector<uint8_t> not_zlib(5000, 0xAB);
  WriteBlock(data, not_zlib.data(), not_zlib.size());
  // A table that maps each byte to itself, which is enough here because the body's scrambling is
  // not what is tested.
  ByteTable identity;
  std::iota(identity.begin(), identity.end(), 0);
  ScrambleGameData(data, body, identity);
  EXPECT_TRUE(Load(test::PadTo(kGameDataStart, data)));
  EXPECT_TRUE(messages.empty());
}

// The sprite section is reported at 10 before it is read, so that entry must be the last one and
// the backgrounds at 23 must never appear. Checking the trace also proves that the file got past
// its header.
TEST_F(LoaderTest, AFailingSectionStopsReadingWithOneMessage) {
  EXPECT_FALSE(Load(test::FileWithBadSprite()));
  EXPECT_EQ(OnlyMessage(), kResourceError);
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.back(), (std::pair<int, std::string>{10, "Loading sprites"}));
}

// Of the four kinds, 1 and 4 end up on disk under the package's folder name, while 2 and 3 do not.
TEST_F(LoaderTest, ExtensionFilesAreWrittenIntoTheTemporaryDirectory) {
  auto source = MinimalGame();
  CExtensionPackage& pkg = source->res.extensions.emplace_back();
  pkg.name = "pkg";
  pkg.folder_name = "temp17";
  pkg.seed = 5;
  // Only the first element spells out its type; the braces after it take the same pair type from
  // it.
  for (auto [name, kind] : {std::pair{"lib.so", 1}, {"script.code", 2}, {"none.txt", 3}, {"data.bin", 4}}) {
    ExtensionFile& f = pkg.files.emplace_back();
    f.file_name = name;
    f.kind = kind;
    // The last byte repeats the kind, so the contents read back show which file was written: kind
    // 4 gives 1, 2, 4. Kind 3 carries no contents at all.
    if (kind != 3) f.contents = {1, 2, static_cast<uint8_t>(kind)};
  }
  fs::create_directory(dir / "tmp");
  // Has to be set before loading, because the files are written during LoadGame and not during
  // preparation.
  game.shell.temp_directory = (dir / "tmp").string();
  ASSERT_TRUE(Load(GameFileBytes(*source)));
  EXPECT_EQ(test::ReadFileText(dir / "tmp" / "temp17" / "lib.so"), std::string("\1\2\1", 3));
  EXPECT_EQ(test::ReadFileText(dir / "tmp" / "temp17" / "data.bin"), std::string("\1\2\4", 3));
  EXPECT_FALSE(fs::exists(dir / "tmp" / "temp17" / "script.code"));
  EXPECT_FALSE(fs::exists(dir / "tmp" / "temp17" / "none.txt"));
  // The stored platform library is never written.
  EXPECT_FALSE(fs::exists(dir / "tmp" / "d3dx8.dll"));
}

// Preparation runs every hook in order with its progress; the first failing
// hook shows its message and stops.
class PreparationTest : public ::testing::Test {
 protected:
  test::RecordedGame recorded;
  GameContext& game = *recorded.game;
  std::vector<std::string> ran;

  // Makes a hook that notes its name and returns the given result. It captures the fixture, so it
  // must not be called after the test has ended.
  ShellHooks::Step Recorder(std::string name, bool result = true) {
    return [this, name, result](GameContext&) {
      ran.push_back(name);
      return result;
    };
  }
};

// Each case sets a single hook, which fails. The last percentage shows that the steps before it
// passed without hooks and that none came after.
TEST_F(PreparationTest, EachFailingStepShowsItsMessage) {
  struct Case { ShellHooks::Step ShellHooks::*hook; const char* message; int last_percent; } cases[] = {
      {&ShellHooks::prepare_extensions, "Failed to prepare extension packages.", 55},
      {&ShellHooks::define_constants, "Failed to define the constants.", 60},
      {&ShellHooks::prepare_triggers, "Failed to prepare triggers.", 61},
      {&ShellHooks::compile_scripts, "Failed to compile the scripts.", 62},
      {&ShellHooks::compile_timelines, "Failed to compile the actions in the time lines.", 70},
      {&ShellHooks::compile_objects, "Failed to compile the actions in the objects.", 72},
      {&ShellHooks::prepare_sounds, "Failed to prepare the sounds.", 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    recorded.platform.messages.clear();
    recorded.progress.trace.clear();
    // Drops the failing hook of the previous case, which would otherwise stop preparation too
    // early.
    game.runtime.hooks = ShellHooks{};
    // The member pointer picks the hook to replace, so one loop body serves all seven steps.
    game.runtime.hooks.*c.hook = Recorder("failing", false);
    EXPECT_FALSE(PrepareGame(game));
    EXPECT_EQ(recorded.platform.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(recorded.progress.trace.back().first, c.last_percent);
  }
}

// Sound is prepared before graphics, so a graphics failure has to undo it. The input hook is set
// only to show that it is not reached, and the shell adds no message of its own.
TEST_F(PreparationTest, FailingGraphicsCloseTheSoundWithoutAMessage) {
  game.runtime.hooks.prepare_sounds = Recorder("sounds");
  game.runtime.hooks.start_graphics = Recorder("graphics", false);
  game.runtime.hooks.close_sound = [this](GameContext&) { ran.push_back("close sound"); };
  game.runtime.hooks.attach_input = [this](GameContext&) { ran.push_back("input"); };
  EXPECT_FALSE(PrepareGame(game));
  EXPECT_EQ(ran, (std::vector<std::string>{"sounds", "graphics", "close sound"}));
  EXPECT_TRUE(recorded.platform.messages.empty());
}

// The platform is told what is allowed, the opposite of the setting: true gives false. It is told
// both times, so a second game can turn the screen saver back on.
TEST_F(PreparationTest, ScreenSaverFollowsTheSetting) {
  game.settings.NoScreenSaver = true;
  ASSERT_TRUE(PrepareGame(game));
  game.settings.NoScreenSaver = false;
  ASSERT_TRUE(PrepareGame(game));
  EXPECT_EQ(recorded.platform.screen_saver_allowed, (std::vector<bool>{false, true}));
}

// On Unix a lower nice value means a higher priority, so levels 1 and 2 become negative, and going
// below zero usually needs special rights.
TEST_F(PreparationTest, PriorityIsBestEffort) {
  EXPECT_EQ(NiceValueForPriority(0), 0);
  EXPECT_EQ(NiceValueForPriority(1), -5);
  EXPECT_EQ(NiceValueForPriority(2), -10);
  game.settings.Priority = 2;
  SetGamePriority(game);  // without the right to raise it nothing fails
}

TEST_F(LoaderTest, StartGameRunsTheGameOrReportsAnExceptionOnce) {
  std::vector<uint8_t> bytes = GameFileBytes(*MinimalGame());
  int runs = 0;
  game.runtime.hooks.run_game = [&runs](GameContext&) { ++runs; };
  ASSERT_TRUE(Load(bytes));
  // StartGame loads the file again by its launch option, so the game does run from a context that
  // was already loaded once.
  ASSERT_TRUE(StartGame(game));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(messages.empty());

  recorded.platform.messages.clear();
  // Thrown during preparation, inside a hook that normally reports failure by returning false. The
  // exception text is not shown; the player gets the general message.
  game.runtime.hooks.compile_scripts = [](GameContext&) -> bool { throw std::runtime_error("x"); };
  EXPECT_FALSE(StartGame(game));
  EXPECT_EQ(OnlyMessage(), kUnexpected);

  recorded.platform.messages.clear();
  // Taken away so that preparation succeeds and the next exception comes from the running game
  // itself.
  game.runtime.hooks.compile_scripts = nullptr;
  game.runtime.hooks.run_game = [](GameContext&) { throw std::bad_alloc(); };
  EXPECT_FALSE(StartGame(game));
  EXPECT_EQ(OnlyMessage(), kUnexpected);
}

// Included files are extracted at 50 and scripts compiled at 62, so the file is already on disk
// when the hook fails. Failure must still clean it up.
TEST_F(LoaderTest, AFailedPreparationRemovesTheFilesItExported) {
  auto source = MinimalGame();
  CDataFile& f = source->res.included_files.emplace_back();
  f.file_name = "exported.txt";
  f.export_mode = 3;
  // The folder does not exist yet; extraction has to create it.
  f.export_folder = (dir / "out").string();
  f.data_stored = true;
  f.data = {'x'};
  f.remove_at_end = true;
  test::WriteBytes(dir / "game.exe", GameFileBytes(*source));
  game.runtime.launch.game_file = (dir / "game.exe").string();
  // Checks from inside the hook that the file was there, since its absence afterwards would also
  // be true if it had never been written.
  game.runtime.hooks.compile_scripts = [this](GameContext&) {
    EXPECT_TRUE(fs::exists(dir / "out" / "exported.txt"));
    return false;
  };
  // Called without Load, which shows that StartGame reads the file itself.
  EXPECT_FALSE(StartGame(game));
  EXPECT_FALSE(fs::exists(dir / "out" / "exported.txt"));
}

TEST(CommandLine, OptionsComeBeforeTheGameAndTheRestBelongsToIt) {
  // Parsing of options stops at game.exe, so the later --verbose and --fast are passed on and
  // leave the launch options alone. The -7 is taken as the value of --seed although it starts with
  // a dash. Parameter 0 is the program's own path.
  CommandLine line = ParseCommandLine({"--headless", "--seed", "-7", "--steps", "30", "--fast", "--screenshot",
                                       "shot.png", "game.exe", "--verbose", "--fast", "x y"},
                                      "/opt/ludora");
  EXPECT_TRUE(line.error.empty());
  EXPECT_TRUE(line.launch.headless);
  EXPECT_FALSE(line.launch.verbose);
  EXPECT_EQ(line.launch.seed, -7);
  EXPECT_EQ(line.launch.steps, 30);
  EXPECT_TRUE(line.launch.fast);
  EXPECT_EQ(line.launch.screenshot, "shot.png");
  EXPECT_EQ(line.launch.game_file, "game.exe");
  EXPECT_EQ(line.launch.parameters, (std::vector<std::string>{"/opt/ludora", "--verbose", "--fast", "x y"}));
}

TEST(CommandLine, WithoutAGameTheProgramPlaysItsOwnFile) {
  EXPECT_FALSE(ParseCommandLine({"--headless"}, "/bin/ludora").game_named);
  EXPECT_TRUE(ParseCommandLine({"--headless", "g.bin"}, "/bin/ludora").game_named);
  CommandLine line = ParseCommandLine({"--verbose"}, "/opt/ludora");
  EXPECT_EQ(line.launch.game_file, "/opt/ludora");
  EXPECT_EQ(line.launch.parameters, std::vector<std::string>{"/opt/ludora"});
  // After "--" the next word is the game even if it looks like an option.
  EXPECT_EQ(ParseCommandLine({"--", "-odd-name"}, "p").launch.game_file, "-odd-name");
}

// A program with its own game names no GAME: the words after its options,
// with or without "--", are the game's; it is asked only when there are any.
TEST(CommandLine, AProgramWithItsOwnGameHandsEveryArgumentToIt) {
  int asked = 0;
  // Stands for the question whether the program carries a game. It answers yes and counts how
  // often it is asked.
  auto carries = [&asked] { return ++asked > 0; };
  for (std::vector<std::string> args : {std::vector<std::string>{"--headless", "level2", "-x"},
                                        {"--headless", "--", "level2", "-x"}}) {
    CommandLine line = ParseCommandLine(args, "/games/pgame", carries);
    EXPECT_TRUE(line.error.empty()) << line.error;
    EXPECT_FALSE(line.game_named);
    EXPECT_EQ(line.launch.game_file, "/games/pgame");
    EXPECT_EQ(line.launch.parameters, (std::vector<std::string>{"/games/pgame", "level2", "-x"}));
  }
  EXPECT_EQ(asked, 2);
  // The 3 is used up as the value of --steps, so no word is left over and the count stays at 2.
  ParseCommandLine({"--headless", "--steps", "3"}, "/games/pgame", carries);
  EXPECT_EQ(asked, 2);
}

TEST(CommandLine, UsageErrors) {
  // An unknown option, a missing value, a number with letters after it, a negative step count and
  // empty file names. Each must leave an error text, whatever game is named.
  for (std::vector<std::string> args : {std::vector<std::string>{"--bogus", "g"}, {"--seed"},
                                        {"--seed", "12x", "g"}, {"--steps", "-1", "g"},
                                        {"--screenshot"}, {"--screenshot", "", "g"}, {"--record", "", "g"},
                                        {"--replay", "", "g"}}) {
    EXPECT_FALSE(ParseCommandLine(args, "p").error.empty()) << args[0];
  }
  EXPECT_TRUE(ParseCommandLine({"--help"}, "p").show_help);
  EXPECT_TRUE(ParseCommandLine({"--version"}, "p").show_version);
}

TEST(CommandLine, TheDebugOptions) {
  // A lone dash is accepted as the script's name, and the second --debug comes after the game and
  // so belongs to it.
  const CommandLine line = ParseCommandLine({"--debug", "--debug-script", "-", "g", "--debug"}, "p");
  EXPECT_TRUE(line.error.empty());
  EXPECT_TRUE(line.launch.debug);
  EXPECT_EQ(line.launch.debug_script, "-");
  EXPECT_EQ(line.launch.parameters, (std::vector<std::string>{"p", "--debug"}));
  EXPECT_FALSE(ParseCommandLine({"--debug-script"}, "p").error.empty());
  EXPECT_NE(UsageText().find("--debug-script FILE"), std::string::npos);
}

TEST(Paths, StoredNamesBecomeFileSystemNames) {
  // Stored names use backslashes and one byte per character; the result uses slashes and UTF-8, so
  // the byte E9 becomes C3 A9.
  EXPECT_EQ(GamePathToFileSystem("music\\intro.mid"), "music/intro.mid");
  EXPECT_EQ(GamePathToFileSystem("caf\xe9"), "caf\xc3\xa9");
  EXPECT_EQ(JoinGamePath("/tmp/ld_ttt_1", "sub\\a.txt"), "/tmp/ld_ttt_1/sub/a.txt");
  EXPECT_EQ(JoinGamePath("", "a.txt"), "a.txt");
  // A contained name cannot lead out of the folder it is joined to. Absolute names, drive letters
  // and the empty name are refused, and so is ".." as a whole component, even in "a/../b" which
  // would end up inside. "..a" is an ordinary name.
  struct Case { const char* name; bool contained; } cases[] = {
      {"a.txt", true}, {"sub\\a.txt", true}, {"..a", true}, {"", false}, {"/etc/x", false},
      {"\\x", false}, {"C:\\x", false}, {"..", false}, {"a/../b", false}, {"a\\..\\..\\b", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsContainedName(c.name), c.contained) << c.name;
  EXPECT_EQ(BaseNameWithoutExtension("/games/My Game.exe"), "My Game");
  // Backslashes separate folders here too, and a name without an extension is kept whole.
  EXPECT_EQ(BaseNameWithoutExtension("C:\\x\\runner"), "runner");
}

}  // namespace
}  // namespace ludora
