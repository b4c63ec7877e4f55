// Lists of the game's data structures. Positions are rounded and count from 0.
#include "library/ds_functions.h"
#include "library/families.h"

namespace ludora {

using namespace library_detail;

namespace {

void Add(BuiltinCall& c, RValue&) {
  if (DsList* l = StructureArg<DsList>(c)) l->Add(Arg(c, 1));
}

// Inserting at the position equal to the size appends; in a list of 3, position 3 works and 4 does
// nothing.
void Insert(BuiltinCall& c, RValue&) {
  if (DsList* l = StructureArg<DsList>(c)) l->Insert(ArgInteger(c, 1), Arg(c, 2));
}

// Unlike insertion, the position equal to the size is refused here, so a replacement never
// lengthens the list.
void Replace(BuiltinCall& c, RValue&) {
  if (DsList* l = StructureArg<DsList>(c)) l->Replace(ArgInteger(c, 1), Arg(c, 2));
}

void Delete(BuiltinCall& c, RValue&) {
  if (DsList* l = StructureArg<DsList>(c)) l->Delete(ArgInteger(c, 1));
}

// Gives the first position whose element equals the value under the game's order, or -1. With no
// list, r is left as it was.
void FindIndex(BuiltinCall& c, RValue& r) {
  if (const DsList* l = StructureArg<DsList>(c)) r = static_cast<double>(l->FindIndex(Arg(c, 1), OrderOf(c)));
}

// A position outside the list gives the real 0, the same as a stored 0.
void FindValue(BuiltinCall& c, RValue& r) {
  if (const DsList* l = StructureArg<DsList>(c)) r = l->At(ArgInteger(c, 1));
}

// A true argument sorts ascending. Descending is not stable: equal elements end up in reverse
// order.
void Sort(BuiltinCall& c, RValue&) {
  if (DsList* l = StructureArg<DsList>(c)) l->Sort(IsTrue(Arg(c, 1)), OrderOf(c));
}

// Each element costs 8 swaps of two draws, so shuffling 10 elements advances the generator by 160
// draws and changes the random numbers that follow.
void Shuffle(BuiltinCall& c, RValue&) {
  if (DsList* l = StructureArg<DsList>(c)) l->Shuffle(GameRandom(c));
}

constexpr BuiltinFunction kFunctions[] = {
    {"ds_list_create", 0, CreateStructure<DsList>},
    {"ds_list_destroy", 1, DestroyStructure<DsList>},
    {"ds_list_clear", 1, ClearStructure<DsList>},
    {"ds_list_copy", 2, CopyStructure<DsList>},
    {"ds_list_size", 1, StructureSize<DsList>},
    {"ds_list_empty", 1, StructureEmpty<DsList>},
    {"ds_list_add", 2, Add},
    {"ds_list_insert", 3, Insert},
    {"ds_list_replace", 3, Replace},
    {"ds_list_delete", 2, Delete},
    {"ds_list_find_index", 2, FindIndex},
    {"ds_list_find_value", 2, FindValue},
    {"ds_list_sort", 2, Sort},
    {"ds_list_shuffle", 1, Shuffle},
    {"ds_list_write", 1, WriteStructure<DsList>},
    {"ds_list_read", 2, ReadStructure<DsList>},
};

}  // namespace

BuiltinFamily DsListFunctions() { return kFunctions; }

}  // namespace ludora
