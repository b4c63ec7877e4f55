// Maps of the game's data structures.
#include "library/ds_functions.h"
#include "library/families.h"

namespace ludora {

using namespace library_detail;

namespace {

// Adding a key that is already present keeps the old pair and puts the new one after it, so
// find_value still returns the older value.
void Add(BuiltinCall& c, RValue&) {
  if (DsMap* m = StructureArg<DsMap>(c)) m->Add(Arg(c, 1), Arg(c, 2), OrderOf(c));
}

// Changes the first pair with an equal key and does nothing when there is none; it does not add
// the key.
void Replace(BuiltinCall& c, RValue&) {
  if (DsMap* m = StructureArg<DsMap>(c)) m->Replace(Arg(c, 1), Arg(c, 2), OrderOf(c));
}

// Removes the first pair with an equal key, which lets the next duplicate show through in lookups.
void Delete(BuiltinCall& c, RValue&) {
  if (DsMap* m = StructureArg<DsMap>(c)) m->Delete(Arg(c, 1), OrderOf(c));
}

// Tells a missing key from one whose stored value is 0, which find_value cannot.
void Exists(BuiltinCall& c, RValue& r) {
  if (const DsMap* m = StructureArg<DsMap>(c)) r = m->Exists(Arg(c, 1), OrderOf(c)) ? 1.0 : 0.0;
}

// A lookup by key: the map's member function with the game's order.
template <RValue (DsMap::*Lookup)(const RValue&, const ValueOrder&) const>
void FindByKey(BuiltinCall& c, RValue& r) {
  if (const DsMap* m = StructureArg<DsMap>(c)) r = (m->*Lookup)(Arg(c, 1), OrderOf(c));
}

// The ends need no order argument because the pairs are already sorted, so these lookups have
// their own template beside FindByKey. An empty map gives the real 0.
template <RValue (DsMap::*End)() const>
void FindEnd(BuiltinCall& c, RValue& r) {
  if (const DsMap* m = StructureArg<DsMap>(c)) r = (m->*End)();
}

constexpr BuiltinFunction kFunctions[] = {
    {"ds_map_create", 0, CreateStructure<DsMap>},
    {"ds_map_destroy", 1, DestroyStructure<DsMap>},
    {"ds_map_clear", 1, ClearStructure<DsMap>},
    {"ds_map_copy", 2, CopyStructure<DsMap>},
    {"ds_map_size", 1, StructureSize<DsMap>},
    {"ds_map_empty", 1, StructureEmpty<DsMap>},
    {"ds_map_add", 3, Add},
    {"ds_map_replace", 3, Replace},
    {"ds_map_delete", 2, Delete},
    {"ds_map_exists", 2, Exists},
    {"ds_map_find_value", 2, FindByKey<&DsMap::FindValue>},
    {"ds_map_find_previous", 2, FindByKey<&DsMap::FindPrevious>},
    {"ds_map_find_next", 2, FindByKey<&DsMap::FindNext>},
    {"ds_map_find_first", 1, FindEnd<&DsMap::FindFirst>},
    {"ds_map_find_last", 1, FindEnd<&DsMap::FindLast>},
    {"ds_map_write", 1, WriteStructure<DsMap>},
    {"ds_map_read", 2, ReadStructure<DsMap>},
};

}  // namespace

BuiltinFamily DsMapFunctions() { return kFunctions; }

}  // namespace ludora
