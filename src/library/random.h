// The game's random generator: one 32-bit seed in the game context shared by
// every random decision (this library, random actions, choose, particles,
// motion). One step: seed = seed * 134775813 + 1 (mod 2^32).
#pragma once

#include <cstdint>

namespace ludora {

class GameContext;

void SetRandomSeed(GameContext& game, uint32_t seed);
uint32_t RandomSeed(const GameContext& game);
// Seeds from the monotonic clock (randomize(), game start).
void RandomizeSeed(GameContext& game);

// One step, then seed / 2^32: a real in [0, 1).
double RandomReal(GameContext& game);
// One step, then the high 32 bits of seed * n: an integer in [0, n) for n >= 1
// (0 for n = 0).
uint32_t RandomBelow(GameContext& game, uint32_t n);

}  // namespace ludora
