/*
 * Pins both conversions between game paths and system text with tables of inputs and exact
 * results.
 */
#include <gtest/gtest.h>

#include "base/paths.h"

namespace ludora {
namespace {

// Only the drive prefix goes: "D:name" becomes "name", while a digit is no drive letter, so "1:x"
// stays whole. A bare drive gives "." instead of an empty path.
TEST(GamePathsTest, DrivesStandForTheWorkingDirectory) {
  const struct {
    const char* game;
    const char* host;
  } cases[] = {
      {"C:\\saves\\a.sav", "saves/a.sav"}, {"c:/x", "x"}, {"C:", "."},          {"C:\\", "."},
      {"D:name", "name"},                  {"1:x", "1:x"}, {"/abs\\b", "/abs/b"}, {"caf\xE9", "caf\xC3\xA9"},
  };
  for (const auto& c : cases) EXPECT_EQ(GamePathToFileSystem(c.game), c.host) << c.game;
}

TEST(GamePathsTest, SystemTextBecomesGameText) {
  const struct {
    const char* utf8;
    const char* game;
  } cases[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xE9 \x80"},
      {"a\xE4\xB8\xAD" "b", "a?b"},    // no such character in the code page
      {"a\xFF\xFE" "b", "a??b"},       // not UTF-8 at all
      {"x\xF0\x9F\x98\x80y", "x?y"},  // four bytes, one character
  };
  for (const auto& c : cases) EXPECT_EQ(FileSystemTextToGame(c.utf8), c.game) << c.utf8;
}

}  // namespace
}  // namespace ludora
