// libFuzzer target: compiles any text as a program and as an expression and
// runs what compiles in a fresh small world under a step budget, with
// scripts that call each other, read their arguments and run `with`. It
// must neither crash nor leak, and every run must leave the runtime as it
// found it (no run depth, no `with` level, the base argument frame).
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

extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1:max_allocation_size_mb=256:detect_leaks=1";
}

namespace {

using namespace ludora;

void Run(const std::string& text, bool expression) {
  auto game = std::make_unique<GameContext>();
  game->settings.DisplayErrors = false;
  // Secure mode: a random program may name any libc function to
  // external_define, and a wrong signature crashes by design, not by fault.
  game->runtime.secure_mode = true;
  game->res.objects.Add("obj_a");
  game->res.objects.Add("obj_b");
  game->res.objects.Get(1)->parent = 0;
  game->res.scripts.Add("scr_self").code = text;
  game->res.scripts.Add("scr_add").code = "return argument0 + argument1";
  game->res.scripts.Add("scr_args").code = "argument3 = argument2; return argument0 + string(argument15)";
  game->res.scripts.Add("scr_with").code = "with (obj_a) { x += argument0; if (x > 5) exit; } return scr_add(x, 1)";
  World& world = WorldOf(*game);
  game->script->step_budget = 2000;
  CInstance& self = world.NewInstance(0, 0, 0);
  CInstance& other = world.NewInstance(1, 0, 0);
  if (!CompileScripts(*game)) return;
  CCode code(text, expression);
  if (!CompileCode(*game, code)) return;
  RValue result;
  if (!RunCode(*game, code, &self, &other, result)) TakeError(*game->script);
  const ScriptRuntime& rt = *game->script;
  if (rt.run_depth != 0 || rt.with_depth != 0 || rt.arguments != &rt.base_view || rt.call_top != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (bool expression : {false, true}) Run(text, expression);
  return 0;
}
