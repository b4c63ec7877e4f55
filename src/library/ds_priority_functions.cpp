// Priority queues of the game's data structures.
#include "library/ds_functions.h"
#include "library/families.h"

namespace ludora {

using namespace library_detail;

namespace {

// The value comes before the priority here, while the text form stores the priorities first.
void Add(BuiltinCall& c, RValue&) {
  if (DsPriority* p = StructureArg<DsPriority>(c)) p->Add(Arg(c, 1), Arg(c, 2));
}

// Only the first pair with an equal value is changed, so a value added twice keeps its second
// priority.
void ChangePriority(BuiltinCall& c, RValue&) {
  if (DsPriority* p = StructureArg<DsPriority>(c)) p->ChangePriority(Arg(c, 1), Arg(c, 2), OrderOf(c));
}

// A value that is not queued gives the real 0, which a stored priority of 0 gives too.
void FindPriority(BuiltinCall& c, RValue& r) {
  if (const DsPriority* p = StructureArg<DsPriority>(c)) r = p->FindPriority(Arg(c, 1), OrderOf(c));
}

// Removes the first pair with an equal value, if there is one. The last pair fills the gap, which
// can change which of several equal priorities is found first.
void DeleteValue(BuiltinCall& c, RValue&) {
  if (DsPriority* p = StructureArg<DsPriority>(c)) p->DeleteValue(Arg(c, 1), OrderOf(c));
}

// delete_min, delete_max, find_min and find_max: the member function with the game's order.
template <RValue (DsPriority::*Extreme)(const ValueOrder&)>
void TakeExtreme(BuiltinCall& c, RValue& r) {
  // Removes the pair and returns its value, not its priority; an empty queue gives the real 0.
  if (DsPriority* p = StructureArg<DsPriority>(c)) r = (p->*Extreme)(OrderOf(c));
}

// The const member functions have a different pointer type from the removing ones, so they need a
// template of their own.
template <RValue (DsPriority::*Extreme)(const ValueOrder&) const>
void FindExtreme(BuiltinCall& c, RValue& r) {
  if (const DsPriority* p = StructureArg<DsPriority>(c)) r = (p->*Extreme)(OrderOf(c));
}

// The counts include the queue's id, so delete_min and find_min take 1 argument and add takes 3.
constexpr BuiltinFunction kFunctions[] = {
    {"ds_priority_create", 0, CreateStructure<DsPriority>},
    {"ds_priority_destroy", 1, DestroyStructure<DsPriority>},
    {"ds_priority_clear", 1, ClearStructure<DsPriority>},
    {"ds_priority_copy", 2, CopyStructure<DsPriority>},
    {"ds_priority_size", 1, StructureSize<DsPriority>},
    {"ds_priority_empty", 1, StructureEmpty<DsPriority>},
    {"ds_priority_add", 3, Add},
    {"ds_priority_change_priority", 3, ChangePriority},
    {"ds_priority_find_priority", 2, FindPriority},
    {"ds_priority_delete_value", 2, DeleteValue},
    {"ds_priority_delete_min", 1, TakeExtreme<&DsPriority::DeleteMin>},
    {"ds_priority_delete_max", 1, TakeExtreme<&DsPriority::DeleteMax>},
    {"ds_priority_find_min", 1, FindExtreme<&DsPriority::FindMin>},
    {"ds_priority_find_max", 1, FindExtreme<&DsPriority::FindMax>},
    {"ds_priority_write", 1, WriteStructure<DsPriority>},
    {"ds_priority_read", 2, ReadStructure<DsPriority>},
};

}  // namespace

BuiltinFamily DsPriorityFunctions() { return kFunctions; }

}  // namespace ludora
