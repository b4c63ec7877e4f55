// Stacks of the game's data structures.
#include "library/ds_functions.h"
#include "library/families.h"

namespace ludora {

using namespace library_detail;

namespace {

// A null from StructureArg skips the push, and the result is never written here.
void Push(BuiltinCall& c, RValue&) {
  if (DsStack* s = StructureArg<DsStack>(c)) s->Push(Arg(c, 1));
}

void Pop(BuiltinCall& c, RValue& r) {
  if (DsStack* s = StructureArg<DsStack>(c)) r = s->Pop();
}

// Unlike Pop, this leaves the stack as it was: Top copies the last element, hence the const
// pointer.
void Top(BuiltinCall& c, RValue& r) {
  if (const DsStack* s = StructureArg<DsStack>(c)) r = s->Top();
}

constexpr BuiltinFunction kFunctions[] = {
    {"ds_stack_create", 0, CreateStructure<DsStack>},
    {"ds_stack_destroy", 1, DestroyStructure<DsStack>},
    {"ds_stack_clear", 1, ClearStructure<DsStack>},
    {"ds_stack_copy", 2, CopyStructure<DsStack>},
    {"ds_stack_size", 1, StructureSize<DsStack>},
    {"ds_stack_empty", 1, StructureEmpty<DsStack>},
    {"ds_stack_push", 2, Push},
    {"ds_stack_pop", 1, Pop},
    {"ds_stack_top", 1, Top},
    {"ds_stack_write", 1, WriteStructure<DsStack>},
    {"ds_stack_read", 2, ReadStructure<DsStack>},
};

}  // namespace

// kFunctions has static storage duration, so a family that merely refers to the array stays valid
// after the return.
BuiltinFamily DsStackFunctions() { return kFunctions; }

}  // namespace ludora
