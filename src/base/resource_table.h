// A table of named resources addressed by index. An empty slot is a deleted
// resource: its index still counts and its name is "".
#pragma once

#include <memory>
#include <string>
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

}  // namespace ludora
