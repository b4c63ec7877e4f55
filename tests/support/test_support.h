// Helpers shared by the test programs.
#pragma once

#include <filesystem>
#include <string>

namespace ludora::test {

// A fresh empty directory under the build tree, removed when the object dies.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& name);
  ~ScratchDir();
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& child) const { return path_ / child; }

 private:
  std::filesystem::path path_;
};

std::string ReadFileText(const std::filesystem::path& p);
void WriteFileText(const std::filesystem::path& p, const std::string& text);

// `s` as one word for the shell, whatever it holds.
std::string Quoted(const std::string& s);

// Runs `command` through the shell; its exit status, or -1 when it did not exit.
int RunCommand(const std::string& command);

}  // namespace ludora::test
