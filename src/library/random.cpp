/*
 * Steps the seed held in the game's library state and derives numbers from it; since the draws
 * share that field, their order decides the results.
 */
#include "library/random.h"

#include <chrono>

#include "library/library_state.h"
#include "shell/context.h"

namespace ludora {

namespace {

uint32_t Step(GameContext& game) {
  uint32_t& seed = game.library->random_seed;
  seed = seed * 134775813u + 1u;
  return seed;
}

}  // namespace

void SetRandomSeed(GameContext& game, uint32_t seed) { game.library->random_seed = seed; }
uint32_t RandomSeed(const GameContext& game) { return game.library->random_seed; }

void RandomizeSeed(GameContext& game) {
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  game.library->random_seed = static_cast<uint32_t>(static_cast<uint64_t>(ticks));
}

double RandomReal(GameContext& game) { return Step(game) / 4294967296.0; }

uint32_t RandomBelow(GameContext& game, uint32_t n) {
  // The product needs 64 bits: a stepped seed of 2147483648 with n = 6 gives 3.
  return static_cast<uint32_t>((static_cast<uint64_t>(Step(game)) * n) >> 32);
}

}  // namespace ludora
