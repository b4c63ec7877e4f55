// The random-number functions of the game's scripting language.
#include <cmath>

#include "library/families.h"
#include "library/random.h"
#include "script/number.h"

namespace ludora {

namespace {

// An integer from `low` to `high` inclusive, one generator step. An empty
// range gives `low` without stepping the generator.
double RandomInclusive(GameContext& game, double low, double high) {
  const double count = high - low + 1;
  // Written as a negation so that a NaN count also returns low.
  if (!(count >= 1)) return low;
  // The cap keeps the conversion to uint32_t within its range.
  const uint32_t n = count >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(count);
  return low + RandomBelow(game, n);
}

void Random(BuiltinCall& c, RValue& r) { r = RandomReal(c.game) * ArgReal(c, 0); }

void RandomRange(BuiltinCall& c, RValue& r) {
  const double a = ArgReal(c, 0);
  const double b = ArgReal(c, 1);
  // The bounds may come in either order: from 5 to 2, a draw of 0.5 gives 5 + 0.5 * -3 = 3.5.
  r = a + RandomReal(c.game) * (b - a);
}

// The bound is floored first: 3.7 draws one of the four values 0 to 3, while -1 makes the count 0
// and gives 0.
void IRandom(BuiltinCall& c, RValue& r) { r = RandomInclusive(c.game, 0, std::floor(ArgReal(c, 0))); }

void IRandomRange(BuiltinCall& c, RValue& r) {
  r = RandomInclusive(c.game, std::floor(ArgReal(c, 0)), std::floor(ArgReal(c, 1)));
}

void RandomSetSeed(BuiltinCall& c, RValue&) {
  // Keeps the low 32 bits, so -1 is stored as 4294967295.
  SetRandomSeed(c.game, static_cast<uint32_t>(static_cast<uint64_t>(RoundToInt64(ArgReal(c, 0)))));
}

// Read back as signed, so a seed set as -1 returns as -1 if nothing was drawn since.
void RandomGetSeed(BuiltinCall& c, RValue& r) { r = static_cast<double>(static_cast<int32_t>(RandomSeed(c.game))); }

void Randomize(BuiltinCall& c, RValue&) { RandomizeSeed(c.game); }

constexpr BuiltinFunction kFunctions[] = {
    {"random", 1, Random},
    {"random_range", 2, RandomRange},
    {"irandom", 1, IRandom},
    {"irandom_range", 2, IRandomRange},
    {"random_set_seed", 1, RandomSetSeed},
    {"random_get_seed", 0, RandomGetSeed},
    {"randomize", 0, Randomize},
};

}  // namespace

BuiltinFamily RandomFunctions() { return kFunctions; }

}  // namespace ludora
