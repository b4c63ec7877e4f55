// libFuzzer target: compiles any text as a program and as an expression and
// runs what compiles, with a step budget, in a small world with two scripts.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "script/code.h"
#include "script/compiler.h"
#include "script/errors.h"
#include "script/exec.h"
#include "script/runtime.h"
#include "shell/context.h"
#include "world/world.h"

// Allocations past this size fail (and the runner reports "Out of memory.")
// instead of being reported as a crash.
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1:max_allocation_size_mb=256:detect_leaks=1";
}

namespace {

void CompileAndRun(const std::string& text, bool expression) {
  using namespace ludora;
  auto game = std::make_unique<GameContext>();
  game->settings.DisplayErrors = false;
  game->res.objects.Add("obj_a");
  game->res.objects.Add("obj_b");
  game->res.objects.Get(1)->parent = 0;
  game->res.scripts.Add("scr_self").code = text;  // the text may call itself
  game->res.scripts.Add("scr_add").code = "return argument0 + argument1";
  World& world = WorldOf(*game);
  game->script->step_budget = 2000;
  CInstance& self = world.NewInstance(0, 0, 0);
  world.NewInstance(1, 0, 0);
  if (!CompileScripts(*game)) return;
  CCode code(text, expression);
  if (!CompileCode(*game, code)) {
    if (TakeError(*game->script).empty()) __builtin_trap();  // a failure always has a message
    return;
  }
  RValue result;
  if (!RunCode(*game, code, &self, &self, result) && TakeError(*game->script).empty()) __builtin_trap();
  if (game->script->run_depth != 0 || game->script->with_depth != 0) __builtin_trap();
  if (game->script->arguments != &game->script->base_view) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  CompileAndRun(text, false);
  CompileAndRun(text, true);
  return 0;
}
