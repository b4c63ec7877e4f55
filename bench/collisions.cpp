// The motion and collision passes of a step on a generated room: N instances
// of two objects, each with a small step event and a collision event with
// the other object, spread at a constant density so that every instance
// meets about the same number of others whatever N is.
//
// First the real thing: the game is written as a game file and played by
// `ludora --headless --fast --steps S`; the cost of S steps is the child's
// CPU time at S = 2k minus at S = k (loading and starting the room cancel
// out), the least of a few runs. Then the same steps in this process, and
// against the plain nested loops of the collision phase at 1,000 and
// 10,000 (the reference runs in this process, since the runner has no
// other collision phase; both sides of the ratio are in-process figures).
// Usage: bench_collisions [--ludora PATH] [N...]   (default 1000 10000 20000
// 50000 and the reference; given sizes run without it)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../tests/world/naive_collisions.h"
#include "generated_room.h"
#include "app/wiring.h"
#include "gamefile/game_file.h"
#include "resources/sprite.h"
#include "script/code.h"
#include "script/functions.h"
#include "shell/context.h"
#include "world/actions.h"
#include "world/motion.h"
#include "world/performer.h"
#include "world/room.h"
#include "world/world.h"

using namespace ludora;
using SteadyClock = std::chrono::steady_clock;

namespace {

using bench::RoomSide;

struct Room {
  std::unique_ptr<GameContext> game = std::make_unique<GameContext>();
  World* world = nullptr;
  int side = 0;
};

std::unique_ptr<Room> MakeRoom(int n) {
  auto room = std::make_unique<Room>();
  GameContext& game = *room->game;
  game.settings.DisplayErrors = false;
  WireGame(game);
  room->world = &WorldOf(game);
  room->side = RoomSide(n);
  bench::AddGeneratedGame(game, room->side);
  // No room is started: the room values read are those of no room, which
  // the spatial index sizes its grid by.
  CurrentRoom(game).data.width = CurrentRoom(game).data.height = room->side;
  bench::PrepareEvents(game);
  std::mt19937 rng(12345);
  std::uniform_real_distribution<double> place(0, room->side), speed(-2, 2);
  for (int k = 0; k < n; ++k) {
    CInstance& inst = room->world->NewInstance(k % 2, place(rng), place(rng));
    inst.hspeed = speed(rng);
    inst.vspeed = speed(rng);
  }
  return room;
}

struct Figures {
  double seconds_per_step;
  double phase_seconds_per_step;  // the collision phase alone
};

Figures Measure(int n, bool naive, int steps) {
  auto room = MakeRoom(n);
  double phase = 0;
  auto start = SteadyClock::now();
  for (int s = -1; s < steps; ++s) {  // step -1 warms up (index and buffers made)
    if (s == 0) phase = 0, start = SteadyClock::now();
    World& world = *room->world;
    GameContext& game = *room->game;
    for (const auto& inst : world.Active()) {
      inst->xprevious = inst->x;
      inst->yprevious = inst->y;
    }
    for (int object : world.ObjectsWithEvent(kEventStep, 0)) {
      const auto& list = world.Direct(object);
      for (size_t k = 0; k < list.size(); ++k) PerformEvent(game, list[k], list[k], kEventStep, 0);
    }
    MoveInstances(world);
    const auto p0 = SteadyClock::now();
    if (naive) {
      test::NaiveCollisionEvents(world);
    } else {
      PerformCollisionEvents(world);
    }
    phase += std::chrono::duration<double>(SteadyClock::now() - p0).count();
    world.RemoveMarked();
  }
  const double total = std::chrono::duration<double>(SteadyClock::now() - start).count();
  return {total / steps, phase / steps};
}

// The generated room as a game file of its own.
std::filesystem::path WriteGame(int n, const std::filesystem::path& dir) {
  auto room = MakeRoom(0);
  CRoom& r = *room->game->res.rooms.Get(0);
  r.width = r.height = RoomSide(n);
  // What is measured is the step, not the drawing: the room is not drawn
  // (the window's frame, cleared and shown each step by a software
  // renderer, would be most of the cost at 1,000), and one view keeps the
  // window small.
  r.creation_code = "random_set_seed(12345); set_automatic_draw(false);";
  r.views_enabled = true;
  r.views[0].visible = true;
  bench::PlaceInstances(r, n);
  return bench::WriteGameFile(*room->game, dir / ("collisions" + std::to_string(n) + ".bin"));
}

// The CPU time of `ludora --headless --fast --steps S game`, in seconds.
double PlayedSeconds(const std::string& ludora, const std::filesystem::path& game, int steps) {
  const std::string count = std::to_string(steps);
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    execl(ludora.c_str(), ludora.c_str(), "--headless", "--fast", "--steps", count.c_str(), game.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s did not play %s\n", ludora.c_str(), game.c_str());
    std::exit(1);
  }
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Seconds per step of the played game: the least of a few runs at k and
// 2k steps, the difference over k.
double PlayedSecondsPerStep(const std::string& ludora, const std::filesystem::path& game, int k) {
  double once = 1e30, twice = 1e30;
  for (int run = 0; run < 3; ++run) {
    once = std::min(once, PlayedSeconds(ludora, game, k));
    twice = std::min(twice, PlayedSeconds(ludora, game, 2 * k));
  }
  return std::max(twice - once, 1e-9) / k;
}

void PlayGames(const std::string& ludora, const std::vector<int>& sizes) {
  const auto dir = std::filesystem::temp_directory_path() / ("ludora_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::printf("played: ludora --headless --fast --steps S (child CPU time, S = 2k minus S = k)\n");
  std::printf("%8s %12s %16s\n", "N", "steps/s", "ns/instance-step");
  for (int n : sizes) {
    const auto game = WriteGame(n, dir);
    const double per_step = PlayedSecondsPerStep(ludora, game, std::max(10, 1000000 / n));
    std::printf("%8d %12.1f %16.1f\n", n, 1 / per_step, per_step * 1e9 / n);
    std::fflush(stdout);
  }
  if (std::getenv("LUDORA_BENCH_KEEP") == nullptr) std::filesystem::remove_all(dir);
  std::printf("\nin process: step events, motion and the collision phase\n");
}

int StepsFor(int n, bool naive) {
  if (naive) return n >= 10000 ? 3 : 20;
  return std::max(20, 4000000 / n);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  std::string ludora = LUDORA_EXE;
  bool given = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--ludora" && i + 1 < argc) {
      ludora = argv[++i];
    } else {
      sizes.push_back(std::atoi(argv[i]));
      given = true;
    }
  }
  if (sizes.empty()) sizes = {1000, 10000, 20000, 50000};
  PlayGames(ludora, sizes);
  std::printf("%8s %12s %16s %16s\n", "N", "steps/s", "ns/instance-step", "phase ns/inst");
  for (int n : sizes) {
    const Figures f = Measure(n, false, StepsFor(n, false));
    std::printf("%8d %12.1f %16.1f %16.1f\n", n, 1 / f.seconds_per_step, f.seconds_per_step * 1e9 / n,
                f.phase_seconds_per_step * 1e9 / n);
  }
  if (given) return 0;  // sizes given: no reference
  std::printf("\nagainst the plain nested loops (same step, reference collision phase)\n");
  std::printf("%8s %14s %14s %12s %12s\n", "N", "step ms", "ref step ms", "step ratio", "phase ratio");
  for (int n : {1000, 10000}) {
    const Figures ours = Measure(n, false, StepsFor(n, false));
    const Figures ref = Measure(n, true, StepsFor(n, true));
    std::printf("%8d %14.3f %14.3f %12.1f %12.1f\n", n, ours.seconds_per_step * 1e3, ref.seconds_per_step * 1e3,
                ref.seconds_per_step / ours.seconds_per_step, ref.phase_seconds_per_step / ours.phase_seconds_per_step);
  }
  return 0;
}
