/*
 * Packs a test game once, then runs one process per role from that same packed file and collects
 * what each left behind. The constructor builds the game and picks the port that all copies of the
 * object share, and each run passes it on through the environment. Every role has a directory
 * below the scratch directory, so traces and error output stay apart. All copies are started
 * before any is waited for, since they have to meet each other while running.
 */
#include "multiplayer/played_session.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace ludora::test {
namespace fs = std::filesystem;

uint16_t FreeLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  // The port is left at zero, so the system picks a free one at bind, and getsockname then reads
  // which.
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
  close(fd);
  return ntohs(a.sin_port);
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

SessionGames::SessionGames(const std::string& project)
    : project_(project), dir_("session_" + project), port_(FreeLoopbackPort()) {
  const fs::path source = fs::path(LUDORA_SOURCE_DIR) / "tests/games" / project;
  // A fatal assertion cannot be used in a constructor, so a failed build is recorded and the test
  // runs on.
  EXPECT_EQ(RunCommand(Quoted(LUDORA_PACK_EXE) + " build " + Quoted(source.string()) + " " +
                       Quoted((dir_ / "game.bin").string())),
            0);
}

std::vector<PlayedCopy> SessionGames::Play(const std::vector<std::string>& roles, const std::vector<int>& delays_ms,
                                           void (*while_running)(uint16_t port)) {
  std::vector<pid_t> children;
  for (size_t i = 0; i < roles.size(); ++i) {
    const fs::path dir = dir_ / roles[i];
    fs::create_directories(dir);
    // Without this, a copy that writes no trace would be judged by that of an earlier run.
    fs::remove(dir / "trace.txt");
    const std::string command = "cd " + Quoted(dir.string()) + " && MP_ROLE=" + Quoted(roles[i]) +
                                " MP_PORT=" + std::to_string(port_) +
                                " LUDORA_MPLAY_BROADCAST=127.0.0.1 SDL_AUDIODRIVER=dummy TMPDIR=" +
                                Quoted(dir.string()) + " timeout 90 " + Quoted(LUDORA_EXE) +
                                " --headless --steps 3600 --seed 1 ../game.bin </dev/null >/dev/null 2>stderr.txt";
    // Delays add up: {0, 500, 500} starts the third copy about a second after the first.
    if (i < delays_ms.size()) std::this_thread::sleep_for(std::chrono::milliseconds(delays_ms[i]));
    const pid_t child = fork();
    if (child == 0) {
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      // Reached only if the shell could not be started; _exit leaves without running the test
      // program's exit handlers in the child.
      _exit(127);
    }
    children.push_back(child);
  }
  // Runs on the test's own thread, so no copy is waited for until it returns.
  if (while_running != nullptr) while_running(port_);
  std::vector<PlayedCopy> played;
  for (size_t i = 0; i < roles.size(); ++i) {
    int status = 0;
    waitpid(children[i], &status, 0);
    PlayedCopy copy;
    copy.role = roles[i];
    // A shell ended by a signal has no exit code and gives -1, which no normal exit can.
    copy.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const fs::path dir = dir_ / roles[i];
    if (fs::exists(dir / "trace.txt")) copy.trace = Trimmed(ReadFileText(dir / "trace.txt"));
    if (fs::exists(dir / "stderr.txt")) copy.errors = ReadFileText(dir / "stderr.txt");
    played.push_back(std::move(copy));
  }
  return played;
}

std::string SessionGames::Expected(const std::string& role) const {
  return Trimmed(ReadFileText(fs::path(LUDORA_SOURCE_DIR) / "tests/games" / (project_ + "." + role + ".trace")));
}

}  // namespace ludora::test
