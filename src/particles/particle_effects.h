// The twelve built-in effects: two systems of their own (below and above
// the instances) and particle types per kind and size, made on first use
// and made again when game code has destroyed them.
#pragma once

#include <cstdint>

namespace ludora {

class GameContext;

enum EffectKind {
  kEffectExplosion, kEffectRing, kEffectEllipse, kEffectFirework, kEffectSmoke, kEffectSmokeUp,
  kEffectStar, kEffectSpark, kEffectFlare, kEffectCloud, kEffectRain, kEffectSnow
};

// Lives and speeds of effects are scaled so that they last as long in
// seconds at a room speed above 30 as at 30.
double EffectFactor(GameContext& game);
// An effect of `kind` (an unknown kind does nothing); size 0 is small, 2
// large, anything else medium.
void CreateEffect(GameContext& game, bool above, int kind, double x, double y, int size, uint32_t color);
// Removes the particles of both effect systems.
void ClearEffects(GameContext& game);

}  // namespace ludora
