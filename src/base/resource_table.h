// A table of named resources addressed by index. An empty slot is a deleted
// resource: its index still counts and its name is "".
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ludora {

template <class T>
struct ResourceTable {
  std::vector<std::unique_ptr<T>> items;
  std::vector<std::string> names;

  int Count() const { return static_cast<int>(items.size()); }
  bool Exists(int i) const { return i >= 0 && i < Count() && items[i] != nullptr; }
  T* Get(int i) { return Exists(i) ? items[i].get() : nullptr; }
  const T* Get(int i) const { return Exists(i) ? items[i].get() : nullptr; }
  void Clear() { items.clear(); names.clear(); }
  void AddEmpty() { items.emplace_back(); names.emplace_back(); }
  T& Add(std::string name) {
    items.push_back(std::make_unique<T>());
    names.push_back(std::move(name));
    return *items.back();
  }
  bool operator==(const ResourceTable& o) const {
    if (names != o.names || items.size() != o.items.size()) return false;
    for (size_t i = 0; i < items.size(); ++i) {
      if (!items[i] != !o.items[i]) return false;
      if (items[i] && !(*items[i] == *o.items[i])) return false;
    }
    return true;
  }
};

inline constexpr std::string_view kUndefinedName = "<undefined>";

// The name of a valid resource, else kUndefinedName.
template <class T>
std::string ResourceName(const ResourceTable<T>& table, int index) {
  return table.Exists(index) ? table.names[static_cast<size_t>(index)] : std::string(kUndefinedName);
}

// The lowest valid index with exactly this name (case-sensitive), -1 if none.
template <class T>
int FindResource(const ResourceTable<T>& table, std::string_view name) {
  for (int i = 0; i < table.Count(); ++i)
    if (table.Exists(i) && table.names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

}  // namespace ludora
