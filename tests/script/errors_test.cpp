// Error texts, the error handler's settings and the log file.
#include "script/errors.h"

#include <fstream>
#include <sstream>

#include "script_fixture.h"
#include "support/test_support.h"

namespace ludora {
namespace {

// The number passed in is a 1-based position in the whole code, while the one printed counts
// within the quoted line. The caret is indented by the printed position plus one space.
TEST(ErrorFormatTest, LinesColumnsAndCarets) {
  EXPECT_EQ(FormatCodeError("x = 1;\r\ny = ;", true, 13, "Unexpected symbol in expression."),
            "Error in code at line 2:\r   \ny = ;\r       ^\rat position 6: Unexpected symbol in expression.");
  // A position past the end is pulled back to the last character, here from 8 to 7. For empty code
  // below, the same rule gives 0.
  EXPECT_EQ(FormatCodeError("t = 1 +", true, 8, "M"), "Error in code at line 1:\r   t = 1 +\r        ^\rat position 7: M");
  // A lone LF ends the quoted line as it ends the counted one.
  EXPECT_EQ(FormatCodeError("a = 1\nb = ;\nc = 2", true, 11, "M"),
            "Error in code at line 2:\r   b = ;\r      ^\rat position 5: M");
  EXPECT_EQ(FormatCodeError("a = 1\rb = ;", true, 11, "M"), "Error in code at line 2:\r   b = ;\r      ^\rat position 5: M");
  EXPECT_EQ(FormatCodeError("", true, 5, "M"), "Error in code at line 1:\r   \r ^\rat position 0: M");
  // With the flag false the text is treated as an expression and stays on one line, without a
  // caret.
  EXPECT_EQ(FormatCodeError("'a' + 1", false, 7, "Wrong type of arguments to +."),
            "Error in expression:'a' + 1\r position 7: Wrong type of arguments to +.");
}

class ErrorHandlerTest : public ScriptFixture {
 protected:
  ErrorHandlerTest() {
    // These zeros stand for the first action of the Create Event of object 0, the context that the
    // expected texts below spell out.
    world.Event() = EventContext{0, 0, 0, 0};
  }
  // Binary mode keeps the CR LF pairs that the tests compare. A missing log reads as an empty
  // string.
  std::string Log() {
    std::ifstream in("game_errors.log", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(ErrorHandlerTest, RuntimeContextLines) {
  ReportRuntimeError(*game, "M", false);
  EXPECT_EQ(game->errors->error_last, "ERROR in\r\naction number 1\r\nof Create Event\r\nfor object obj_me:\r\n\r\nM");
  // For a time line event the first field is the time line's index and the third the step. The
  // action is stored from 0 and printed from 1, so 1 becomes "action number 2".
  world.Event() = EventContext{0, kTimeLineEvent, 30, 1};
  game->res.timelines.Add("tl_intro");
  ReportRuntimeError(*game, "M", false);
  EXPECT_EQ(game->errors->error_last,
            "ERROR in\r\naction number 2\r\nat time step 30\r\nof time line tl_intro:\r\n\r\nM");
  EXPECT_EQ(world.RoomRequest(), kRoomRequestNone);
  world.Event() = EventContext{0, 2, 3, 0};
  // The fatal flag changes the heading and also asks the world to end the game, which the two
  // reports above did not.
  ReportRuntimeError(*game, "M", true);
  EXPECT_EQ(game->errors->error_last.substr(0, 15), "FATAL ERROR in\r");
  EXPECT_EQ(world.RoomRequest(), kRoomRequestEndAfterError);
}

TEST_F(ErrorHandlerTest, LogIsReplacedOnFirstWriteThenAppended) {
  test::ScratchDir dir("errors_log");
  const auto saved = std::filesystem::current_path();
  // The log is opened relative to the current directory, so the test moves into a scratch
  // directory and has to move back before `dir` is destroyed.
  std::filesystem::current_path(dir.path());
  { std::ofstream("game_errors.log") << "old run"; }
  game->settings.WriteErrorLog = true;
  HandleError(*game, "first", false);
  HandleError(*game, "second", false);
  // Each entry is followed by three CR LF pairs. "old run" is gone because the first write
  // replaces the file, and the second appends.
  EXPECT_EQ(Log(), "first\r\n\r\n\r\nsecond\r\n\r\n\r\n");
  EXPECT_TRUE(game->errors->error_occurred);
  EXPECT_EQ(game->errors->error_last, "second");
  EXPECT_EQ(world.RoomRequest(), kRoomRequestNone);
  std::filesystem::current_path(saved);
}

// A link in the log's place (say, shipped in a game archive) must not carry
// game-chosen text anywhere in secure mode; outside it a link is the user's own.
TEST_F(ErrorHandlerTest, SecureModeNeverWritesTheLogThroughALink) {
  for (bool secure : {true, false}) {
    test::ScratchDir dir("errors_log_link");
    const auto saved = std::filesystem::current_path();
    std::filesystem::create_directory(dir.path() / "work");
    // Working one level down puts the link's target outside the current directory but still inside
    // the scratch directory.
    std::filesystem::current_path(dir.path() / "work");
    { std::ofstream("../outside.txt") << "keep"; }
    std::filesystem::create_symlink("../outside.txt", "game_errors.log");
    game->settings.WriteErrorLog = true;
    game->runtime.secure_mode = secure;
    // Both rounds share one handler. Without this reset the second round would append to the
    // target instead of replacing it.
    game->errors->first_log_write = true;
    testing::internal::CaptureStderr();
    HandleError(*game, "echo PWNED", false);
    const std::string err = testing::internal::GetCapturedStderr();
    std::ifstream in("../outside.txt");
    std::string outside((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(outside, secure ? "keep" : "echo PWNED\r\n\r\n\r\n") << secure;
    // The refusal must be announced on standard error in secure mode and must not appear
    // otherwise.
    EXPECT_EQ(err.find("cannot write game_errors.log") != std::string::npos, secure) << err;
    EXPECT_TRUE(game->errors->error_occurred);
    std::filesystem::current_path(saved);
  }
}

// With this setting even a non-fatal error ends the game. From then on `game_ending` makes the
// handler drop further errors, so the first cause stays in `error_last`.
TEST_F(ErrorHandlerTest, AbortOnErrorsEndsTheGameOnce) {
  game->settings.AbortOnErrors = true;
  HandleError(*game, "first", false);
  EXPECT_EQ(world.RoomRequest(), kRoomRequestEndAfterError);
  EXPECT_TRUE(game->errors->game_ending);
  HandleError(*game, "second", false);
  EXPECT_EQ(game->errors->error_last, "first");  // later errors are ignored
}

// Stands in for the error dialog: it keeps what it was shown and answers with `ignore`, where true
// lets the game go on and false aborts it.
class RecordingWindow : public ErrorWindow {
 public:
  bool Show(const std::string& all, bool fatal) override {
    text = all;
    last_fatal = fatal;
    return ignore;
  }
  std::string text;
  bool last_fatal = false;
  bool ignore = true;
};

TEST_F(ErrorHandlerTest, WindowChoiceDecidesNonFatalErrors) {
  RecordingWindow window;
  game->errors->window = &window;
  game->settings.DisplayErrors = true;
  HandleError(*game, "one\rtwo\r\nthree", false);
  // A lone CR and a CR LF pair both turn into one LF, and a rule of 43 underscores goes before the
  // text.
  EXPECT_EQ(window.text, "\n" + std::string(43, '_') + "\none\ntwo\nthree");
  EXPECT_FALSE(window.last_fatal);
  EXPECT_EQ(world.RoomRequest(), kRoomRequestNone);
  window.ignore = false;  // Abort
  HandleError(*game, "four", false);
  EXPECT_EQ(world.RoomRequest(), kRoomRequestEndAfterError);
}

TEST_F(ErrorHandlerTest, HeadlessReportIsOneLineOnStandardError) {
  game->settings.DisplayErrors = true;
  game->errors->headless_choice_ignore = true;
  testing::internal::CaptureStderr();
  ReportRuntimeError(*game, "Cannot open\r\nthe file.", false);
  // No window is installed in this test, so the report goes to standard error. The context lines
  // and the CR LF inside the message are joined with spaces to keep it to one line.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ERROR in action number 1 of Create Event for object obj_me: Cannot open the file.\n");
}

TEST_F(ErrorHandlerTest, CompileErrorOfScriptIsFatal) {
  AddScript("scr_ok", "return 1");
  AddScript("scr_bad", "x = ");
  AddScript("scr_never", "y = ");
  EXPECT_FALSE(CompileAllScripts());
  // `scr_never` is broken too, but the first failing script is the one kept. The code `x = ` has 4
  // characters, trailing space included, and the error at its end gets position 4.
  EXPECT_EQ(game->errors->error_last,
            "COMPILATION ERROR in Script: scr_bad\rError in code at line 1:\r   x = \r     ^\rat position 4: "
            "Unexpected symbol in expression.");
  EXPECT_EQ(world.RoomRequest(), kRoomRequestEndAfterError);
  EXPECT_FALSE(game->script->error_pending);
}

TEST_F(ErrorHandlerTest, OnlyTheFirstErrorOfARunCounts) {
  Outcome o = Run("t = ; u = ;");
  // The second `;` at column 11 is just as wrong, but it must not replace the error already
  // recorded.
  EXPECT_EQ(o.error, At(5, "t = ; u = ;", "Unexpected symbol in expression."));
}

}  // namespace
}  // namespace ludora
