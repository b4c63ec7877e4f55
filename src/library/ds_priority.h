// A priority queue kept as an unsorted array of (value, priority) pairs.
// The minimum and maximum are the first such pair in storage order, and a
// removal moves the last pair into the hole, so the results depend on the
// storage order; both are found by a linear scan.
#pragma once

#include <vector>

#include "library/ds_value.h"

namespace ludora {

class DsPriority {
 public:
  static constexpr int32_t kMarker = 501;

  size_t Size() const { return pairs_.size(); }
  void Clear() { pairs_.clear(); }
  void Add(RValue value, RValue priority) { pairs_.push_back({std::move(value), std::move(priority)}); }
  void ChangePriority(const RValue& value, RValue priority, const ValueOrder& order);
  RValue FindPriority(const RValue& value, const ValueOrder& order) const;  // the real 0 when none
  void DeleteValue(const RValue& value, const ValueOrder& order);
  // The value of the smallest / largest priority; the real 0 when empty.
  RValue DeleteMin(const ValueOrder& order) { return Take(Extreme(-1, order)); }
  RValue DeleteMax(const ValueOrder& order) { return Take(Extreme(1, order)); }
  RValue FindMin(const ValueOrder& order) const { return ValueAt(Extreme(-1, order)); }
  RValue FindMax(const ValueOrder& order) const { return ValueAt(Extreme(1, order)); }

  // Text form: marker, count, the priorities, then the values.
  void Write(CStream& s) const;
  static DsPriority ReadBody(CStream& s, const ValueOrder&);

 private:
  struct Pair {
    RValue value;
    RValue priority;
  };

  size_t Find(const RValue& value, const ValueOrder& order) const;  // Size() when none
  // The first pair whose priority no later one beats in direction `sign`.
  size_t Extreme(int sign, const ValueOrder& order) const;
  RValue ValueAt(size_t i) const { return i < pairs_.size() ? pairs_[i].value : RValue(); }
  RValue Take(size_t i);  // removes pair i, the last pair moving into its place

  std::vector<Pair> pairs_;
};

}  // namespace ludora
