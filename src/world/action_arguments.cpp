/*
 * Turns an action's raw arguments into usable values: numbers and positions are offset when the
 * world's argument_relative flag is set, and object numbers are checked. The flag is read on each
 * call, so it must be set beforehand.
 */
#include "world/action_arguments.h"

#include <string>

#include "script/instance.h"
#include "world/world.h"

namespace ludora {

double Relative(const BuiltinCall& c, double current, double value) {
  return WorldOf(c.game).argument_relative ? current + value : value;
}

namespace action_detail {

// Without a self the offset starts from 0, so relative and absolute positions coincide.
double RelativeX(const BuiltinCall& c, int i) { return Relative(c, c.self != nullptr ? c.self->x : 0, ArgReal(c, i)); }
double RelativeY(const BuiltinCall& c, int i) { return Relative(c, c.self != nullptr ? c.self->y : 0, ArgReal(c, i)); }

bool Compare(double value, double against, int operation) {
  if (operation == 1) return value < against;
  if (operation == 2) return value > against;
  return value == against;
}

}  // namespace action_detail

namespace world_detail {

int ArgObject(BuiltinCall& c, int i, msg::Id message) {
  const int object = ArgInt(c, i);
  if (WorldOf(c.game).ObjectExists(object)) return object;
  ReportRunError(c, message, std::to_string(object));
  return -1;
}

}  // namespace world_detail
}  // namespace ludora
