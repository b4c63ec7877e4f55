// A small world for running code in tests: obj_me (object 0), obj_a
// (object 1) and obj_b (object 2, a child of obj_a); the code runs with
// self = other = an instance of obj_me.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "script/code.h"
#include "script/compiler.h"
#include "script/errors.h"
#include "script/exec.h"
#include "script/runtime.h"
#include "shell/context.h"
#include "world/world.h"

namespace ludora {

struct Outcome {
  bool compiled = false;
  bool ok = false;
  RValue value;
  std::string error;  // the pending message after a failure
};

class ScriptFixture : public ::testing::Test {
 protected:
  ScriptFixture() {
    for (const char* name : {"obj_me", "obj_a", "obj_b"}) game->res.objects.Add(name);
    game->res.objects.Get(2)->parent = 1;
    game->settings.DisplayErrors = false;
    me = &world.NewInstance(0, 0, 0);
  }

  void AddScript(const std::string& name, const std::string& code) { game->res.scripts.Add(name).code = code; }
  bool CompileAllScripts() { return CompileScripts(*game); }

  int Make(int object) { return world.NewInstance(object, 0, 0).id; }

  Outcome Run(const std::string& text, bool expression = false) {
    Outcome o;
    codes.push_back(std::make_unique<CCode>(text, expression));
    CCode& code = *codes.back();
    o.compiled = CompileCode(*game, code);
    if (!o.compiled) {
      o.error = TakeError(*game->script);
      return o;
    }
    o.ok = RunCode(*game, code, me, me, o.value);
    if (!o.ok) o.error = TakeError(*game->script);
    return o;
  }
  Outcome Eval(const std::string& text) { return Run(text, true); }

  // The message of an error at (line, column) of a one-line program.
  static std::string At(int column, const std::string& code, const std::string& message, int line = 1) {
    return "Error in code at line " + std::to_string(line) + ":\r   " + code + "\r" +
           std::string(static_cast<size_t>(column) + 1, ' ') + "^\rat position " + std::to_string(column) + ": " +
           message;
  }

  std::unique_ptr<GameContext> game = std::make_unique<GameContext>();
  World& world = WorldOf(*game);
  CInstance* me = nullptr;
  std::vector<std::unique_ptr<CCode>> codes;
};

inline std::string Show(const RValue& v) {
  return v.IsString() ? "'" + v.TextCopy() + "'" : std::to_string(v.Real());
}

}  // namespace ludora
