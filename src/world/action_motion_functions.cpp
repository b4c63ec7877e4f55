// The motion actions: speeds, directions, gravity and friction, jumps,
// the grid, wrapping, contact and bouncing, and paths. Relative actions
// add to the current value, positions to self's.
#include <algorithm>
#include <string_view>

#include "library/random.h"
#include "script/code.h"
#include "script/instance.h"
#include "shell/context.h"
#include "world/action_arguments.h"
#include "world/contact_moves.h"
#include "world/families.h"
#include "world/instance_state.h"
#include "world/motion_planning.h"
#include "world/movement.h"
#include "world/path_following.h"
#include "world/world.h"

namespace ludora {
namespace {

using action_detail::SetRelativeField;
using action_detail::RelativeX;
using action_detail::RelativeY;

// Kept so that games made with it still load.
void Nothing(BuiltinCall&, RValue&) {}

// The keypad's nine places, from the bottom left: the direction of each,
// the centre standing still.
constexpr int kKeypadPlaces = 9;
constexpr int kKeypadCentre = 4;
constexpr double kKeypadDirections[kKeypadPlaces] = {225, 270, 315, 180, 0, 0, 135, 90, 45};

// One of the marked places at random: the speed is set first, then random
// places are drawn until one is marked.
void Move(BuiltinCall& c, RValue&) {
  if (c.self == nullptr) return;
  const std::string_view places = ArgText(c, 0);
  if (places.size() != kKeypadPlaces) return ReportRunError(c, msg::kMoveDirections);
  if (places.find('1') == std::string_view::npos) return;
  CInstance& self = *c.self;
  SetSpeed(self, Relative(c, self.speed, ArgReal(c, 1)));
  uint32_t place = 0;
  do {
    place = RandomBelow(c.game, kKeypadPlaces);
  } while (places[place] != '1');
  if (place == kKeypadCentre) SetSpeed(self, 0);
  SetDirection(self, kKeypadDirections[place]);
}

void SetMotion(BuiltinCall& c, RValue&) {
  if (c.self == nullptr) return;
  if (WorldOf(c.game).argument_relative) return MotionAdd(*c.self, ArgReal(c, 0), ArgReal(c, 1));
  SetDirection(*c.self, ArgReal(c, 0));
  SetSpeed(*c.self, ArgReal(c, 1));
}

template <void (*Set)(CInstance&, double), double CInstance::*Field>
void SetLinked(BuiltinCall& c, RValue&) {
  if (c.self != nullptr) Set(*c.self, Relative(c, c.self->*Field, ArgReal(c, 0)));
}

void SetGravity(BuiltinCall& c, RValue&) {
  if (c.self == nullptr) return;
  c.self->gravity_direction = Relative(c, c.self->gravity_direction, ArgReal(c, 0));
  c.self->gravity = Relative(c, c.self->gravity, ArgReal(c, 1));
}

void MovePoint(BuiltinCall& c, RValue&) {
  if (c.self != nullptr) MoveTowardsPoint(*c.self, RelativeX(c, 0), RelativeY(c, 1), ArgReal(c, 2));
}

void MoveTo(BuiltinCall& c, RValue&) {
  if (c.self == nullptr) return;
  const double x = RelativeX(c, 0), y = RelativeY(c, 1);
  c.self->x = x;
  c.self->y = y;
}

void MoveStart(BuiltinCall& c, RValue&) {
  if (c.self == nullptr) return;
  c.self->x = c.self->xstart;
  c.self->y = c.self->ystart;
}

void MoveRandom(BuiltinCall& c, RValue&) {
  if (c.self != nullptr) JumpToRandomPlace(c.game, *c.self, ArgReal(c, 0), ArgReal(c, 1));
}

void Snap(BuiltinCall& c, RValue&) {
  if (c.self != nullptr) SnapToGrid(*c.self, ArgReal(c, 0), ArgReal(c, 1));
}

// 0 horizontally, 1 vertically, 2 both.
void Wrap(BuiltinCall& c, RValue&) {
  if (c.self == nullptr) return;
  const int64_t way = ArgInteger(c, 0);
  WrapInRoom(c.game, *c.self, way == 0 || way == 2, way == 1 || way == 2, 0);
}

void ReverseX(BuiltinCall& c, RValue&) {
  if (c.self != nullptr) SetHspeed(*c.self, -c.self->hspeed);
}
void ReverseY(BuiltinCall& c, RValue&) {
  if (c.self != nullptr) SetVspeed(*c.self, -c.self->vspeed);
}

// The last argument of contact and bouncing: 0 solid instances only, else all.
bool SolidOnly(const BuiltinCall& c, int i) { return ArgInteger(c, i) == 0; }

void MoveContact(BuiltinCall& c, RValue&) {
  if (c.self != nullptr) MoveToContact(WorldOf(c.game), *c.self, ArgReal(c, 0), ArgReal(c, 1), SolidOnly(c, 2));
}

void Bounce(BuiltinCall& c, RValue&) {
  if (c.self != nullptr) BounceOff(WorldOf(c.game), *c.self, ArgBool(c, 0), SolidOnly(c, 1));
}

void Path(BuiltinCall& c, RValue&) {
  if (c.self != nullptr) StartPath(c.game, *c.self, ArgInt(c, 0), ArgReal(c, 1), 1, 0, ArgInt(c, 2), ArgBool(c, 3));
}

void PathEnd(BuiltinCall& c, RValue&) {
  if (c.self != nullptr) c.self->path_index = -1;
}

// Like the variable, the position stays within 0..1.
void PathPosition(BuiltinCall& c, RValue&) {
  if (c.self != nullptr) c.self->path_position = std::clamp(Relative(c, c.self->path_position, ArgReal(c, 0)), 0.0, 1.0);
}

// One step towards the place (relative to self's), around solid instances
// only (0) or all.
template <bool (*StepTowards)(World&, CInstance&, double, double, double, const Obstacles&)>
void PlannedStep(BuiltinCall& c, RValue&) {
  if (c.self == nullptr) return;
  const Obstacles obstacles{kAll, SolidOnly(c, 3)};
  StepTowards(WorldOf(c.game), *c.self, RelativeX(c, 0), RelativeY(c, 1), ArgReal(c, 2), obstacles);
}

constexpr BuiltinFunction kFunctions[] = {
    {"action_path_old", 3, Nothing},
    {"action_move", 2, Move},
    {"action_set_motion", 2, SetMotion},
    {"action_set_hspeed", 1, SetLinked<SetHspeed, &CInstance::hspeed>},
    {"action_set_vspeed", 1, SetLinked<SetVspeed, &CInstance::vspeed>},
    {"action_set_gravity", 2, SetGravity},
    {"action_set_friction", 1, SetRelativeField<&CInstance::friction>},
    {"action_move_point", 3, MovePoint},
    {"action_move_to", 2, MoveTo},
    {"action_move_start", 0, MoveStart},
    {"action_move_random", 2, MoveRandom},
    {"action_snap", 2, Snap},
    {"action_wrap", 1, Wrap},
    {"action_reverse_xdir", 0, ReverseX},
    {"action_reverse_ydir", 0, ReverseY},
    {"action_move_contact", 3, MoveContact},
    {"action_bounce", 2, Bounce},
    {"action_path", 4, Path},
    {"action_path_end", 0, PathEnd},
    {"action_path_position", 1, PathPosition},
    {"action_path_speed", 1, SetRelativeField<&CInstance::path_speed>},
    {"action_linear_step", 4, PlannedStep<LinearStep>},
    {"action_potential_step", 4, PlannedStep<PotentialStep>},
};

}  // namespace

BuiltinFamily ActionMotionFunctions() { return kFunctions; }

}  // namespace ludora
