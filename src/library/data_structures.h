// The data structures of one game: a table per kind whose slot numbers are
// the ids game code uses, and the precision of the element comparison.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <tuple>
#include <vector>

#include "library/ds_grid.h"
#include "library/ds_list.h"
#include "library/ds_map.h"
#include "library/ds_priority.h"
#include "library/ds_queue.h"
#include "library/ds_stack.h"

namespace ludora {

class GameContext;

// Structures of one kind. A new structure takes the lowest empty slot, or a
// new one at the end; destroying empties its slot, so ids are reused.
template <class T>
class DsTable {
 public:
  int64_t Add(T structure) {
    auto owned = std::make_unique<T>(std::move(structure));
    if (free_.empty()) {
      slots_.push_back(std::move(owned));
      return static_cast<int64_t>(slots_.size() - 1);
    }
    const size_t id = free_.top();
    free_.pop();
    slots_[id] = std::move(owned);
    return static_cast<int64_t>(id);
  }

  T* Find(int64_t id) const {
    if (id < 0 || static_cast<uint64_t>(id) >= slots_.size()) return nullptr;
    return slots_[static_cast<size_t>(id)].get();
  }

  bool Remove(int64_t id) {
    if (!Find(id)) return false;
    slots_[static_cast<size_t>(id)].reset();
    free_.push(static_cast<size_t>(id));
    return true;
  }

 private:
  std::vector<std::unique_ptr<T>> slots_;
  std::priority_queue<size_t, std::vector<size_t>, std::greater<>> free_;  // the empty slots
};

class DataStructures {
 public:
  ValueOrder order;  // its precision is set by ds_set_precision

  template <class T>
  DsTable<T>& Table() {
    return std::get<DsTable<T>>(tables_);
  }

 private:
  std::tuple<DsTable<DsStack>, DsTable<DsQueue>, DsTable<DsList>, DsTable<DsMap>, DsTable<DsPriority>,
             DsTable<DsGrid>>
      tables_;
};

// The game's data structures, made on first use.
DataStructures& DataStructuresOf(GameContext& game);

}  // namespace ludora
