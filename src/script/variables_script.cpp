// The built-in variables the language serves itself: the script's
// arguments and the error variables, plus values the shell keeps (game id,
// debug mode, temporary directory, version). The shell sits below the
// language, so their accessors live here.
#include <array>
#include <string>
#include <utility>

#include "script/errors.h"
#include "script/number.h"
#include "script/runtime.h"
#include "script/variables_builtin.h"
#include "shell/context.h"
#include "base/paths.h"

namespace ludora {
namespace {

// K is fixed at compile time, so each argument name gets a function of its own with the common
// accessor signature. The index parameter goes unused here, since the slot is already part of the
// function.
template <int K>
bool GetArgument(GameContext& game, CInstance*, int, RValue& out) {
  out = game.script->ReadArgument(K);
  return true;
}
template <int K>
bool SetArgument(GameContext& game, CInstance*, int, const RValue& v) {
  game.script->WriteArgument(K, v);
  return true;
}
constexpr const char* kArgumentNames[16] = {
    "argument0", "argument1", "argument2",  "argument3",  "argument4",  "argument5",  "argument6",  "argument7",
    "argument8", "argument9", "argument10", "argument11", "argument12", "argument13", "argument14", "argument15"};

// An index outside 0 to 15 falls back to 0 instead of failing: argument[3] reaches slot 3, while
// argument[16] and argument[-1] both read or write slot 0.
int ArgumentIndex(int index) { return index >= 0 && index < 16 ? index : 0; }
bool GetArgumentArray(GameContext& game, CInstance*, int index, RValue& out) {
  out = game.script->ReadArgument(ArgumentIndex(index));
  return true;
}
bool SetArgumentArray(GameContext& game, CInstance*, int index, const RValue& v) {
  game.script->WriteArgument(ArgumentIndex(index), v);
  return true;
}

bool GetErrorOccurred(GameContext& game, CInstance*, int, RValue& out) {
  out = game.errors->error_occurred ? 1.0 : 0.0;
  return true;
}
bool SetErrorOccurred(GameContext& game, CInstance*, int, const RValue& v) {
  // Only the truth of the assigned number is kept, so a script that stores 5 reads back 1.
  game.errors->error_occurred = IsTrue(v.Real());
  return true;
}
bool GetErrorLast(GameContext& game, CInstance*, int, RValue& out) {
  out = RValue(std::string_view(game.errors->error_last));
  return true;
}
// Replaces the text alone. error_occurred keeps its value, so a script that wants both reset has
// to assign both.
bool SetErrorLast(GameContext& game, CInstance*, int, const RValue& v) {
  game.errors->error_last = v.TextCopy();
  return true;
}

bool GetVersion(GameContext&, CInstance*, int, RValue& out) {
  out = 800.0;
  return true;
}
bool GetGameId(GameContext& game, CInstance*, int, RValue& out) {
  out = static_cast<double>(game.header.game_id);
  return true;
}
bool GetDebugMode(GameContext& game, CInstance*, int, RValue& out) {
  out = game.header.debug_mode ? 1.0 : 0.0;
  return true;
}
bool GetTempDirectory(GameContext& game, CInstance*, int, RValue& out) {
  out = RValue(std::string_view(FileSystemTextToGame(game.shell.temp_directory)));
  return true;
}
// Expands 0 to 15 into sixteen entries, pairing name K with the accessors for slot K. The names
// must therefore stay in numeric order: swapping two of them would make each read the other's
// slot.
template <int... K>
constexpr std::array<BuiltinVariableAccessor, 16> ArgumentAccessors(std::integer_sequence<int, K...>) {
  return {BuiltinVariableAccessor{kArgumentNames[K], &GetArgument<K>, &SetArgument<K>}...};
}

}  // namespace

// Entries with a null second function have no setter, which is the case for the game id, temporary
// directory, debug mode and version.
BuiltinVariableTable ScriptVariables() {
  static constexpr auto arguments = ArgumentAccessors(std::make_integer_sequence<int, 16>());
  static constexpr BuiltinVariableAccessor own[] = {
      {"argument", &GetArgumentArray, &SetArgumentArray},
      {"game_id", &GetGameId, nullptr},
      {"temp_directory", &GetTempDirectory, nullptr},
      {"debug_mode", &GetDebugMode, nullptr},
      {"error_occurred", &GetErrorOccurred, &SetErrorOccurred},
      {"error_last", &GetErrorLast, &SetErrorLast},
      {"ludora_version", &GetVersion, nullptr},
  };
  // Built once, on the first call, and kept until the program ends. The arguments fill places 0 to
  // 15 and the seven own entries follow from 16, giving 23; the size follows the list when an
  // entry is added.
  static const auto table = [] {
    std::array<BuiltinVariableAccessor, 16 + std::size(own)> all{};
    std::copy(arguments.begin(), arguments.end(), all.begin());
    std::copy(std::begin(own), std::end(own), all.begin() + 16);
    return all;
  }();
  return table;
}

}  // namespace ludora
