// A test that runs file built-ins in a directory of its own: the working
// directory is a fresh scratch folder and the registry store lives beside
// it, both restored afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "library/file_system_state.h"
#include "library_harness.h"
#include "support/test_support.h"

namespace ludora::test {

class FileFixture : public ::testing::Test {
 protected:
  FileFixture() : scratch_(::testing::UnitTest::GetInstance()->current_test_info()->name()) {}

  void SetUp() override {
    old_cwd_ = std::filesystem::current_path();
    std::filesystem::create_directories(scratch_ / "work");
    std::filesystem::current_path(scratch_ / "work");
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_config_ = old;
    ::setenv("XDG_CONFIG_HOME", (scratch_ / "config").c_str(), 1);
  }

  void TearDown() override {
    h.game.files.Reset();
    std::filesystem::current_path(old_cwd_);
    if (old_config_) ::setenv("XDG_CONFIG_HOME", old_config_->c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
  }

  RValue Call(const char* name, std::initializer_list<RValue> args = {}) { return h.Call(name, args); }
  // Calls and expects no error.
  RValue Quiet(const char* name, std::initializer_list<RValue> args = {}) {
    RValue r = h.Call(name, args);
    EXPECT_EQ(h.LastError(), "") << name;
    return r;
  }
  std::filesystem::path Work() const { return scratch_ / "work"; }
  std::filesystem::path Scratch() const { return scratch_.path(); }
  std::string Read(const std::string& name) const { return ReadFileText(Work() / name); }
  void Write(const std::string& name, const std::string& text) const { WriteFileText(Work() / name, text); }
  bool Exists(const std::string& name) const {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(Work() / name, ec));
  }

  LibraryHarness h;

 private:
  ScratchDir scratch_;
  std::filesystem::path old_cwd_;
  std::optional<std::string> old_config_;
};

}  // namespace ludora::test
