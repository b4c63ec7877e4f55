// Whole steps of a generated room (bench/generated_room.h) drawn through a
// 640 × 480 view, at 1,000, 10,000 and 50,000 instances.
//
// First the game as ludora plays it: written as a game file and run with
// `ludora --headless --fast --steps S`; a step costs the wall time at
// S = 2k minus that at S = k (loading and starting the room cancel out),
// the least of a few runs. The window's device renders in threads of its
// own, so the wall time, not the CPU time, is what a player waits for.
// Then the same room in this process on SDL's offscreen device, the step's
// passes timed one by one: the events (step, alarm, time-line and outside
// events), the world's own passes (previous positions, motion, removal,
// animation), the collision phase, drawing the room and presenting it.
// Usage: bench_world_step [--ludora PATH] [N...]   (LUDORA_BENCH_KEEP=1 keeps
// the game files in the temporary directory)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/wiring.h"
#include "resources/image_resources.h"
#include "shell/context.h"
#include "world/motion.h"
#include "world/room.h"
#include "world/step.h"
#include "world/world.h"

#include "generated_room.h"
#include "offscreen_game.h"

using namespace ludora;
using SteadyClock = std::chrono::steady_clock;

namespace {

double Since(SteadyClock::time_point t) { return std::chrono::duration<double>(SteadyClock::now() - t).count(); }

// The generated game with n instances in its room, seen through the view.
void MakeGame(GameContext& game, int n) {
  game.settings.DisplayErrors = false;
  CRoom& room = bench::AddGeneratedGame(game, bench::RoomSide(n));
  room.creation_code = "random_set_seed(12345);";
  bench::ShowThroughView(room);
  bench::PlaceInstances(room, n);
}

double PlayedSeconds(const std::string& ludora, const std::filesystem::path& game, int steps) {
  const std::string command = "'" + ludora + "' --headless --fast --steps " + std::to_string(steps) + " '" +
                              game.string() + "' >/dev/null 2>&1 </dev/null";
  const auto start = SteadyClock::now();
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "%s did not play %s\n", ludora.c_str(), game.c_str());
    std::exit(1);
  }
  return Since(start);
}

void Play(const std::string& ludora, const std::vector<int>& sizes) {
  const auto dir = std::filesystem::temp_directory_path() / ("ludora_world_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::printf("played: ludora --headless --fast --steps S, drawn through a 640 x 480 view (wall time)\n");
  std::printf("%8s %12s %16s\n", "N", "steps/s", "ns/instance-step");
  for (int n : sizes) {
    GameContext game;
    MakeGame(game, n);
    const auto file = bench::WriteGameFile(game, dir / ("world" + std::to_string(n) + ".bin"));
    const int k = std::max(20, 2000000 / n);
    double once = 1e30, twice = 1e30;
    for (int run = 0; run < 3; ++run) {
      once = std::min(once, PlayedSeconds(ludora, file, k));
      twice = std::min(twice, PlayedSeconds(ludora, file, 2 * k));
    }
    const double per_step = std::max(twice - once, 1e-9) / k;
    std::printf("%8d %12.1f %16.1f\n", n, 1 / per_step, per_step * 1e9 / n);
    std::fflush(stdout);
  }
  if (std::getenv("LUDORA_BENCH_KEEP") == nullptr) std::filesystem::remove_all(dir);
}

struct Phases {
  double events = 0, world = 0, collision = 0, drawing = 0, present = 0;
  double Total() const { return events + world + collision + drawing + present; }
};

// RunStep's passes in its order, each timed (there is no input here).
void TimedStep(GameContext& game, Phases& p) {
  World& world = WorldOf(game);
  LoopHooks& hooks = LoopOf(game).hooks;
  auto t = SteadyClock::now();
  auto lap = [&t](double& into) {
    into += Since(t);
    t = SteadyClock::now();
  };
  SavePreviousPositions(game);
  lap(p.world);
  PerformStepEvents(game, kStepBegin);
  RunTimeLines(game);
  RunAlarms(game);
  PerformStepEvents(game, kStepNormal);
  lap(p.events);
  MoveInstances(world);
  lap(p.world);
  PerformOutsideEvents(game);
  lap(p.events);
  PerformCollisionEvents(world);
  lap(p.collision);
  PerformStepEvents(game, kStepEnd);
  lap(p.events);
  world.RemoveMarked();
  lap(p.world);
  hooks.draw_room(game);
  lap(p.drawing);
  ScrollBackgrounds(game);
  AnimateInstances(game);
  lap(p.world);
  hooks.present_frame(game);
  lap(p.present);
}

void MeasurePhases(int n) {
  OffscreenGame scene;
  if (!scene.ok) {
    std::printf("%8d (no OpenGL context here)\n", n);
    return;
  }
  GameContext& game = scene.game;
  WireGame(game);
  MakeGame(game, n);
  bench::PrepareEvents(game);
  CreateAllTextures(game);
  if (!StartGameWorld(game)) {
    std::fprintf(stderr, "the generated game does not start\n");
    std::exit(1);
  }
  Phases warm, p;
  for (int s = 0; s < 3; ++s) TimedStep(game, warm);
  const int steps = std::max(20, 2000000 / n);
  for (int s = 0; s < steps; ++s) TimedStep(game, p);
  auto ms = [steps](double seconds) { return seconds * 1e3 / steps; };
  std::printf("%8d %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f %9.1f %12.1f\n", n, ms(p.events), ms(p.world),
              ms(p.collision), ms(p.drawing), ms(p.present), ms(p.Total()), steps / p.Total(),
              p.Total() * 1e9 / steps / n);
  std::fflush(stdout);
  EndGameWorld(game);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  std::string ludora = LUDORA_EXE;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--ludora" && i + 1 < argc) {
      ludora = argv[++i];
    } else {
      sizes.push_back(std::atoi(argv[i]));
    }
  }
  if (sizes.empty()) sizes = {1000, 10000, 50000};
  Play(ludora, sizes);
  std::printf("\nin process, a step's phases (ms per step)\n");
  std::printf("%8s %9s %9s %9s %9s %9s %9s %9s %12s\n", "N", "events", "world", "collision", "drawing", "present",
              "step", "steps/s", "ns/inst-step");
  for (int n : sizes) MeasurePhases(n);
  return 0;
}
