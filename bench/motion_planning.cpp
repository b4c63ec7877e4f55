// mp_grid_path on a 1000 x 1000 grid: a breadth-first search over every
// cell, which should cost a few nanoseconds a cell and allocate nothing
// once the queue has grown. The grid has walls with gaps at alternate
// ends, so the route winds through nearly all of it.
//   build/bench/bench/bench_motion_planning
#include <benchmark/benchmark.h>

#include <cstdint>

#include "gamefile/resource_records.h"
#include "world/motion_planning.h"

namespace {

using namespace ludora;

constexpr int kCells = 1000;

// Every tenth column a wall, open at the bottom and top in turn.
MotionGrid& Maze(MotionPlanning& planning, bool walls) {
  const int id = CreateGrid(planning, 0, 0, kCells, kCells, 4, 4);
  MotionGrid& grid = *GridOf(planning, id);
  if (!walls) return grid;
  for (int h = 5; h < kCells; h += 10) {
    const bool open_below = (h / 10) % 2 == 0;
    for (int v = 0; v < kCells; ++v)
      if (open_below ? v < kCells - 2 : v >= 2) SetCell(grid, h, v, true);
  }
  return grid;
}

void GridPathSearch(benchmark::State& state) {
  const bool walls = state.range(0) != 0, diagonal = state.range(1) != 0;
  MotionPlanning planning;
  MotionGrid& grid = Maze(planning, walls);
  CPath path;
  for (auto _ : state) {
    const bool found = GridPath(planning, grid, path, 2, 2, kCells * 4 - 2, kCells * 4 - 2, diagonal);
    if (!found) state.SkipWithError("no route");
    benchmark::DoNotOptimize(path.points.data());
  }
  state.SetItemsProcessed(state.iterations() * kCells * kCells);
  state.counters["points"] = static_cast<double>(path.points.size());
}
BENCHMARK(GridPathSearch)
    ->ArgNames({"walls", "diagonal"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
