// Runs one list of actions with its control structure: blocks, else, repeat,
// exit, questions (with not and apply-to) and the apply-to targets of every
// action. Every step stops as soon as the room request is not "carry on".
#pragma once

#include "world/actions.h"

namespace ludora {

class CInstance;
class GameContext;
class World;

class ActionRunner {
 public:
  ActionRunner(GameContext& game, const ActionList& list, CInstance* self, CInstance* other);
  void Run();

 private:
  static constexpr int kStop = -1;

  // Each returns the index of the next action to run, or kStop.
  int Statement(int i);
  int Block(int i);
  int Repeat(int i);
  int Question(int i);
  // The index after the statement that starts at j.
  int Skip(int j) const;

  bool Stopped() const;
  const CompiledAction& At(int i) const { return list_.actions[static_cast<size_t>(i)]; }
  int Count() const { return list_.Count(); }

  // Calls f(self, other) for each target of the action; f returns false to
  // stop early. Stops when the room request changes.
  template <class F>
  void ForTargets(const CompiledAction& a, F&& f);
  // Runs the action for one target; false when evaluating or running failed.
  bool Execute(const CompiledAction& a, CInstance* self, CInstance* other, RValue& result);
  bool EvaluateArguments(const CompiledAction& a, CInstance* self, CInstance* other, RValue* out);
  void CallFunction(const CompiledAction& a, CInstance* self, CInstance* other, RValue* args, RValue& result);
  bool RunCodeAction(const CompiledAction& a, CInstance* self, CInstance* other, RValue& result);

  GameContext& game_;
  World& world_;
  const ActionList& list_;
  CInstance* self_;
  CInstance* other_;
};

}  // namespace ludora
