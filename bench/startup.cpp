// Start-up of `ludora --exec` on an empty program against `lua5.4 -e ""`, in
// the same run: the least wall time of many starts of each.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Spawns a command many times in turn, waits for each child, and reduces the samples to best and
// median wall and CPU times. The empty script sits in a temporary directory named after the
// process id, which is removed before the results are examined, so the early returns leave nothing
// behind. Negative times carry a failure: for the first command it ends the run with status 1, for
// Lua it only drops the comparison.
extern char** environ;

namespace {

struct StartTimes {
  double best_wall = -1, median_wall = -1;  // milliseconds
  double best_cpu = -1, median_cpu = -1;    // the child's user and system time
};

// Sorts the caller's samples in place; the vector must not be empty.
double Best(std::vector<double>& v) {
  std::sort(v.begin(), v.end());
  return v.front();
}
double Median(std::vector<double>& v) {
  std::sort(v.begin(), v.end());
  // An even count gives the upper of the two middle values: 300 samples pick index 150, the 151st
  // smallest.
  return v[v.size() / 2];
}

// `runs` starts of the command; all -1 when it cannot be started. The CPU
// time is the steadier figure on a busy machine.
StartTimes Measure(const std::vector<std::string>& command, int runs) {
  std::vector<char*> argv;
  // These pointers borrow from `command`, which must outlive every spawn.
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  // Only standard output is discarded; the child's error messages still appear.
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  std::vector<double> wall, cpu;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    pid_t child = 0;
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, not a running total. A single failed run discards
    // all samples gathered so far.
    if (posix_spawnp(&child, argv[0], &quiet, nullptr, argv.data(), environ) != 0 ||
        wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      posix_spawn_file_actions_destroy(&quiet);
      return {};
    }
    wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    // 0 s and 2500 us give 2.5 ms.
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) * 1e-3; };
    cpu.push_back(ms(usage.ru_utime) + ms(usage.ru_stime));
  }
  posix_spawn_file_actions_destroy(&quiet);
  return {Best(wall), Median(wall), Best(cpu), Median(cpu)};
}

void Print(const char* name, const StartTimes& t) {
  std::printf("%-24s wall best %6.2f ms, median %6.2f ms; CPU best %6.2f ms, median %6.2f ms\n", name,
              t.best_wall, t.median_wall, t.best_cpu, t.median_cpu);
}

}  // namespace

int main() {
  const auto dir = std::filesystem::temp_directory_path() / ("ludora_bench_startup_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string empty = (dir / "empty.gml").string();
  std::ofstream(empty).flush();
  constexpr int kRuns = 300;
  const StartTimes ours = Measure({LUDORA_EXE, "--exec", empty}, kRuns);
  const StartTimes lua = Measure({"lua5.4", "-e", ""}, kRuns);
  std::filesystem::remove_all(dir);
  if (ours.best_wall < 0) {
    std::printf("ludora --exec failed\n");
    return 1;
  }
  Print("ludora --exec (empty)", ours);
  if (lua.best_wall < 0) {
    std::printf("lua5.4 is not installed: no reference\n");
    return 0;
  }
  Print("lua5.4 -e \"\"", lua);
  // The floor of 0.001 ms avoids dividing by a CPU median of zero.
  std::printf("ratio: wall best %.2f, median %.2f; CPU median %.2f\n", ours.best_wall / lua.best_wall,
              ours.median_wall / lua.median_wall, ours.median_cpu / std::max(lua.median_cpu, 1e-3));
  return 0;
}
