/*
 * Builds a one-argument code action, adds it to a stored event and compiles the event's whole
 * action list again.
 */
#include "world/code_actions.h"

#include <string>

namespace ludora {
namespace {

// The library's code action: one argument, the code.
constexpr int32_t kCodeLibrary = 1;
constexpr int32_t kCodeActionId = 603;
constexpr int32_t kStringArgument = 1;

CAction CodeAction(std::string_view code) {
  CAction action;
  action.library_id = kCodeLibrary;
  action.action_id = kCodeActionId;
  action.kind = kActionCode;
  action.execution_type = kExecuteCode;
  action.argument_count = 1;
  // Kinds and texts are parallel lists, one entry per argument, matching the count of 1.
  action.argument_kinds = {kStringArgument};
  action.argument_texts = {std::string(code)};
  return action;
}

}  // namespace

bool AppendCodeAction(GameContext& game, CEvent& event, std::string_view code, ActionListPtr& out) {
  event.actions.push_back(CodeAction(code));
  ActionListPtr compiled;
  // Compiling into a local list keeps `out` untouched on failure.
  if (!CompileActions(game, event.actions, compiled)) return false;
  out = std::move(compiled);
  return true;
}

}  // namespace ludora
