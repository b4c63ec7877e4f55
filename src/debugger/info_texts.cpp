/*
 * Builds the texts of the information windows from the live game, afresh on each call, and finds
 * the instance under the mouse. Built-in values go through the registry and its getters, while
 * globals and an instance's own variables are read straight from their lists. Instances are taken
 * in the order of the world's active list with marked ones skipped, so that order decides which of
 * several matches counts.
 */
#include "debugger/info_texts.h"

#include <initializer_list>
#include <string_view>

#include "debugger/debugger_state.h"
#include "debugger/value_text.h"
#include "script/instance.h"
#include "script/runtime.h"
#include "script/variables_builtin.h"
#include "shell/context.h"
#include "world/collision.h"
#include "world/world.h"

namespace ludora {
namespace {

using Names = std::initializer_list<std::string_view>;

// The lines of built-in variables, read through their getters: with a
// temporary instance for the game's values, the instance itself for its own.
std::string BuiltinLines(GameContext& game, CInstance& inst, Names names) {
  std::string text;
  const BuiltinVariableRegistry& registry = BuiltinVariables();
  for (std::string_view name : names) {
    // A new value for each name, so a name the registry lacks prints a line with the default value
    // instead of the one before.
    RValue value;
    const int id = registry.IndexOf(name);
    if (id >= 0) ReadInstanceVariable(game, &inst, id, 0, value);
    text += VariableLine(name, value);
  }
  return text;
}

std::string OwnLines(GameContext& game, const CVariableList& list) {
  std::string text;
  for (int slot = 0; slot < list.Count(); ++slot) {
    const RVariable& v = list.At(slot);
    text += VariableLine(VariableName(game, v.id), v.value);
  }
  return text;
}

std::string ObjectName(const GameContext& game, int object) { return ResourceName(game.res.objects, object); }

}  // namespace

std::string GlobalVariablesText(GameContext& game) {
  // Reading a built-in variable takes an instance even for values of the whole game; this one
  // serves for that and ends with the call.
  CInstance temporary(0, 0);
  std::string text = BuiltinLines(game, temporary,
                                  {"mouse_x", "mouse_y", "mouse_button", "mouse_lastbutton", "keyboard_key",
                                   "keyboard_lastkey", "keyboard_lastchar", "keyboard_string"});
  text += kSeparatorLine;
  text += BuiltinLines(game, temporary,
                       {"score", "lives", "health", "room", "room_width", "room_height", "room_speed",
                        "room_persistent", "cursor_sprite"});
  text += kSeparatorLine;
  text += BuiltinLines(game, temporary,
                       {"working_directory", "temp_directory", "program_directory", "secure_mode",
                        "error_occurred", "error_last"});
  text += kSeparatorLine;
  return text + OwnLines(game, game.script->globals.List());
}

CInstance* LocalWindowInstance(GameContext& game, const LocalWindow& slot) {
  for (const auto& owned : WorldOf(game).Active()) {
    CInstance& inst = *owned;
    if (inst.marked) continue;
    // Only one of the slot's two keys is in use, the other holding -1 or kNoObjectName, so the
    // test works as a choice between id and name. By name, the object's first instance in the list
    // wins.
    if (inst.id == slot.instance_id || ObjectName(game, inst.object_index) == slot.object_name) return &inst;
  }
  return nullptr;
}

std::string LocalVariablesText(GameContext& game, const LocalWindow& slot) {
  // Looked up again on each refresh: when the shown instance is gone, a window chosen by name
  // moves on to the object's next instance, while one chosen by id shows the missing text.
  CInstance* inst = LocalWindowInstance(game, slot);
  if (inst == nullptr) return kNoSuchInstanceText;
  std::string text = BuiltinLines(game, *inst,
                                  {"x", "y", "direction", "speed", "hspeed", "vspeed", "friction", "gravity",
                                   "gravity_direction"});
  text += kSeparatorLine;
  text += BuiltinLines(game, *inst,
                       {"id", "object_index", "sprite_index", "image_index", "image_single", "image_speed",
                        "image_xscale", "image_yscale", "mask_index", "solid", "visible", "persistent", "depth"});
  text += kSeparatorLine;
  text += BuiltinLines(game, *inst, {"path_index", "path_position", "path_orientation", "path_scale"});
  text += kSeparatorLine;
  return text + OwnLines(game, inst->variables);
}

std::string InstancesText(GameContext& game) {
  std::string text(kInstancesHeading);
  for (const auto& owned : WorldOf(game).Active()) {
    const CInstance& inst = *owned;
    if (inst.marked) continue;
    text += InstanceLine(inst.id, ObjectName(game, inst.object_index), ResourceName(game.res.sprites, inst.sprite_index));
  }
  return text;
}

int InstanceUnderMouse(GameContext& game) {
  CInstance temporary(0, 0);
  RValue x, y;
  const BuiltinVariableRegistry& registry = BuiltinVariables();
  ReadInstanceVariable(game, &temporary, registry.IndexOf("mouse_x"), 0, x);
  ReadInstanceVariable(game, &temporary, registry.IndexOf("mouse_y"), 0, y);
  int found = -1;
  for (const auto& owned : WorldOf(game).Active()) {
    const CInstance& inst = *owned;
    // There is no break, so a later match replaces an earlier one: with ids 7 and 9 both under the
    // mouse, in that order, the answer is 9.
    if (!inst.marked && InstanceContainsPoint(game, inst, x.Real(), y.Real(), true)) found = inst.id;
  }
  return found;
}

}  // namespace ludora
