// The particle engine: making particles, emitter bursts and one update of a
// system. Every random choice comes from the game's one generator, in a
// fixed order and count, so a seeded run makes the same particles.
#pragma once

#include "particles/particle_state.h"

namespace ludora {

enum ParticleDistribution { kDistributionLinear = 0, kDistributionGaussian, kDistributionInverseGaussian };

// A random value from min to max. An empty range (max <= min) is min and
// draws nothing, so a fixed property leaves the generator alone.
double RandomIn(GameContext& game, int distribution, double min, double max);

// A new particle of `type` at (x, y), drawing speed, direction, angle, life,
// colour, size, subimage (only when random) and wiggle phase in that order.
Particle NewParticle(GameContext& game, const ParticleType& type, int type_index, double x, double y);
// `number` particles appended to the system; a negative number makes one
// with probability 1/|number|. A type that does not exist makes none.
void CreateParticles(GameContext& game, ParticleSystem& system, double x, double y, int type, int number);
// The same, each new particle then given `color`.
void CreateParticlesColored(GameContext& game, ParticleSystem& system, double x, double y, int type,
                            uint32_t color, int number);
void Burst(GameContext& game, ParticleSystem& system, const ParticleEmitter& emitter, int type, int number);

// The direction of particle i. Accelerated particles keep their course as
// the unit vector alone and work the direction out only when something
// asks for it, which saves the update an arc tangent per particle.
double ParticleDirection(const ParticleArrays& a, size_t i);

// One update: ageing with step and death particles, motion with gravity
// and attractors, deflectors, changers, destroyers, appearance, streams.
void UpdateSystem(GameContext& game, ParticleSystem& system);
// Every existing system that updates automatically, in index order.
void UpdateAllSystems(GameContext& game);

namespace particles_detail {
// The wiggle curve: k / q - 1 rising to 1, then falling back to -1.
inline double Triangle(int k, int q) {
  double u = static_cast<double>(k) / q;
  if (u > 2) u = 4 - u;
  return u - 1;
}
// A game colour from a stored real: rounded, its low 24 bits.
uint32_t ColorOf(double value);
}  // namespace particles_detail

}  // namespace ludora
