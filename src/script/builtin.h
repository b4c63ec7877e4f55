// Built-in functions: what a handler receives, and the per-file tables by
// which each library family registers its functions.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "script/value.h"

namespace ludora {

class GameContext;
class CInstance;

inline constexpr int kMaxArguments = 16;
inline constexpr int kAnyArgumentCount = -1;

// One call of a built-in: the game, self and other, and the evaluated
// arguments. The result starts as the real 0.
struct BuiltinCall {
  GameContext& game;
  CInstance* self;
  CInstance* other;
  int argc;
  const RValue* args;
};

using BuiltinHandler = void (*)(BuiltinCall& call, RValue& result);

struct BuiltinFunction {
  const char* name;
  int arg_count;  // exact count, or kAnyArgumentCount for 0..16
  BuiltinHandler handler;
};

// A family's table, registered in the fixed start-up order.
using BuiltinFamily = std::span<const BuiltinFunction>;

// Argument helpers shared by every family so that conversions and messages
// keep one shape. Out-of-range indices read as the real 0.
inline const RValue& Arg(const BuiltinCall& c, int i) {
  static const RValue zero;
  return i < c.argc ? c.args[i] : zero;
}
inline double ArgReal(const BuiltinCall& c, int i) { return Arg(c, i).Real(); }
inline std::string_view ArgText(const BuiltinCall& c, int i) { return Arg(c, i).Text(); }

// Reports an error of game code raised by a built-in (non-fatal unless the
// game's settings make every error fatal). Handlers report and return.
void ReportRunError(BuiltinCall& call, std::string_view message);

}  // namespace ludora
