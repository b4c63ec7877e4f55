// The bytecode of a script or of an object's event, for the author who
// wants to see what the executor runs.
#pragma once

#include <string>
#include <string_view>

namespace ludora {

class GameContext;

// The disassembly of the compiled script, or "" when no script has the name.
std::string ScriptBytecode(GameContext& game, std::string_view name);
// The disassembly of every piece of code among the event's actions (its own
// actions, not an ancestor's), or "" when the object has no such event.
std::string EventBytecode(GameContext& game, std::string_view object, int type, int number);

}  // namespace ludora
