// What the actions share: the relative flag of the action being run (the
// global argument_relative), the comparisons and truths of the question
// actions, and the object arguments they share with the instance functions.
#pragma once

#include "script/builtin.h"
#include "script/instance.h"

namespace ludora {

// The value an action sets: `value`, or `current` + `value` when the action
// is relative.
double Relative(const BuiltinCall& c, double current, double value);

namespace action_detail {

// Argument i as a position: relative to self's x (or y) when the action is
// relative.
double RelativeX(const BuiltinCall& c, int i);
double RelativeY(const BuiltinCall& c, int i);

// Sets a plain field of self from argument 0 (relative: adds to it).
template <double CInstance::*Field>
void SetRelativeField(BuiltinCall& c, RValue&) {
  if (c.self != nullptr) c.self->*Field = Relative(c, c.self->*Field, ArgReal(c, 0));
}

// The answer of a question action.
inline double Truth(bool b) { return b ? 1.0 : 0.0; }

// The comparisons the questions offer: 1 smaller, 2 larger, anything else
// exactly equal.
bool Compare(double value, double against, int operation);

}  // namespace action_detail

namespace world_detail {

// The valid object of argument i, or -1 after reporting `message` followed
// by the number.
int ArgObject(BuiltinCall& c, int i, msg::Id message);

}  // namespace world_detail
}  // namespace ludora
