// Runs every program in tests/scripts/ through `ludora --exec` and compares
// its output with the `// expect:` or `// expect-error:` line it carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "support/test_support.h"

namespace ludora {
namespace {

namespace fs = std::filesystem;

// A non-empty error marks a run that should fail. The options are a flat list in which each flag
// is followed by its value.
struct Expectation {
  std::string output;  // the printed return value
  std::string error;   // a part of standard error, for a failing run
  std::vector<std::string> options;
};

// The key may stand anywhere in the line. A missing key and a key with nothing after it both give
// an empty string, so callers treat the two alike.
std::string After(const std::string& line, const std::string& key) {
  const size_t at = line.find(key);
  return at == std::string::npos ? "" : line.substr(at + key.size());
}

Expectation ReadExpectation(const fs::path& file) {
  Expectation e;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.starts_with("//")) continue;
    if (auto v = After(line, "// expect: "); !v.empty()) e.output = v;
    if (auto v = After(line, "// expect-error: "); !v.empty()) e.error = v;
    if (auto v = After(line, "// object: "); !v.empty()) e.options.insert(e.options.end(), {"--object", v});
    if (auto v = After(line, "// self: "); !v.empty()) e.options.insert(e.options.end(), {"--self", v});
    // A script of the program's game: NAME=FILE, the file beside the program.
    if (auto v = After(line, "// script: "); !v.empty()) {
      const size_t eq = v.find('=');
      e.options.insert(e.options.end(), {"--script", v.substr(0, eq + 1) + (file.parent_path() / v.substr(eq + 1)).string()});
    }
  }
  return e;
}

std::vector<fs::path> ScriptFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(LUDORA_SOURCE_DIR) / "tests" / "scripts"))
    if (entry.path().extension() == ".code") files.push_back(entry.path());
  // Directory iteration has no defined order, so sorting keeps the run order and the failure
  // listing stable.
  std::sort(files.begin(), files.end());
  return files;
}

TEST(ScriptFiles, EveryProgramGivesItsExpectedOutput) {
  const std::vector<fs::path> files = ScriptFiles();
  // Without this check an empty directory would pass with nothing run.
  ASSERT_FALSE(files.empty());
  test::ScratchDir scratch("script_files");
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const Expectation e = ReadExpectation(file);
    // ASSERT leaves the whole test here, so the files after one without an expectation are not
    // run.
    ASSERT_TRUE(!e.output.empty() || !e.error.empty()) << "no // expect line";
    std::string cmd = std::string("'") + LUDORA_EXE + "' --exec '" + file.string() + "'";
    for (const std::string& o : e.options) cmd += " '" + o + "'";
    cmd += " > '" + (scratch / "out").string() + "' 2> '" + (scratch / "err").string() + "'";
    const int status = std::system(cmd.c_str());
    std::string out = test::ReadFileText(scratch / "out");
    // One final newline is dropped because getline has already removed it from the expected text.
    if (!out.empty() && out.back() == '\n') out.pop_back();
    const std::string err = test::ReadFileText(scratch / "err");
    // When a file carries both kinds of line, the error decides and the printed output is not
    // compared.
    if (e.error.empty()) {
      EXPECT_EQ(status, 0) << err;
      EXPECT_EQ(out, e.output);
    } else {
      EXPECT_NE(status, 0);
      EXPECT_NE(err.find(e.error), std::string::npos) << err;
    }
  }
}

// A program with a NAME.expected file next to it gives exactly that: the
// exit status, standard output and standard error, so error texts keep their
// positions and the lines they quote.
TEST(ScriptFiles, ProgramsGiveTheirRecordedOutputExactly) {
  test::ScratchDir scratch("script_files_exact");
  int compared = 0;
  for (const fs::path& file : ScriptFiles()) {
    fs::path expected_file = file;
    expected_file.replace_extension(".expected");
    if (!fs::exists(expected_file)) continue;
    SCOPED_TRACE(file.filename().string());
    const Expectation e = ReadExpectation(file);
    std::string cmd = std::string("'") + LUDORA_EXE + "' --exec '" + file.string() + "'";
    for (const std::string& o : e.options) cmd += " '" + o + "'";
    cmd += " > '" + (scratch / "out").string() + "' 2> '" + (scratch / "err").string() + "'";
    const int status = std::system(cmd.c_str());
    // std::system returns a wait status, which must be unpacked to get the exit code. The -1
    // stands for a shell that did not exit normally.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Nothing is trimmed here, so a recorded file must match this layout to the last newline.
    const std::string got = "exit: " + std::to_string(code) + "\nstdout:\n" + test::ReadFileText(scratch / "out") +
                            "stderr:\n" + test::ReadFileText(scratch / "err");
    EXPECT_EQ(got, test::ReadFileText(expected_file));
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace ludora
