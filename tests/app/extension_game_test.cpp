// A game with an extension package: a native library (the tests' own, put
// into the project before packing), a script file of several functions
// (the last without a final line break, LF line ends), constants (one of
// them faulty) and initialisation and finalisation functions, played
// headless from start to end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace ludora {
namespace {
namespace fs = std::filesystem;
using test::Quoted;
using test::ReadFileText;
using test::RunCommand;

std::string WithoutFinalBreaks(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

TEST(ExtensionGame, RunsItsPackageFromStartToEnd) {
  test::ScratchDir dir("extension_game");
  const fs::path project = dir / "project";
  fs::copy(fs::path(LUDORA_SOURCE_DIR) / "tests/games/extensions", project, fs::copy_options::recursive);
  fs::copy_file(LUDORA_TEST_NATIVE, project / "extensions/pkg/native.so");
  ASSERT_EQ(RunCommand(Quoted(LUDORA_PACK_EXE) + " build " + Quoted(project.string()) + " " +
                       Quoted((dir / "game.bin").string())),
            0);
  const int code = RunCommand("cd " + Quoted(dir.path().string()) + " && TMPDIR=" + Quoted(dir.path().string()) +
                              " timeout 60 " + Quoted(LUDORA_EXE) +
                              " --headless --steps 5 --seed 1 --fast game.bin </dev/null >/dev/null 2>stderr.txt");
  const std::string errors = ReadFileText(dir / "stderr.txt");
  EXPECT_EQ(code, 0) << errors;
  EXPECT_EQ(WithoutFinalBreaks(ReadFileText(dir / "trace.txt")),
            WithoutFinalBreaks(ReadFileText(fs::path(LUDORA_SOURCE_DIR) / "tests/games/extensions.trace")));
  // The faulty constant was shown and skipped; the one after it is defined.
  EXPECT_NE(errors.find("Constant name BAD NAME  is not valid."), std::string::npos) << errors;
}

}  // namespace
}  // namespace ludora
