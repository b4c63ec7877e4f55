/*
 * Runs shell commands for the tests, and builds a project in process without a runner, then parses
 * the bytes back so that tests see what a reader of the file would get.
 */
#include "pack/pack_support.h"

#include <sys/wait.h>

#include <cstdlib>

#include "game_file_io.h"
#include "project.h"

namespace ludora::pack::test {

int RunCommand(const std::string& command) {
  int status = std::system(command.c_str());
  // A shell killed by a signal has no exit status and gives -1, which no real status (0 to 255)
  // equals.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::unique_ptr<GameFile> BuildAndRead(const std::filesystem::path& project, std::vector<uint8_t>* file) {
  GameFile built;
  LoadProject(project, built);
  std::vector<uint8_t> bytes = LayOutGameFile({}, built);
  auto read = std::make_unique<GameFile>();
  ReadGameFile(bytes, *read);
  if (file) *file = std::move(bytes);
  return read;
}

}  // namespace ludora::pack::test
