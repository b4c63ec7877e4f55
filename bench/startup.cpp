// Start-up of `ludora --exec` on an empty program against `lua5.4 -e ""`, in
// the same run: the least wall time of many starts of each.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The best and the median of `runs` starts, in milliseconds; -1 when the
// program cannot be started.
std::pair<double, double> StartTimes(const std::vector<std::string>& command, int runs) {
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int failed = posix_spawnp(&child, argv[0], &quiet, nullptr, argv.data(), environ);
    if (failed != 0) {
      posix_spawn_file_actions_destroy(&quiet);
      return {-1, -1};
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      posix_spawn_file_actions_destroy(&quiet);
      return {-1, -1};
    }
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  posix_spawn_file_actions_destroy(&quiet);
  std::sort(times.begin(), times.end());
  return {times.front(), times[times.size() / 2]};
}

}  // namespace

int main() {
  const auto dir = std::filesystem::temp_directory_path() / ("ludora_bench_startup_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string empty = (dir / "empty.gml").string();
  std::ofstream(empty).flush();
  constexpr int kRuns = 300;
  const auto ours = StartTimes({LUDORA_EXE, "--exec", empty}, kRuns);
  const auto lua = StartTimes({"lua5.4", "-e", ""}, kRuns);
  std::filesystem::remove_all(dir);
  if (ours.first < 0) {
    std::printf("ludora --exec failed\n");
    return 1;
  }
  std::printf("ludora --exec (empty): best %.2f ms, median %.2f ms\n", ours.first, ours.second);
  if (lua.first < 0) {
    std::printf("lua5.4 is not installed: no reference\n");
    return 0;
  }
  std::printf("lua5.4 -e \"\":         best %.2f ms, median %.2f ms\n", lua.first, lua.second);
  std::printf("ratio: best %.2f, median %.2f\n", ours.first / lua.first, ours.second / lua.second);
  return 0;
}
