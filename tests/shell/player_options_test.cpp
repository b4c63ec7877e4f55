// The options a player sets for one run: code page, window, quiet, info.
#include <gtest/gtest.h>

#include "shell/command_line.h"

namespace ludora {
namespace {

// The fields of the options that differ from their defaults, in one line.
std::string Changed(const CommandLine& line) {
  // Items come out in the fixed order of the checks below, not the order typed, so expected
  // strings must follow it.
  const LaunchOptions& o = line.launch;
  std::string out;
  auto add = [&](const std::string& item) { out += (out.empty() ? "" : " ") + item; };
  // Asking for 1252 explicitly looks the same as not asking, since only a difference from the
  // default is shown.
  if (o.codepage != 1252) add("codepage=" + std::to_string(o.codepage));
  // An optional, so "window" appears only when windowed mode was requested, and not when the
  // choice was left open.
  if (o.full_screen) add(*o.full_screen ? "fullscreen" : "window");
  if (o.scale) add("scale=" + std::to_string(*o.scale));
  if (o.integer_scale) add("integer");
  if (o.linear_filter) add(*o.linear_filter ? "linear" : "nearest");
  if (o.quiet) add("quiet");
  if (line.show_info) add("info");
  return out;
}

// Options count only before the game file. In the last row "g" comes first, so --quiet and
// --codepage change nothing and the expected text is empty.
TEST(PlayerOptions, EachOptionSetsItsField) {
  struct Case {
    std::vector<std::string> args;
    const char* want;
  } cases[] = {
      {{"g"}, ""},
      {{"--codepage", "1251", "g"}, "codepage=1251"},
      {{"--codepage", "874", "g"}, "codepage=874"},
      {{"--fullscreen", "g"}, "fullscreen"},
      {{"--window", "g"}, "window"},
      {{"--fullscreen", "--window", "g"}, "window"},  // the last one counts
      {{"--scale", "3", "g"}, "scale=3"},
      {{"--integer-scale", "g"}, "integer"},
      {{"--filter", "nearest", "g"}, "nearest"},
      {{"--filter", "linear", "g"}, "linear"},
      {{"--quiet", "g"}, "quiet"},
      {{"--info", "g"}, "info"},
      {{"--codepage", "1253", "--scale", "2", "--integer-scale", "--filter", "linear", "--quiet", "g"},
       "codepage=1253 scale=2 integer linear quiet"},
      // After GAME they are the game's parameters.
      {{"g", "--quiet", "--codepage", "1251"}, ""},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.args, "/bin/ludora");
    const std::string shown = testing::PrintToString(c.args);
    // Checked first, because the fields mean little after a parse error; a failure here ends the
    // whole test.
    ASSERT_EQ(line.error, "") << shown;
    EXPECT_EQ(line.launch.game_file, "g") << shown;
    EXPECT_EQ(Changed(line), c.want) << shown;
  }
}

// The scale must be at least 1, so 0 gets the same message as 1.5. Code pages fail in two ways:
// 1259 is a number but unknown, while utf8 is no number.
TEST(PlayerOptions, WrongValuesAreUsageErrors) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--codepage", "1259", "g"}, "unknown code page 1259 (known: 874, 1250-1258)"},
      {{"--codepage", "437", "g"}, "unknown code page 437"},
      {{"--codepage", "utf8", "g"}, "option --codepage needs a whole number, not 'utf8'"},
      {{"--codepage"}, "option --codepage needs a value"},
      {{"--scale", "0", "g"}, "option --scale needs a whole number, not '0'"},
      {{"--scale", "1.5", "g"}, "option --scale needs a whole number, not '1.5'"},
      {{"--filter", "bicubic", "g"}, "option --filter needs nearest or linear, not 'bicubic'"},
      {{"--filter"}, "option --filter needs a value"},
  };
  for (const Case& c : cases) {
    // Searching backwards from position 0 can match only at the start, so a row may give just the
    // beginning of the message, as the one for 437 does.
    EXPECT_EQ(ParseCommandLine(c.args, "p").error.rfind(c.error, 0), 0u)
        << testing::PrintToString(c.args) << ": " << ParseCommandLine(c.args, "p").error;
  }
}

}  // namespace
}  // namespace ludora
