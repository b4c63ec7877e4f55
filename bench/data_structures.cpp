// Lists and maps of the data-structure library at growing sizes; Google
// Benchmark fits the complexity, which should come out as N log N for
// building a structure of N elements (never N^2).
//   build/bench/bench/bench_data_structures
#include <benchmark/benchmark.h>

#include <cstdint>

#include "library/ds_list.h"
#include "library/ds_map.h"

namespace {

using namespace ludora;

// N inserts at the front of a list, each moving nothing in a flat array's stead.
void ListInsertFront(benchmark::State& state) {
  const int64_t n = state.range(0);
  for (auto _ : state) {
    DsList list;
    for (int64_t i = 0; i < n; ++i) list.Insert(0, static_cast<double>(i));
    benchmark::DoNotOptimize(list.Size());
  }
  state.SetComplexityN(n);
}
BENCHMARK(ListInsertFront)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity();

// N appends, then every element read by position in order (the common loop).
void ListAddAndScan(benchmark::State& state) {
  const int64_t n = state.range(0);
  for (auto _ : state) {
    DsList list;
    for (int64_t i = 0; i < n; ++i) list.Add(static_cast<double>(i));
    double sum = 0;
    for (int64_t i = 0; i < n; ++i) sum += list.At(i).Real();
    benchmark::DoNotOptimize(sum);
  }
  state.SetComplexityN(n);
}
BENCHMARK(ListAddAndScan)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity();

// N adds of keys in a scattered order, N lookups, N deletes.
void MapAddFindDelete(benchmark::State& state) {
  const int64_t n = state.range(0);
  const ValueOrder order;
  auto key = [n](int64_t i) { return static_cast<double>((i * 7919) % n); };
  for (auto _ : state) {
    DsMap map;
    for (int64_t i = 0; i < n; ++i) map.Add(key(i), static_cast<double>(i), order);
    double sum = 0;
    for (int64_t i = 0; i < n; ++i) sum += map.FindValue(key(i), order).Real();
    for (int64_t i = 0; i < n; ++i) map.Delete(key(i), order);
    benchmark::DoNotOptimize(sum);
  }
  state.SetComplexityN(n);
}
BENCHMARK(MapAddFindDelete)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity();

}  // namespace

BENCHMARK_MAIN();
