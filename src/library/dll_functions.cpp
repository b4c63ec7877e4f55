// external_define, external_call and external_free: functions of native
// libraries defined by name and types and called with script values.
// Secure mode refuses all of them. A definition that fails gives -1, an id
// no call can run by mistake.
#include <filesystem>
#include <string>
#include <vector>

#include "library/external_code.h"
#include "library/families.h"
#include "shell/context.h"

namespace ludora {
namespace {

constexpr int kDefineFixedArguments = 5;  // dll, name, calltype, restype, argnumb

ExternalType TypeArg(const BuiltinCall& c, int i) {
  return ArgInteger(c, i) == 1 ? ExternalType::kString : ExternalType::kReal;
}

bool RefusedInSecureMode(BuiltinCall& c) {
  if (!c.game.runtime.secure_mode) return false;
  ReportRunError(c, msg::kSecureDll);
  return true;
}

// Where a bare library name is looked for before the system's search: beside
// the game (or the runner that carries it), then the working directory.
std::vector<std::string> LibraryDirectories(const GameContext& game) {
  std::vector<std::string> dirs;
  const std::filesystem::path game_file(game.runtime.launch.game_file);
  if (game_file.has_parent_path()) dirs.push_back(game_file.parent_path().string());
  dirs.push_back(".");
  return dirs;
}

void Define(BuiltinCall& c, RValue& r, const ExternalSignature& signature) {
  const std::string library(ArgText(c, 0));
  const std::vector<std::string> dirs = LibraryDirectories(c.game);
  const int id = c.game.external->functions.Define(library, ArgText(c, 1), signature,
                                                   [&]() { return OpenGameLibrary(library, dirs); });
  if (id < 0) ReportRunError(c, msg::kExternalDefineFailed);
  r = static_cast<double>(id);
}

void DefineAny(BuiltinCall& c, RValue& r) {
  r = -1.0;
  if (RefusedInSecureMode(c)) return;
  const int64_t count = ArgInteger(c, 4);
  if (c.argc < kDefineFixedArguments || c.argc != count + kDefineFixedArguments) {
    ReportRunError(c, msg::kExternalDefineArguments);
    return;
  }
  if (count > kMaxExternalArguments) {
    ReportRunError(c, msg::kExternalTooManyArguments);
    return;
  }
  ExternalSignature signature;
  signature.result = TypeArg(c, 3);
  signature.count = static_cast<int>(count);
  for (int i = 0; i < signature.count; ++i) {
    const int at = kDefineFixedArguments + i;
    // Past 4 arguments every type must be the real one itself, not merely not a string.
    if (count > kMaxMixedExternalArguments && ArgInteger(c, at) != 0) {
      ReportRunError(c, msg::kExternalStringArguments);
      return;
    }
    signature.arguments[i] = TypeArg(c, at);
  }
  Define(c, r, signature);
}

// external_define0 ... 8: the C convention and N arguments, typed one by
// one up to 4, all reals from 5.
template <int N>
void DefineFixed(BuiltinCall& c, RValue& r) {
  r = -1.0;
  if (RefusedInSecureMode(c)) return;
  ExternalSignature signature;
  signature.count = N;
  constexpr bool kTyped = N <= kMaxMixedExternalArguments;
  if constexpr (kTyped)
    for (int i = 0; i < N; ++i) signature.arguments[i] = TypeArg(c, 2 + i);
  signature.result = TypeArg(c, kTyped ? 2 + N : 2);
  Define(c, r, signature);
}

void CallAny(BuiltinCall& c, RValue& r) {
  if (RefusedInSecureMode(c) || c.argc < 1) return;
  c.game.external->functions.Call(ArgInt(c, 0), c.argc - 1, c.args + 1, r);
}

void Free(BuiltinCall& c, RValue&) {
  if (RefusedInSecureMode(c)) return;
  c.game.external->functions.Free(ArgText(c, 0));
}

constexpr BuiltinFunction kFunctions[] = {
    {"external_define", kAnyArgumentCount, DefineAny},
    {"external_define0", 3, DefineFixed<0>},
    {"external_define1", 4, DefineFixed<1>},
    {"external_define2", 5, DefineFixed<2>},
    {"external_define3", 6, DefineFixed<3>},
    {"external_define4", 7, DefineFixed<4>},
    {"external_define5", 3, DefineFixed<5>},
    {"external_define6", 3, DefineFixed<6>},
    {"external_define7", 3, DefineFixed<7>},
    {"external_define8", 3, DefineFixed<8>},
    {"external_call", kAnyArgumentCount, CallAny},
    {"external_call0", 1, CallAny},
    {"external_call1", 2, CallAny},
    {"external_call2", 3, CallAny},
    {"external_call3", 4, CallAny},
    {"external_call4", 5, CallAny},
    {"external_call5", 6, CallAny},
    {"external_call6", 7, CallAny},
    {"external_call7", 8, CallAny},
    {"external_call8", 9, CallAny},
    {"external_free", 1, Free},
};

}  // namespace

BuiltinFamily DllFunctions() { return kFunctions; }

}  // namespace ludora
