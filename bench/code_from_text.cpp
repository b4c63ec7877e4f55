// execute_string of one text every step (compiled once and kept) against a
// text that is new at every call (compiled each time), as a game that
// builds its code from changing values would see it.
//   build/bench/bench/bench_code_from_text
#include <benchmark/benchmark.h>

#include <string>

#include "app/wiring.h"
#include "script/functions.h"
#include "script/instance.h"
#include "shell/context.h"
#include "world/world.h"

namespace {

using namespace ludora;

constexpr const char* kBody =
    "var i, s; s = 0;\r\nfor (i = 0; i < 10; i += 1) s += i * argument0;\r\nif (s > 1000) s = 1000;\r\nreturn s;";

void ExecuteString(benchmark::State& state, bool same_text) {
  GameContext game;
  game.settings.DisplayErrors = false;
  game.res.objects.Add("obj");
  WireGame(game);
  CInstance& self = WorldOf(game).NewInstance(0, 0, 0);
  const BuiltinFunction& f = Functions().At(Functions().Find("execute_string"));
  int n = 0;
  for (auto _ : state) {
    RValue args[2] = {RValue(same_text ? std::string(kBody) : kBody + std::string("// ") + std::to_string(n++)), 2.0};
    BuiltinCall call{game, &self, &self, 2, args};
    RValue result;
    f.handler(call, result);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK_CAPTURE(ExecuteString, same_text, true);
BENCHMARK_CAPTURE(ExecuteString, new_text, false);

}  // namespace

BENCHMARK_MAIN();
