// libFuzzer target: runs any text that compiles on the tree-walking
// executor and on the bytecode, each in a fresh small world with the same
// step budget, and traps when the two differ in success, result, error text
// (with its position) or the variables left on the instances.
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

std::string Describe(const RValue& v) { return v.IsString() ? "s:" + v.TextCopy() : "r:" + std::to_string(v.Real()); }

std::string Run(const std::string& text, bool expression, bool tree) {
  auto game = std::make_unique<GameContext>();
  game->settings.DisplayErrors = false;
  game->res.objects.Add("obj_a");
  game->res.objects.Add("obj_b");
  game->res.objects.Get(1)->parent = 0;
  game->res.scripts.Add("scr_self").code = text;
  game->res.scripts.Add("scr_add").code = "return argument0 + argument1";
  World& world = WorldOf(*game);
  game->script->step_budget = 2000;
  game->script->tree_executor = tree;
  CInstance& self = world.NewInstance(0, 0, 0);
  CInstance& other = world.NewInstance(1, 0, 0);
  if (!CompileScripts(*game)) return "no scripts";
  CCode code(text, expression);
  if (!CompileCode(*game, code)) return "compile";
  RValue result;
  std::string out = RunCode(*game, code, &self, &other, result) ? "ok " + Describe(result)
                                                                : "error " + TakeError(*game->script);
  for (CInstance* inst : {&self, &other}) {
    const CVariableList& vars = inst->variables;
    for (int i = 0; i < vars.Count(); ++i) out += " " + std::to_string(vars.At(i).id) + "=" + Describe(vars.At(i).value);
    out += " x=" + std::to_string(inst->x);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (bool expression : {false, true})
    if (Run(text, expression, true) != Run(text, expression, false)) __builtin_trap();
  return 0;
}
