// What the built-in functions of every kind of data structure share: the
// lookup of a structure by its id argument with the one error message and
// the functions every kind has in the same form.
#pragma once

#include <cstdint>

#include "library/data_structures.h"
#include "script/builtin.h"
#include "script/number.h"

namespace ludora::library_detail {

inline const ValueOrder& OrderOf(BuiltinCall& c) { return DataStructuresOf(c.game).order; }

// The structure of kind T named by argument i, or null after reporting.
template <class T>
T* StructureArg(BuiltinCall& c, int i = 0) {
  T* s = DataStructuresOf(c.game).Table<T>().Find(RoundToInt64(ArgReal(c, i)));
  if (!s) ReportRunError(c, msg::kDataStructureMissing);
  return s;
}

RandomBelowFn GameRandom(BuiltinCall& c);
void ReportReadOutcome(BuiltinCall& c, ReadOutcome outcome);

template <class T>
void CreateStructure(BuiltinCall& c, RValue& r) {
  r = static_cast<double>(DataStructuresOf(c.game).Table<T>().Add(T()));
}

template <class T>
void DestroyStructure(BuiltinCall& c, RValue&) {
  if (!DataStructuresOf(c.game).Table<T>().Remove(RoundToInt64(ArgReal(c, 0)))) ReportRunError(c, msg::kDataStructureMissing);
}

template <class T>
void ClearStructure(BuiltinCall& c, RValue&) {
  if (T* s = StructureArg<T>(c)) s->Clear();
}

// Copying a structure onto itself changes nothing.
template <class T>
void CopyStructure(BuiltinCall& c, RValue&) {
  T* target = StructureArg<T>(c, 0);
  if (!target) return;
  const T* source = StructureArg<T>(c, 1);
  if (source && source != target) *target = *source;
}

template <class T>
void StructureSize(BuiltinCall& c, RValue& r) {
  if (const T* s = StructureArg<T>(c)) r = static_cast<double>(s->Size());
}

template <class T>
void StructureEmpty(BuiltinCall& c, RValue& r) {
  if (const T* s = StructureArg<T>(c)) r = s->Size() == 0 ? 1.0 : 0.0;
}

template <class T>
void WriteStructure(BuiltinCall& c, RValue& r) {
  if (const T* s = StructureArg<T>(c)) r = RValue(StructureText([&](CStream& out) { s->Write(out); }));
}

// A text of another kind leaves the structure as it is; a damaged text does
// too, and is reported.
template <class T>
void ReadStructure(BuiltinCall& c, RValue&) {
  T* s = StructureArg<T>(c);
  if (!s) return;
  const ValueOrder& order = OrderOf(c);
  ReportReadOutcome(c, ReadStructureText(ArgText(c, 1), T::kMarker, *s,
                                         [&](CStream& in) { return T::ReadBody(in, order); }));
}

}  // namespace ludora::library_detail
