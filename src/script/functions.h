// The table of built-in functions. Every library family contributes one
// table of entries; the families are registered in a fixed order and an
// entry's index is its position. The table is built once per process, on
// first use, and never changes afterwards.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/builtin.h"

namespace ludora {

class GameContext;

inline constexpr int kScriptFunctionBase = 100000;     // 100000 + n calls script n
inline constexpr int kExtensionFunctionBase = 500000;  // 500000 + id calls extension function id
inline constexpr int kNoFunctionArgumentCount = -100;  // argument count of an unknown index

class FunctionTable {
 public:
  explicit FunctionTable(std::span<const BuiltinFamily> families);

  // Index of the first function with exactly this name, or -1.
  int Find(std::string_view name) const;
  int Count() const { return static_cast<int>(entries_.size()); }
  bool Has(int index) const { return index >= 0 && index < Count(); }
  const BuiltinFunction& At(int index) const { return entries_[static_cast<size_t>(index)]; }
  // The exact count, -1 for any count from 0 to 16, -100 outside the table.
  int ArgumentCount(int index) const { return Has(index) ? At(index).arg_count : kNoFunctionArgumentCount; }

 private:
  std::vector<BuiltinFunction> entries_;
  std::unordered_map<std::string_view, int> by_name_;
};

// The families in registration order (listed by the wiring in src/app/).
std::span<const BuiltinFamily> BuiltinFamilies();

// The process-wide table built from BuiltinFamilies().
const FunctionTable& Functions();

// Argument count of any function index: built-ins from the table, -1 for
// every script index, an extension function's own count, -100 otherwise.
int FunctionArgumentCount(const GameContext& game, int index);

// Resolves the function names of every action of execution type 1 (object
// events and time lines) to function indices, looking at scripts, then
// extension functions, then built-ins, as calls in code do. Names that cannot
// be resolved are reported through `report` ("Failed to locate action
// function " + name) and leave the index at -1; loading goes on.
void ResolveActionFunctions(GameContext& game, const std::function<void(const std::string&)>& report);

// The index a call to `name` resolves to (scripts, extension functions,
// built-ins), or -1.
int ResolveFunctionName(const GameContext& game, std::string_view name);

}  // namespace ludora
