// The constants of the scripting language: the built-in table, shared by
// every game and never changed, and each game's own table (its constants and
// those of its extension packages), plus the name lookup the compiler uses.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "script/value.h"

namespace ludora {

class GameContext;

// Names may repeat; lookups search from the end, so a later entry hides an
// earlier one.
class ConstantTable {
 public:
  void Add(std::string name, RValue value);
  void AddReal(std::string name, double value) { Add(std::move(name), RValue(value)); }
  const RValue* Find(std::string_view name) const;
  int Count() const { return static_cast<int>(names_.size()); }
  const std::string& NameAt(int i) const { return names_[i]; }
  const RValue& ValueAt(int i) const { return values_[i]; }

 private:
  std::vector<std::string> names_;
  std::vector<RValue> values_;
};

// The built-in constants in their fixed order, built on first use.
const ConstantTable& BuiltinConstants();

// The value of a name used as a constant: the resource names first (objects,
// sprites, sounds, backgrounds, paths, fonts, time lines, scripts, rooms,
// trigger constant names, each giving the index), then the game's constants
// and the built-in ones, the latest definition first.
bool ConstantValue(const GameContext& game, std::string_view name, RValue& out);

// Compiles `code` as an expression and evaluates it with a blank instance as
// self and other. Supplied by the compiler so this layer does not depend on it.
using ConstantEvaluator = std::function<bool(std::string_view code, RValue& out)>;

// A letter or `_`, then letters, digits or `_`.
bool IsValidIdentifier(std::string_view name);

// Defines one constant of the game or of an extension package: the name is
// trimmed and checked, the value evaluated, the pair added to the game's
// table. On failure `message` gets the text for the message box.
bool DefineConstant(GameContext& game, std::string_view name, std::string_view value_text,
                    const ConstantEvaluator& evaluate, std::string* message);

// Defines the game's stored constants in order; stops at the first failure.
bool DefineGameConstants(GameContext& game, const ConstantEvaluator& evaluate, std::string* message);

}  // namespace ludora
