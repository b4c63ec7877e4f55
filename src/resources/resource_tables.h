// The operations every resource table offers (sprites, backgrounds, fonts,
// time lines, ...) beyond validity, names and look-up by name (which are in
// base/resource_table.h): the slots added, emptied, duplicated and
// overwritten at run time. Indices are positions from 0; an empty slot is a
// deleted resource and is never found.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/resource_table.h"
#include "script/builtin.h"

namespace ludora {

// Names that new resources get, followed by their index.
inline constexpr std::string_view kNewSpritePrefix = "__newsprite";
inline constexpr std::string_view kNewBackgroundPrefix = "__newbackground";
inline constexpr std::string_view kNewFontPrefix = "__newfont";
inline constexpr std::string_view kNewTimeLinePrefix = "__newtimeline";

// Appends an empty resource named prefix + its index; returns the index.
template <class T>
int NewResource(ResourceTable<T>& table, std::string_view prefix) {
  const int index = table.Count();
  table.Add(std::string(prefix) + std::to_string(index));
  return index;
}

// Empties a valid slot (the index stays taken); false for an invalid one.
template <class T>
bool DeleteResource(ResourceTable<T>& table, int index) {
  if (!table.Exists(index)) return false;
  table.items[static_cast<size_t>(index)].reset();
  table.names[static_cast<size_t>(index)].clear();
  return true;
}

// Copies resource `src` into a new slot; the new index, or -1.
template <class T>
int DuplicateResource(ResourceTable<T>& table, int src, std::string_view prefix) {
  if (!table.Exists(src)) return -1;
  T copy = *table.Get(src);
  const int index = NewResource(table, prefix);
  *table.Get(index) = std::move(copy);
  return index;
}

// Copies resource `src` over slot `dst` (made when empty). Both must be in
// range and `src` valid. Assigning a resource to itself changes nothing.
template <class T>
bool AssignResource(ResourceTable<T>& table, int dst, int src) {
  if (!table.Exists(src) || dst < 0 || dst >= table.Count()) return false;
  T copy = *table.Get(src);
  auto& slot = table.items[static_cast<size_t>(dst)];
  if (!slot) slot = std::make_unique<T>();
  *slot = std::move(copy);
  return true;
}

// Takes back the last slot, as when the resource just added there could not
// be made.
template <class T>
void RemoveLastSlot(ResourceTable<T>& table) {
  if (table.Count() == 0) return;
  table.items.pop_back();
  table.names.pop_back();
}

namespace resources_detail {

// The handlers of the tables whose records carry nothing derived: copying
// argument 0 into a new slot (its index, or -1 after `missing`), and
// copying argument 1 over argument 0 (`failed` when that cannot be).
template <class T>
void DuplicateArgument(BuiltinCall& c, RValue& r, ResourceTable<T>& table, std::string_view prefix, msg::Id missing) {
  const int index = DuplicateResource(table, ArgInt(c, 0), prefix);
  if (index < 0) ReportRunError(c, missing);
  r = static_cast<double>(index);
}
template <class T>
void AssignArguments(BuiltinCall& c, ResourceTable<T>& table, msg::Id failed) {
  if (!AssignResource(table, ArgInt(c, 0), ArgInt(c, 1))) ReportRunError(c, failed);
}

}  // namespace resources_detail

}  // namespace ludora
