// A game built in code for the world's tests: objects with events made of
// action records, prepared as after loading, and code run as any instance.
// Actions append letters to global.trace, so a test reads what ran.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/wiring.h"
#include "script/code.h"
#include "script/compiler.h"
#include "script/errors.h"
#include "script/exec.h"
#include "script/functions.h"
#include "script/runtime.h"
#include "shell/context.h"
#include "world/actions.h"
#include "code_action.h"
#include "world/performer.h"
#include "world/world.h"

namespace ludora::test {

// ---- action records ----

// Appends `letter` to global.trace.
inline CAction T(char letter) { return Code(std::string("global.trace += '") + letter + "'"); }
// A question answered by an expression.
inline CAction Ask(const std::string& expression, bool invert = false) {
  CAction a;
  a.execution_type = kExecuteCode;
  a.code = "return " + expression;
  a.is_question = true;
  a.is_not = invert;
  return a;
}
inline CAction OfKind(int kind) {
  CAction a;
  a.kind = kind;
  return a;
}
inline CAction Begin() { return OfKind(kActionBeginBlock); }
inline CAction End() { return OfKind(kActionEndBlock); }
inline CAction Else() { return OfKind(kActionElse); }
inline CAction Exit() { return OfKind(kActionExit); }
inline CAction Repeat(const std::string& count) {
  CAction a = OfKind(kActionRepeat);
  a.argument_count = 1;
  a.argument_kinds = {0};
  a.argument_texts = {count};
  return a;
}
// A call of a function or script by name with (kind, text) arguments.
inline CAction Call(const std::string& function, std::vector<std::pair<int, std::string>> args) {
  CAction a;
  a.execution_type = kExecuteFunction;
  a.function_name = function;
  a.argument_count = static_cast<int>(args.size());
  for (auto& [kind, text] : args) {
    a.argument_kinds.push_back(kind);
    a.argument_texts.push_back(text);
  }
  return a;
}
inline CAction AppliedTo(CAction a, int target) {
  a.has_apply_to = true;
  a.apply_to = target;
  return a;
}

// ---- the game ----

class WorldTest : public ::testing::Test {
 protected:
  WorldTest() {
    game->settings.DisplayErrors = false;
    WireGame(*game);
  }

  int AddObject(const std::string& name, int parent = -1) {
    game->res.objects.Add(name).parent = parent;
    return game->res.objects.Count() - 1;
  }
  void On(int object, int type, int number, std::vector<CAction> actions) {
    auto& events = game->res.objects.Get(object)->events[type];
    if (static_cast<int>(events.size()) <= number) events.resize(number + 1);
    events[number].actions = std::move(actions);
  }
  void AddScript(const std::string& name, const std::string& code) { game->res.scripts.Add(name).code = code; }
  // A room at the end of the room order; its index.
  int AddRoom(const std::string& name, std::vector<RoomInstance> instances = {}, int speed = 30) {
    CRoom& room = game->res.rooms.Add(name);
    room.instances = std::move(instances);
    room.speed = speed;
    const int index = game->res.rooms.Count() - 1;
    game->res.room_order.push_back(index);
    return index;
  }

  // Resolves, compiles and prepares as the load sequence does.
  bool Prepare() {
    ResolveActionFunctions(*game, {});
    if (!CompileScripts(*game)) return false;
    return CompileObjectActionsStep(*game);
  }

  // Runs a program with `self` (an instance outside the world by default)
  // and returns its result; failures fail the test.
  RValue Run(const std::string& text, CInstance* self = nullptr) {
    if (self == nullptr) self = &outsider;
    codes.push_back(std::make_unique<CCode>(text, false));
    RValue result;
    if (!CompileCode(*game, *codes.back())) {
      ADD_FAILURE() << text << ": " << TakeError(*game->script);
      return result;
    }
    if (!RunCode(*game, *codes.back(), self, self, result))
      ADD_FAILURE() << text << ": " << TakeError(*game->script);
    return result;
  }
  double Number(const std::string& text, CInstance* self = nullptr) { return Run(text, self).Real(); }
  std::string Text(const std::string& text, CInstance* self = nullptr) { return Run(text, self).TextCopy(); }

  void ClearTrace() { Run("global.trace = ''"); }

  // The message of the last error reported since ClearError, or "".
  void ClearError() {
    game->errors->error_occurred = false;
    game->errors->error_last.clear();
  }
  std::string LastError() const {
    if (!game->errors->error_occurred) return "";
    const std::string& text = game->errors->error_last;
    const size_t cut = text.rfind('\n');
    return cut == std::string::npos ? text : text.substr(cut + 1);
  }
  std::string Trace() { return Text("return global.trace"); }

  CInstance& Make(int object, double x = 0, double y = 0) { return world.NewInstance(object, x, y); }

  std::unique_ptr<GameContext> game = std::make_unique<GameContext>();
  World& world = WorldOf(*game);
  CInstance outsider{1, -1};
  std::vector<std::unique_ptr<CCode>> codes;
};

}  // namespace ludora::test
