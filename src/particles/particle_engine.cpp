/*
 * Makes particles and carries a system through its updates. An update is a chain of passes over
 * the same arrays: ageing first drops the dead and those whose type is gone, the later passes rely
 * on that and look types up without a null check, and the streams come last. A particle's course
 * is either a direction in degrees or, after acceleration, a unit vector with NaN stored as the
 * direction, so code that reads a direction must allow for both. Passes mark particles dead and
 * compact once at their end, which keeps indexes steady while they loop.
 */
#include "particles/particle_engine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/geometry.h"
#include "graphics/colors.h"
#include "library/random.h"
#include "shell/context.h"

namespace ludora {

using particles_detail::ColorOf;
using particles_detail::Triangle;

namespace {

// (cos d, -sin d): the unit vector of direction d in degrees, y downwards.
void Unit(double direction, double& ux, double& uy) {
  ux = CosDegrees(direction);
  uy = -SinDegrees(direction);
}

// Speed and direction of a vector, the direction in [0, 360).
void Polar(double vx, double vy, double& speed, double& direction) {
  // With y downwards atan2 turns clockwise while directions turn anticlockwise, so the angle is
  // reversed: (1, 1) gives 45 and becomes 315. A vertical vector is decided by its sign alone, and
  // the zero vector gets direction 0.
  if (vx != 0) {
    const double a = Degrees(std::atan2(vy, vx));
    direction = a > 0 ? 360 - a : -a;
  } else {
    direction = vy > 0 ? 270 : (vy == 0 ? 0 : 90);
  }
  // For a tiny positive angle 360 - a can round to 360 itself; this takes it back to 0 and keeps
  // the range half open.
  direction -= 360 * std::floor(direction / 360);
  speed = std::sqrt(vx * vx + vy * vy);
}

// A direction that is not stored: the unit vector holds the course.
bool Unsettled(const ParticleArrays& a, size_t i) { return std::isnan(a.direction[i]); }

// Stores the direction the unit vector holds.
void Settle(ParticleArrays& a, size_t i) {
  a.direction[i] = ParticleDirection(a, i);
  // Marks the cached unit vector as belonging to this direction, so the next move does not compute
  // it again.
  a.unit_dir[i] = a.direction[i];
}

// Rejection sampling of a bell curve cut off at -3 and 3: a candidate g is kept with probability
// exp(-g * g / 2), which is 1 at the middle and about 0.011 at the ends. The number of draws
// therefore varies from call to call, though a given seed repeats it.
double Gaussian(GameContext& game) {
  for (;;) {
    const double g = (RandomReal(game) - 0.5) * 6;
    if (std::exp(-g * g * 0.5) > RandomReal(game)) return g;
  }
}

// How many particles `number` asks for: a negative number is one with
// probability 1/|number|.
int Count(GameContext& game, int number) {
  if (number >= 0) return number;
  // Widened before the sign is turned, because the lowest int has no positive counterpart. For -4
  // the draw is one of 0 to 3, and only 0 makes a particle.
  const int64_t n = -static_cast<int64_t>(number);
  const auto range = static_cast<uint32_t>(std::min<int64_t>(n, std::numeric_limits<uint32_t>::max()));
  return RandomBelow(game, range) == 0 ? 1 : 0;
}

// How many of `n` wanted particles still fit in the system.
int Room(GameContext& game, const ParticleSystem& s, int n) {
  const size_t limit = ParticlesOf(game).particles_per_system;
  // Taking the smaller value first keeps the unsigned subtraction from wrapping when the system is
  // already at or over its limit. With a limit of 1000000 and 999990 particles, a request for 50
  // gets 10.
  const size_t left = limit - std::min(limit, s.particles.Size());
  return static_cast<int>(std::min<size_t>(static_cast<size_t>(std::max(n, 0)), left));
}

// Channels combined as make_color_rgb does, unclamped, then taken as a colour.
uint32_t Rgb(double r, double g, double b) { return ColorOf(r + 256 * g + 65536 * b); }

double Linear(GameContext& game, double min, double max) {
  return RandomIn(game, kDistributionLinear, min, max);
}

// The colour of a particle at age 0.
uint32_t StartColor(GameContext& game, const ParticleType& t) {
  const double* c = t.colors;
  // The RGB and HSV kinds read `colors` as a min and max pair per channel, while the mix kind
  // picks one random point between two colours. The remaining kinds start at their first colour
  // and draw nothing.
  switch (t.color_kind) {
    case kColorRgb: {
      const double r = std::nearbyint(Linear(game, c[0], c[1]));
      const double g = std::nearbyint(Linear(game, c[2], c[3]));
      const double b = std::nearbyint(Linear(game, c[4], c[5]));
      return Rgb(r, g, b);
    }
    case kColorHsv: {
      const double h = std::nearbyint(Linear(game, c[0], c[1]));
      const double s = std::nearbyint(Linear(game, c[2], c[3]));
      const double v = std::nearbyint(Linear(game, c[4], c[5]));
      return ColorFromHsv(h, s, v);
    }
    case kColorMix: return MergeColor(ColorOf(c[0]), ColorOf(c[1]), RandomReal(game));
    default: return ColorOf(c[0]);
  }
}

// The colour of an older particle: the two- and three-colour kinds move
// along their colours over the life, the others keep theirs.
uint32_t ColorAtAge(const ParticleType& t, int age, int life, uint32_t current) {
  const double* c = t.colors;
  if (t.color_kind == kColorTwo) return MergeColor(ColorOf(c[0]), ColorOf(c[1]), std::min(1.0, double(age) / life));
  if (t.color_kind != kColorThree) return current;
  // k runs from 0 to 2 over the life, with the middle colour at 1. At age 30 of 40 it is 1.5,
  // halfway between the second and third colours.
  const double k = std::min(2.0, 2.0 * age / life);
  return k >= 1 ? MergeColor(ColorOf(c[1]), ColorOf(c[2]), k - 1) : MergeColor(ColorOf(c[0]), ColorOf(c[1]), k);
}

// Alpha follows the same two-part course through its three values. With alphas 1, 0.5 and 0, age
// 30 of 40 gives h = 1.5 and an alpha of 0.25. A life below 1 would spoil the division, so it
// takes the middle value.
double AlphaAtAge(const ParticleType& t, int age, int life) {
  const double h = life < 1 ? 1.0 : 2.0 * age / life;
  return h >= 1 ? (2 - h) * t.alpha[1] + (h - 1) * t.alpha[2] : (1 - h) * t.alpha[0] + h * t.alpha[1];
}

// The type of consecutive particles, looked up once per run of one type.
class TypeCache {
 public:
  explicit TypeCache(ParticleState& state) : state_(state) {}
  const ParticleType* At(int index) {
    if (index != index_) {
      index_ = index;
      type_ = FindType(state_, index);
    }
    return type_;
  }

 private:
  ParticleState& state_;
  // Starts at the dead index paired with a null type, so asking for a dead particle first gives
  // null without a lookup. The cached pointer holds only while the type table is not resized,
  // which none of the passes do.
  int index_ = kDeadParticle;
  const ParticleType* type_ = nullptr;
};

// Entries may sit in a list with `exists` false, so a list that is not empty does not yet mean
// there is work for its pass.
template <class Element>
bool AnyExists(const std::vector<Element>& elements) {
  return std::any_of(elements.begin(), elements.end(), [](const Element& e) { return e.exists; });
}

// Age goes up before it is compared: a particle of life 3 survives two updates and dies in the
// third. In that last update it makes its death particles but no step particles. One whose type is
// gone dies without making anything.
void Age(GameContext& game, ParticleState& state, ParticleSystem& s) {
  ParticleArrays& a = s.particles;
  TypeCache types(state);
  bool any_dead = false;
  const size_t count = a.Size();  // particles made here are not aged again
  for (size_t i = 0; i < count; ++i) {
    const ParticleType* t = types.At(a.type[i]);
    if (t == nullptr) {
      a.type[i] = kDeadParticle;
      any_dead = true;
      continue;
    }
    if (++a.age[i] >= a.life[i]) {
      a.type[i] = kDeadParticle;
      any_dead = true;
      if (t->death_number != 0) CreateParticles(game, s, a.x[i], a.y[i], t->death_type, t->death_number);
    } else if (t->step_number != 0) {
      CreateParticles(game, s, a.x[i], a.y[i], t->step_type, t->step_number);
    }
  }
  // Compaction waits for the loop to end because it shifts indexes. Until then the dead still
  // count towards the system's limit, which can leave less room for the particles made above.
  if (any_dead) a.RemoveDead();
}

// Gravity and attractors: the velocity as a vector, changed and turned back
// into speed and direction; non-additive attractors push for this step only.
// The unit vector of the new direction is the velocity's own, which saves
// the particle two trigonometric calls a step.
struct Acceleration {
  const ParticleSystem& s;
  double gravity_x = 0, gravity_y = 0;  // of the type being moved
  void Apply(ParticleArrays& a, size_t i, double& speed, double& direction, double& push_x, double& push_y) const {
    // A NaN `unit_dir` differs from every direction and so forces the computation. A NaN
    // `direction` means the unit vector is itself the course and must not be overwritten.
    if (!std::isnan(direction) && a.unit_dir[i] != direction) {
      Unit(direction, a.unit_x[i], a.unit_y[i]);
      a.unit_dir[i] = direction;
    }
    double vx = a.unit_x[i] * speed + gravity_x, vy = a.unit_y[i] * speed + gravity_y;
    const double x = a.x[i], y = a.y[i];
    for (const ParticleAttractor& at : s.attractors) {
      if (!at.exists || at.force == 0 || at.distance == 0) continue;
      const double dx = at.x - x, dy = at.y - y;
      const double d = std::sqrt(dx * dx + dy * dy);
      // Requiring d > 0 avoids a division by zero for a particle exactly on the attractor, and the
      // negated form also skips a NaN distance.
      if (!(d > 0 && d <= at.distance)) continue;
      double fx = at.force * dx / d, fy = at.force * dy / d;
      if (at.kind == 1 || at.kind == 2) {
        // The pull weakens towards the rim: at distance 50 of 100, kind 1 keeps half the force and
        // kind 2 a quarter. Other kinds pull with full force throughout the range.
        double k = (at.distance - d) / at.distance;
        if (at.kind == 2) k *= k;
        fx *= k;
        fy *= k;
      }
      // An additive pull joins the velocity and so stays in the stored speed and course. The other
      // sort only shifts the position in this step and builds up nothing.
      if (at.additive) {
        vx += fx;
        vy += fy;
      } else {
        push_x += fx;
        push_y += fy;
      }
    }
    speed = std::sqrt(vx * vx + vy * vy);
    if (speed > 0) {
      direction = std::numeric_limits<double>::quiet_NaN();  // the unit vector holds it
      a.unit_dir[i] = direction;
      a.unit_x[i] = vx / speed;
      a.unit_y[i] = vy / speed;
    } else {
      // At a standstill there is no unit vector to divide out, so Polar gives a real direction, 0,
      // in place of NaN.
      Polar(vx, vy, speed, direction);
    }
  }
};

void Move(ParticleState& state, ParticleSystem& s) {
  ParticleArrays& a = s.particles;
  TypeCache types(state);
  const bool attract = AnyExists(s.attractors);
  Acceleration accelerate{s};
  const ParticleType* accelerated = nullptr;
  for (size_t i = 0; i < a.Size(); ++i) {
    const ParticleType& t = *types.At(a.type[i]);  // ageing removed the particles of no type
    a.xprevious[i] = a.x[i];
    a.yprevious[i] = a.y[i];
    // A negative increment slows a particle to a stop but never makes it run backwards.
    double speed = std::max(0.0, a.speed[i] + t.speed_incr);
    // NaN plus `dir_incr` would stay NaN and lose the turn, so the course is turned back into
    // degrees first.
    if (Unsettled(a, i) && (t.dir_incr != 0 || t.dir_wiggle != 0)) Settle(a, i);
    double direction = a.direction[i] + t.dir_incr;
    a.angle[i] += t.angle_incr;
    double push_x = 0, push_y = 0;
    if (t.gravity != 0 || attract) [[unlikely]] {
      // The gravity vector is worked out once per run of one type. Starting from zero matters when
      // only attractors brought us here: a type without gravity must not inherit the pull of the
      // type before it.
      if (accelerated != &t) {
        accelerated = &t;
        double ux = 0, uy = 0;
        if (t.gravity != 0) Unit(t.gravity_dir, ux, uy);
        accelerate.gravity_x = ux * t.gravity, accelerate.gravity_y = uy * t.gravity;
      }
      accelerate.Apply(a, i, speed, direction, push_x, push_y);
    }
    a.speed[i] = speed;
    a.direction[i] = direction;
    // Wiggles change where the particle goes, never its stored motion.
    if (t.speed_wiggle != 0) speed += Triangle((a.age[i] + 4 * a.phase[i]) % 20, 5) * t.speed_wiggle;
    double ux, uy;
    if (t.dir_wiggle != 0) {
      Unit(direction + Triangle((a.age[i] + 3 * a.phase[i]) % 24, 6) * t.dir_wiggle, ux, uy);
    } else {
      // Most steps reuse the cached vector. It is recomputed when the direction was changed by the
      // type, a deflector, a changer or other code.
      if (a.unit_dir[i] != direction && !std::isnan(direction)) [[unlikely]] {
        Unit(direction, a.unit_x[i], a.unit_y[i]);
        a.unit_dir[i] = direction;
      }
      ux = a.unit_x[i];
      uy = a.unit_y[i];
    }
    a.x[i] += ux * speed + push_x;
    a.y[i] += uy * speed + push_y;
  }
}

// The whole box deflects, whatever the region's shape. Deflectors act in turn on the position and
// course left by the one before, so a particle can bounce, and lose speed to friction, more than
// once in an update.
void Deflect(ParticleSystem& s) {
  ParticleArrays& a = s.particles;
  for (const ParticleDeflector& d : s.deflectors) {
    if (!d.exists || !d.region.NonEmpty()) continue;
    const ParticleRegion& r = d.region;
    for (size_t i = 0; i < a.Size(); ++i) {
      if (!(a.x[i] >= r.xmin && a.x[i] <= r.xmax && a.y[i] >= r.ymin && a.y[i] <= r.ymax)) continue;
      if (Unsettled(a, i)) Settle(a, i);
      // Kind 1 mirrors left and right: direction 30 becomes 150, and 200 becomes -20, then 340.
      // The step is mirrored too: from 90 to 105 ends at 75. Other kinds do the same up and down,
      // 30 becoming 330.
      if (d.kind == 1) {
        a.direction[i] = 180 - a.direction[i];
        if (a.direction[i] < 0) a.direction[i] += 360;
        a.x[i] = a.xprevious[i] - (a.x[i] - a.xprevious[i]);
      } else {
        a.direction[i] = 360 - a.direction[i];
        a.y[i] = a.yprevious[i] - (a.y[i] - a.yprevious[i]);
      }
      a.speed[i] = std::max(0.0, a.speed[i] - d.friction);
    }
  }
}

void Change(GameContext& game, ParticleState& state, ParticleSystem& s) {
  ParticleArrays& a = s.particles;
  for (const ParticleChanger& c : s.changers) {
    // A target type that does not exist would make no particle to take
    // the fields from: such a changer changes nothing.
    const ParticleType* to = FindType(state, c.type_to);
    if (!c.exists || !c.region.NonEmpty() || to == nullptr) continue;
    for (size_t i = 0; i < a.Size(); ++i) {
      // The type is read afresh for each changer, so a particle turned from type 1 into 2 can be
      // turned into 3 by a later changer in the same update.
      if (a.type[i] != c.type_from || !c.region.Contains(a.x[i], a.y[i])) continue;
      // A full particle is drawn even when only part of it is used, so the draws do not depend on
      // the changer's kind.
      const Particle fresh = NewParticle(game, *to, c.type_to, a.x[i], a.y[i]);
      a.type[i] = fresh.type;
      // Kinds 1 and 2 leave age and life alone, so the particle lives out its old span under the
      // new type. Any other kind replaces the whole record and starts again at age 0.
      if (c.kind == 1) {
        a.color[i] = fresh.color;
        a.alpha[i] = fresh.alpha;
        a.size[i] = fresh.size;
        a.subimage[i] = fresh.subimage;
        a.angle[i] = fresh.angle;
      } else if (c.kind == 2) {
        a.speed[i] = fresh.speed;
        a.direction[i] = fresh.direction;
      } else {
        a.Set(i, fresh);
      }
    }
  }
}

void Destroy(ParticleSystem& s) {
  ParticleArrays& a = s.particles;
  bool any = false;
  for (const ParticleDestroyer& d : s.destroyers) {
    if (!d.exists || !d.region.NonEmpty()) continue;
    for (size_t i = 0; i < a.Size(); ++i) {
      if (a.type[i] == kDeadParticle || !d.region.Contains(a.x[i], a.y[i])) continue;
      a.type[i] = kDeadParticle;
      any = true;
    }
  }
  // Must happen before the appearance pass, which would look up the type of a dead particle and
  // dereference null.
  if (any) a.RemoveDead();
}

void Appear(GameContext& game, ParticleState& state, ParticleSystem& s) {
  ParticleArrays& a = s.particles;
  TypeCache types(state);
  for (size_t i = 0; i < a.Size(); ++i) {
    const ParticleType& t = *types.At(a.type[i]);
    a.size[i] = std::max(0.0, a.size[i] + t.size_incr);
    const int age = a.age[i], life = a.life[i];
    // Age 0 here means a step or death particle made in this update, or one fully replaced by a
    // changer. Sending a life below 1 this way keeps ColorAtAge from dividing by zero.
    if (age == 0 || life < 1) [[unlikely]] {
      a.color[i] = StartColor(game, t);
    } else if (t.color_kind == kColorTwo || t.color_kind == kColorThree) {
      a.color[i] = ColorAtAge(t, age, life, a.color[i]);
    }
    a.alpha[i] = AlphaAtAge(t, age, life);
  }
}

// Running after the other passes leaves streamed particles at their starting point with age 0
// until the next update. A negative stream number makes one particle in some updates only.
void Streams(GameContext& game, ParticleSystem& s) {
  for (size_t e = 0; e < s.emitters.size(); ++e) {
    const ParticleEmitter emitter = s.emitters[e];
    if (emitter.exists && emitter.stream_number != 0)
      Burst(game, s, emitter, emitter.stream_type, emitter.stream_number);
  }
}

}  // namespace

double ParticleDirection(const ParticleArrays& a, size_t i) {
  if (!std::isnan(a.direction[i])) return a.direction[i];
  double speed = 0, direction = 0;
  Polar(a.unit_x[i], a.unit_y[i], speed, direction);
  return direction;
}

uint32_t particles_detail::ColorOf(double value) {
  const double v = std::nearbyint(value);
  // Converting a real outside the int64 range is undefined, so such values, and NaN, become black.
  // Going through a signed integer lets negatives wrap: -1 gives 0xFFFFFF.
  if (!(v > -9.2e18 && v < 9.2e18)) return 0;
  return static_cast<uint32_t>(static_cast<int64_t>(v)) & 0xFFFFFFu;
}

double RandomIn(GameContext& game, int distribution, double min, double max) {
  if (!(max > min)) return min;
  if (distribution == kDistributionGaussian) return min + (max - min) * (Gaussian(game) + 3) / 6;
  if (distribution == kDistributionInverseGaussian) {
    double g = Gaussian(game);
    // Moving the negative half up by 6 swaps the bell's middle to both ends of the range. From 0
    // to 60, g = 1 gives 10 and g = -1 gives 50.
    if (g < 0) g += 6;
    return min + (max - min) * g / 6;
  }
  return min + RandomReal(game) * (max - min);
}

Particle NewParticle(GameContext& game, const ParticleType& t, int type_index, double x, double y) {
  Particle p;
  p.type = type_index;
  p.x = p.xprevious = x;
  p.y = p.yprevious = y;
  p.speed = Linear(game, t.speed_min, t.speed_max);
  p.direction = Linear(game, t.dir_min, t.dir_max);
  p.angle = Linear(game, t.angle_min, t.angle_max);
  p.life = static_cast<int32_t>(std::nearbyint(Linear(game, t.life_min, t.life_max)));
  p.age = 0;
  p.color = StartColor(game, t);
  p.alpha = t.alpha[0];
  p.size = Linear(game, t.size_min, t.size_max);
  p.subimage = t.random_subimage ? static_cast<int32_t>(RandomBelow(game, 10000)) : 0;
  // Shifts the particle along the wiggle curves so that those of one age do not sway together. The
  // multipliers in Move spread it over 5 starting points for speed and 8 for direction.
  p.phase = static_cast<int32_t>(RandomBelow(game, 100000));
  // Matches no direction, so the first move computes the unit vector.
  p.unit_dir = std::numeric_limits<double>::quiet_NaN();
  return p;
}

void CreateParticles(GameContext& game, ParticleSystem& system, double x, double y, int type, int number) {
  const ParticleType* t = FindType(ParticlesOf(game), type);
  if (t == nullptr) return;
  // The chance for a negative number is drawn before the room is checked, so a full system still
  // uses that draw.
  const int n = Room(game, system, Count(game, number));
  for (int k = 0; k < n; ++k) system.particles.Push(NewParticle(game, *t, type, x, y));
}

void CreateParticlesColored(GameContext& game, ParticleSystem& system, double x, double y, int type,
                            uint32_t color, int number) {
  ParticleArrays& a = system.particles;
  const size_t first = a.Size();
  CreateParticles(game, system, x, y, type, number);
  // New particles are appended, so they fill the slots from `first` up to Size(). The arrays
  // themselves may be longer, which rules out end(). Two- and three-colour types recolour them at
  // the next update.
  std::fill(a.color.begin() + static_cast<ptrdiff_t>(first), a.color.begin() + static_cast<ptrdiff_t>(a.Size()),
            color);
}

void Burst(GameContext& game, ParticleSystem& system, const ParticleEmitter& e, int type, int number) {
  const ParticleType* t = FindType(ParticlesOf(game), type);
  if (t == nullptr) return;
  const ParticleRegion& r = e.region;
  constexpr int kLine = 3;
  const int n = Room(game, system, Count(game, number));
  for (int k = 0; k < n; ++k) {
    double u, w;
    // Points are drawn in a unit square and redrawn until they fall inside the shape. For (0.1,
    // 0.1) the ellipse test gives 0.32, above 0.25, and the diamond test 0.8, above 0.5, so both
    // reject it.
    for (;;) {
      u = RandomIn(game, e.distribution, 0, 1);
      w = RandomIn(game, e.distribution, 0, 1);
      // Redrawing one of the two evenly gathers the particles along the
      // edges rather than in the corners.
      if (e.distribution == kDistributionInverseGaussian && r.shape != kLine) {
        if (RandomReal(game) >= 0.5) {
          w = Linear(game, 0, 1);
        } else {
          u = Linear(game, 0, 1);
        }
      }
      if (r.shape == 1 && (u - 0.5) * (u - 0.5) + (w - 0.5) * (w - 0.5) > 0.25) continue;
      if (r.shape == 2 && std::abs(u - 0.5) + std::abs(w - 0.5) > 0.5) continue;
      break;
    }
    const double x = r.xmin + (r.xmax - r.xmin) * u;
    // A line uses u for both axes and so runs from the min corner to the max corner; w is drawn
    // all the same. A region of no size puts every particle on one point.
    const double y = r.ymin + (r.ymax - r.ymin) * (r.shape == kLine ? u : w);
    system.particles.Push(NewParticle(game, *t, type, x, y));
  }
}

void UpdateSystem(GameContext& game, ParticleSystem& s) {
  ParticleState& state = ParticlesOf(game);
  Age(game, state, s);
  Move(state, s);
  if (AnyExists(s.deflectors)) Deflect(s);
  if (AnyExists(s.changers)) Change(game, state, s);
  if (AnyExists(s.destroyers)) Destroy(s);
  Appear(game, state, s);
  Streams(game, s);
}

// The systems share one generator, so their order decides which draws each one gets.
void UpdateAllSystems(GameContext& game) {
  ParticleState& state = ParticlesOf(game);
  for (ParticleSystem& s : state.systems)
    if (s.exists && s.automatic_update) UpdateSystem(game, s);
}

}  // namespace ludora
