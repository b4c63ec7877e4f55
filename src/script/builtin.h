// Built-in functions: what a handler receives, and the per-file tables by
// which each library family registers its functions.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "script/messages.h"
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
// keep one shape. Out-of-range indices read as the real 0; a string where a
// real is wanted reads as 0 and a real where a string is wanted as "".
inline const RValue& Arg(const BuiltinCall& c, int i) {
  static const RValue zero;
  return i < c.argc ? c.args[i] : zero;
}
inline double ArgReal(const BuiltinCall& c, int i) { return Arg(c, i).Real(); }
inline std::string_view ArgText(const BuiltinCall& c, int i) { return Arg(c, i).Text(); }

// An integer by the language's rule (nearest, ties to even), clamped into
// the int range so that "past the end" stays past the end: 1e20 is
// INT_MAX, -1e20 and NaN are INT_MIN.
int ArgInt(const BuiltinCall& c, int i);
// A position, coordinate or count by the same rule, clamped to +-2^53 so
// that sums of two stay exact and cannot overflow and a huge real stays
// huge: 1e20 is 2^53, -1e20 and NaN are -2^53.
int64_t ArgInteger(const BuiltinCall& c, int i);
// A boolean by the truth rule: true from 0.5 on.
bool ArgBool(const BuiltinCall& c, int i);
// A colour 0xBBGGRR: the rounded value's low 24 bits.
uint32_t ArgColor(const BuiltinCall& c, int i);
// An alpha value, clamped to 0..1.
double ArgAlpha(const BuiltinCall& c, int i);

// Sets the result to a string.
inline void ReturnText(RValue& r, std::string_view text) { r = RValue(text); }

// Reports an error of game code raised by a built-in (non-fatal unless the
// game's settings make every error fatal), with the catalogue's text and,
// for a text that takes one, its tail. Handlers report and return.
void ReportRunError(BuiltinCall& call, msg::Id message);
void ReportRunError(BuiltinCall& call, msg::Id message, std::string_view tail);

// Resolvers: the thing argument i names, or null after reporting the
// family's fixed message (from script/messages.h). `lookup` maps the
// rounded index to a pointer, null when nothing has that index:
//   const CSprite* s = ArgLookup(c, 0, msg::kDrawNonExistingSprite,
//                                [&](int i) { return c.game.res.sprites.Get(i); });
template <class Lookup>
auto ArgLookup(BuiltinCall& c, int i, msg::Id missing, Lookup&& lookup) -> decltype(lookup(0)) {
  auto found = lookup(ArgInt(c, i));
  if (found == nullptr) ReportRunError(c, missing);
  return found;
}
// The same for a resource table (any type with Get(int) returning a pointer).
template <class Table>
auto ArgResource(BuiltinCall& c, int i, Table& table, msg::Id missing) -> decltype(table.Get(0)) {
  return ArgLookup(c, i, missing, [&table](int index) { return table.Get(index); });
}

}  // namespace ludora
