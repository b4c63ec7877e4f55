// The world transform and its stack. The set forms replace the world
// matrix; the add forms apply their transformation after those in force.
// Rotations turn by the negated angle, so that positive angles turn as 2D
// drawing turns on the screen.
#include "base/geometry.h"
#include "graphics/d3d_state.h"
#include "graphics/families.h"
#include "shell/context.h"

namespace ludora {
namespace {

using MatrixOf = Matrix4 (*)(const BuiltinCall&);

Matrix4 Identity(const BuiltinCall&) { return MatrixIdentity(); }
Matrix4 Translation(const BuiltinCall& c) { return MatrixTranslation(ArgReal(c, 0), ArgReal(c, 1), ArgReal(c, 2)); }
Matrix4 Scaling(const BuiltinCall& c) { return MatrixScaling(ArgReal(c, 0), ArgReal(c, 1), ArgReal(c, 2)); }
Matrix4 RotationX(const BuiltinCall& c) { return MatrixRotationX(Radians(-ArgReal(c, 0))); }
Matrix4 RotationY(const BuiltinCall& c) { return MatrixRotationY(Radians(-ArgReal(c, 0))); }
Matrix4 RotationZ(const BuiltinCall& c) { return MatrixRotationZ(Radians(-ArgReal(c, 0))); }
// The axis takes the first three arguments, which puts the angle at index 3.
Matrix4 RotationAxis(const BuiltinCall& c) {
  return MatrixRotationAxis({ArgReal(c, 0), ArgReal(c, 1), ArgReal(c, 2)}, Radians(-ArgReal(c, 3)));
}

// The matrix maker is a template argument, so each table entry gets a plain function of its own
// without a wrapper written by hand.
template <MatrixOf M>
void Set(BuiltinCall& c, RValue&) {
  SetWorld(c.game, M(c));
}

// The order of the factors matters: the world so far comes first and the new matrix second. After
// scaling by 2, adding a translation of 10 along x takes a point at x = 1 to 12; the other order
// would give 22.
template <MatrixOf M>
void Add(BuiltinCall& c, RValue&) {
  SetWorld(c.game, MatrixMultiply(D3dOf(c.game).world, M(c)));
}

// Empties the stack alone; the world transform in force stays.
void StackClear(BuiltinCall& c, RValue&) { D3dOf(c.game).stack.clear(); }
void StackEmpty(BuiltinCall& c, RValue& r) { r = D3dOf(c.game).stack.empty() ? 1.0 : 0.0; }

// Saves a copy of the world and leaves the world itself as it is. With 1001 matrices on the stack
// nothing is pushed and the answer is 0, so a game that ignores it will later pop an older matrix
// than it expects.
void StackPush(BuiltinCall& c, RValue& r) {
  D3dState& d = D3dOf(c.game);
  r = 0.0;
  if (d.stack.size() >= kMaxTransformStack) return;
  d.stack.push_back(d.world);
  r = 1.0;
}

// Pop, top and discard: false on an empty stack, leaving the world alone.
template <bool kTake, bool kApply>
void StackUse(BuiltinCall& c, RValue& r) {
  D3dState& d = D3dOf(c.game);
  r = 0.0;
  if (d.stack.empty()) return;
  // Has to be a copy: a reference to the last element would dangle after pop_back, and the matrix
  // is still needed for SetWorld.
  const Matrix4 top = d.stack.back();
  if (kTake) d.stack.pop_back();
  // Goes through SetWorld instead of assigning the matrix, so that the device receives the
  // restored transform too.
  if (kApply) SetWorld(c.game, top);
  r = 1.0;
}

// The two flags of StackUse are take and apply: pop does both, top applies the matrix but keeps it
// on the stack, and discard removes it without touching the world.
constexpr BuiltinFunction kFunctions[] = {
    {"d3d_transform_set_identity", 0, Set<Identity>},
    {"d3d_transform_set_translation", 3, Set<Translation>},
    {"d3d_transform_set_scaling", 3, Set<Scaling>},
    {"d3d_transform_set_rotation_x", 1, Set<RotationX>},
    {"d3d_transform_set_rotation_y", 1, Set<RotationY>},
    {"d3d_transform_set_rotation_z", 1, Set<RotationZ>},
    {"d3d_transform_set_rotation_axis", 4, Set<RotationAxis>},
    {"d3d_transform_add_translation", 3, Add<Translation>},
    {"d3d_transform_add_scaling", 3, Add<Scaling>},
    {"d3d_transform_add_rotation_x", 1, Add<RotationX>},
    {"d3d_transform_add_rotation_y", 1, Add<RotationY>},
    {"d3d_transform_add_rotation_z", 1, Add<RotationZ>},
    {"d3d_transform_add_rotation_axis", 4, Add<RotationAxis>},
    {"d3d_transform_stack_clear", 0, StackClear},
    {"d3d_transform_stack_empty", 0, StackEmpty},
    {"d3d_transform_stack_push", 0, StackPush},
    {"d3d_transform_stack_pop", 0, StackUse<true, true>},
    {"d3d_transform_stack_top", 0, StackUse<false, true>},
    {"d3d_transform_stack_discard", 0, StackUse<true, false>},
};

}  // namespace

BuiltinFamily D3dTransformFunctions() { return kFunctions; }

}  // namespace ludora
