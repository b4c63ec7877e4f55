/*
 * Turns an effect's kind, size and colour into particles of shared, reusable types. CreateEffect
 * makes sure the systems and types exist, gathers the target system, place and step factor in a
 * Call, and picks the kind's function. That function writes the type's properties through Setter
 * and then creates the particles, in that order, so that they are born with the new values.
 * Systems and types are remembered by index in the game's EffectState and made again when an index
 * no longer leads to an entry made by effects.
 */
#include "particles/particle_effects.h"

#include <cmath>

#include "library/random.h"
#include "particles/particle_engine.h"
#include "particles/particle_state.h"
#include "shell/context.h"
#include "world/room.h"

namespace ludora {
namespace {

// Systems are merged with room drawing by depth, so instances at depths between these two values
// appear between the two effect layers.
constexpr double kBelowDepth = 100000, kAboveDepth = -100000;
// It lies one past the last kind, so the types table needs kEffectKinds + 1 rows.
constexpr int kExplosionSecond = kEffectKinds;  // the row of the explosion's dark second type

// These values index the built-in shape textures and must keep to the order of those images.
enum Shape { kLine = 3, kStar = 4, kRing = 6, kFlare = 8, kSpark = 9, kExplosion = 10, kSnow = 13 };

// The kinds with one type for every size.
bool OneTypeInAll(int row) { return row == kEffectFirework || row == kEffectRain || row == kEffectSnow; }

// Reuses the remembered system only if it still exists and carries the effects' mark. The mark
// matters because the index could by now lead to a system the game made itself. The depth is set
// only on creation.
int EffectSystem(ParticleState& state, int& index, double depth) {
  const ParticleSystem* s = FindSystem(state, index);
  if (s != nullptr && s->made_by_effects) return index;
  index = CreateSystem(state);
  ParticleSystem& made = state.systems[static_cast<size_t>(index)];
  made.made_by_effects = true;
  made.depth = depth;
  return index;
}

// Same reuse rule as EffectSystem. Kinds with a single type stay in column 0, so rain of size 2
// still uses types[kEffectRain][0].
int EffectType(ParticleState& state, int row, int size) {
  int& index = state.effects.types[row][OneTypeInAll(row) ? 0 : size];
  const ParticleType* t = FindType(state, index);
  if (t != nullptr && t->made_by_effects) return index;
  index = CreateType(state);
  state.types[static_cast<size_t>(index)].made_by_effects = true;
  return index;
}

// The first effect makes both systems and every type, so their indices do
// not depend on which effect came first.
void MakeAll(ParticleState& state) {
  // Later effects run through this too, but create only what has gone missing. The order of the
  // calls and loops decides which indices are handed out.
  EffectState& e = state.effects;
  EffectSystem(state, e.below, kBelowDepth);
  EffectSystem(state, e.above, kAboveDepth);
  for (int kind = 0; kind < kEffectKinds; ++kind) {
    for (int size = 0; size < (OneTypeInAll(kind) ? 1 : 3); ++size) {
      EffectType(state, kind, size);
      if (kind == kEffectExplosion) EffectType(state, kExplosionSecond, size);
    }
  }
}

// The properties an effect sets; every other one keeps its value.
struct Setter {
  // A reference, so the const methods below can change the type and return the setter for
  // chaining.
  ParticleType& t;
  double f;
  // Fewer units per step need more steps: with f 0.5, 15 steps become 30.
  int Life(double steps) const { return static_cast<int>(std::nearbyint(steps / f)); }
  const Setter& Shape(int shape) const {
    t.shape = shape;
    // Drawing prefers an existing sprite to the shape, so any sprite must be removed.
    t.sprite = -1;
    return *this;
  }
  const Setter& Size(double min, double max, double incr) const {
    // Only the growth is per step and scaled. With f 0.5, a growth of 0.2 over 10 steps becomes
    // 0.1 over 20, ending at the same size.
    t.size_min = min, t.size_max = max, t.size_incr = incr * f, t.size_wiggle = 0;
    return *this;
  }
  const Setter& Speed(double min, double max, double incr) const {
    t.speed_min = min * f, t.speed_max = max * f, t.speed_incr = incr * f, t.speed_wiggle = 0;
    return *this;
  }
  const Setter& Direction(double min, double max, double wiggle = 0) const {
    t.dir_min = min, t.dir_max = max, t.dir_incr = 0, t.dir_wiggle = wiggle;
    return *this;
  }
  const Setter& Lives(double min, double max) const {
    t.life_min = Life(min), t.life_max = Life(max);
    return *this;
  }
  // Takes counts already divided by f, as Rain and Snow compute them; Lives would divide them a
  // second time.
  const Setter& Steps(int min, int max) const {
    t.life_min = min, t.life_max = max;
    return *this;
  }
  const Setter& Alpha(double a1, double a2, double a3) const {
    t.alpha[0] = a1, t.alpha[1] = a2, t.alpha[2] = a3;
    return *this;
  }
  // The middle value is the mean: from 0.6 to 0 gives 0.6, 0.3 and 0.
  const Setter& Fade(double from, double to) const { return Alpha(from, (from + to) / 2, to); }
  const Setter& Orientation(double min, double max, bool relative = false) const {
    t.angle_min = min, t.angle_max = max, t.angle_incr = 0, t.angle_wiggle = 0, t.angle_relative = relative;
    return *this;
  }
  const Setter& Scale(double x, double y) const {
    t.xscale = x, t.yscale = y;
    return *this;
  }
  const Setter& Gravity(double amount, double direction) const {
    t.gravity = amount * f, t.gravity_dir = direction;
    return *this;
  }
};

// What one effect needs while it is made. It holds references, so it must not outlive the
// CreateEffect call that builds it.
struct Call {
  GameContext& game;
  ParticleState& state;
  ParticleSystem& system;
  int size;
  double x, y, f;
  uint32_t color;

  Setter Type(int row) const {
    return Setter{state.types[static_cast<size_t>(EffectType(state, row, size))], f};
  }
  int Index(int row) const { return EffectType(state, row, size); }
  void Create(int row, int n, double at_x, double at_y, uint32_t c) const {
    CreateParticlesColored(game, system, at_x, at_y, Index(row), c, n);
  }
  void Create(int row, int n) const { Create(row, n, x, y, color); }
  // Particles one at a time, each at a random place of the square of
  // half-side h around the point.
  void Scatter(int row, int n, int h) const {
    // Each coordinate is drawn in its own statement, x first; as arguments of one call their order
    // would be unspecified, and so would the places a given random sequence yields.
    for (int k = 0; k < n; ++k) {
      const double px = x - h + RandomBelow(game, static_cast<uint32_t>(2 * h));
      const double py = y - h + RandomBelow(game, static_cast<uint32_t>(2 * h));
      Create(row, 1, px, py, color);
    }
  }
  // Particles one at a time above the top of the room; the call's x and y
  // are not used.
  void FromAbove(int row, int n, double width, double shift) const {
    // For snow in a room 1000 wide, width is 1200 and shift 60, so the strip runs from -60 to
    // about 1140.
    for (int k = 0; k < n; ++k) {
      const double px = RandomReal(game) * width - shift;
      const double py = -30.0 + RandomBelow(game, 20);
      Create(row, 1, px, py, color);
    }
  }
};

void Explosion(const Call& c) {
  static constexpr double kSize[] = {0.1, 0.3, 0.4}, kGrow[] = {0.05, 0.1, 0.2}, kDarkGrow[] = {0.1, 0.2, 0.4};
  static constexpr double kSpeed[] = {2, 4, 7}, kSlow[] = {-0.1, -0.18, -0.2};
  static constexpr double kLife[] = {10, 12, 15}, kDarkLife[] = {15, 17, 20};
  const int s = c.size;
  c.Type(kEffectExplosion).Shape(kExplosion).Size(kSize[s], kSize[s], kGrow[s]).Speed(kSpeed[s], kSpeed[s], kSlow[s])
      .Direction(0, 360).Lives(kLife[s], kDarkLife[s]).Fade(0.6, 0).Orientation(0, 360);
  // No speed or direction is set here, so this type keeps those it already has.
  c.Type(kExplosionSecond).Shape(kExplosion).Size(kSize[s], kSize[s], kDarkGrow[s]).Lives(kDarkLife[s], kDarkLife[s])
      .Fade(0.8, 0).Orientation(0, 360);
  c.Create(kEffectExplosion, 20);
  // Passes colour 0, black, in place of the call's colour.
  c.Create(kExplosionSecond, 1, c.x, c.y, 0);
}

// Shortest and longest life by size, shared by Ring and Ellipse.
constexpr double kRingLife[3][2] = {{10, 12}, {13, 15}, {18, 20}};

// Starts at size 0 and only grows: the small ring, at 0.15 a step for 10 to 12 steps, reaches
// about 1.5 to 1.8.
void Ring(const Call& c) {
  static constexpr double kGrow[] = {0.15, 0.25, 0.4};
  c.Type(kEffectRing).Shape(kRing).Size(0, 0, kGrow[c.size]).Lives(kRingLife[c.size][0], kRingLife[c.size][1])
      .Fade(1, 0);
  c.Create(kEffectRing, 1);
}

void Ellipse(const Call& c) {
  static constexpr double kGrow[] = {0.2, 0.35, 0.6};
  c.Type(kEffectEllipse).Shape(kRing).Size(0, 0, kGrow[c.size]).Lives(kRingLife[c.size][0], kRingLife[c.size][1])
      .Fade(1, 0).Scale(1, 0.5);
  c.Create(kEffectEllipse, 1);
}

// Gravity towards 270 pulls down, opposite to the 90 of rising smoke.
void Firework(const Call& c) {
  static constexpr double kSpeed[] = {3, 6, 8}, kLife[3][2] = {{15, 25}, {20, 30}, {30, 40}};
  static constexpr double kGravity[] = {0.1, 0.15, 0.17};
  static constexpr int kCount[] = {75, 150, 250};
  const int s = c.size;
  c.Type(kEffectFirework).Shape(kFlare).Size(0.1, 0.2, 0).Speed(0.5, kSpeed[s], 0).Direction(0, 360)
      .Lives(kLife[s][0], kLife[s][1]).Fade(1, 0.4).Gravity(kGravity[s], 270);
  c.Create(kEffectFirework, kCount[s]);
}

void Smoke(const Call& c, int row) {
  static constexpr double kMin[] = {0.2, 0.4, 0.4}, kMax[] = {0.4, 0.7, 1}, kLife[] = {25, 30, 50};
  static constexpr double kSpeedMin[] = {3, 5, 6}, kSpeedMax[] = {4, 6, 7};
  static constexpr int kCount[] = {6, 11, 16}, kHalf[] = {5, 15, 30};
  const int s = c.size;
  // Kept in a variable so that the rising kind can add its speed after the shared settings.
  const Setter t = c.Type(row);
  t.Shape(kExplosion).Size(kMin[s], kMax[s], -0.01).Lives(kLife[s], kLife[s]).Fade(0.4, 0);
  if (row == kEffectSmokeUp) t.Speed(kSpeedMin[s], kSpeedMax[s], 0).Direction(90, 90);
  c.Scatter(row, kCount[s], kHalf[s]);
}

// Each kind passes its own row, so star, spark and flare do not overwrite each other's type. At
// medium size 0.75 shrinks by 0.03 over 25 steps, reaching 0 just as life ends.
void Twinkle(const Call& c, int row, int shape) {
  static constexpr double kMin[] = {0.4, 0.75, 1.2}, kMax[] = {0.3, 0.75, 1.2}, kShrink[] = {-0.02, -0.03, -0.04};
  static constexpr double kLife[] = {20, 25, 30};
  const int s = c.size;
  c.Type(row).Shape(shape).Size(kMin[s], kMax[s], kShrink[s]).Lives(kLife[s], kLife[s]).Orientation(0, 360);
  c.Create(row, 1);
}

void Cloud(const Call& c) {
  static constexpr double kSize[] = {2, 4, 8};
  c.Type(kEffectCloud).Shape(kExplosion).Size(kSize[c.size], kSize[c.size], 0).Lives(100, 100).Alpha(0, 0.3, 0)
      .Scale(1, 0.5);
  c.Create(kEffectCloud, 1);
}

// At 7 a step, a life of 0.2 heights covers 1.4 heights: in a room 480 high, 96 steps fall 672.
// Direction 260 leans left, so the strip of 1.2 widths reaches past the right edge.
void Rain(const Call& c, const CRoom& room) {
  static constexpr int kCount[] = {2, 5, 9};
  const int life = static_cast<int>(std::nearbyint(room.height * 0.2 / c.f));
  c.Type(kEffectRain).Shape(kLine).Size(0.2, 0.3, 0).Speed(7, 7, 0).Direction(260, 260).Steps(life, life)
      .Alpha(0.4, 0.4, 0.4).Orientation(0, 0, true);
  c.FromAbove(kEffectRain, kCount[c.size], 1.2 * room.width, 0);
}

// At 2.5 or more a step, half the height in steps covers at least 1.25 heights. Flakes drift to
// both sides, so the strip also begins left of the room.
void Snow(const Call& c, const CRoom& room) {
  static constexpr int kCount[] = {1, 3, 7};
  const int life = static_cast<int>(std::nearbyint(room.height * 0.5 / c.f));
  c.Type(kEffectSnow).Shape(kSnow).Size(0.1, 0.25, 0).Speed(2.5, 3, 0).Direction(240, 300, 20).Steps(life, life)
      .Alpha(0.6, 0.6, 0.6).Orientation(0, 360);
  c.FromAbove(kEffectSnow, kCount[c.size], 1.2 * room.width, 60);
}

}  // namespace

// Scales effects tuned for 30 steps a second. Speed 60 at 60 fps gives 0.5; at 40 fps the ratio
// 1.5 passes 1.2, so the fps counts instead and gives 0.75. The early return also keeps a zero out
// of the divisions.
double EffectFactor(GameContext& game) {
  const double speed = CurrentRoom(game).data.speed;
  const double fps = LoopOf(game).fps;
  if (speed < 31 || fps < 31) return 1;
  return speed / fps >= 1.2 ? 30 / fps : 30 / speed;
}

void CreateEffect(GameContext& game, bool above, int kind, double x, double y, int size, uint32_t color) {
  if (kind < 0 || kind >= kEffectKinds) return;
  ParticleState& state = ParticlesOf(game);
  // Must run before the indices are read and the system reference is taken, since it may replace
  // either system.
  MakeAll(state);
  EffectState& e = state.effects;
  const int system = above ? e.above : e.below;
  // Any size but 0 and 2 counts as medium, so 7 or -1 becomes 1 and the three-entry tables stay in
  // range.
  const Call c{game, state, state.systems[static_cast<size_t>(system)], size == 0 ? 0 : (size == 2 ? 2 : 1),
               x, y, EffectFactor(game), color};
  const CRoom& room = CurrentRoom(game).data;
  switch (kind) {
    case kEffectExplosion: Explosion(c); break;
    case kEffectRing: Ring(c); break;
    case kEffectEllipse: Ellipse(c); break;
    case kEffectFirework: Firework(c); break;
    case kEffectSmoke:
    case kEffectSmokeUp: Smoke(c, kind); break;
    case kEffectStar: Twinkle(c, kind, kStar); break;
    case kEffectSpark: Twinkle(c, kind, kSpark); break;
    case kEffectFlare: Twinkle(c, kind, kFlare); break;
    case kEffectCloud: Cloud(c); break;
    case kEffectRain: Rain(c, room); break;
    case kEffectSnow: Snow(c, room); break;
  }
}

// Removes the particles but keeps both systems and their types for the next effect. The mark is
// tested so that a game's own system under a remembered index is left alone.
void ClearEffects(GameContext& game) {
  ParticleState& state = ParticlesOf(game);
  for (int index : {state.effects.below, state.effects.above}) {
    ParticleSystem* s = FindSystem(state, index);
    if (s != nullptr && s->made_by_effects) s->particles.Clear();
  }
}

}  // namespace ludora
