// A list of values addressed by position from 0.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "library/ds_sequence.h"
#include "library/ds_value.h"

namespace ludora {

// A random integer below n (n >= 1), from the game's generator.
using RandomBelowFn = std::function<uint32_t(uint32_t n)>;

// Sorts by the element order as an insertion sort does: for i from 1, the
// element at i moves towards the front while its predecessor compares
// greater (ascending) or smaller or equal (descending). Ascending is stable;
// descending puts equal elements in reverse order.
void SortValues(std::vector<RValue>& values, bool ascending, const ValueOrder& order);

// 8 * n swaps of two positions, each drawn with `random_below(n)`.
template <class Swap>
void ShuffleSlots(size_t n, const RandomBelowFn& random_below, Swap&& swap) {
  if (n == 0) return;
  const auto bound = static_cast<uint32_t>(n);
  for (size_t k = 0; k < 8 * n; ++k) {
    const uint32_t a = random_below(bound);
    const uint32_t b = random_below(bound);
    swap(a, b);
  }
}

class DsList {
 public:
  static constexpr int32_t kMarker = 301;

  size_t Size() const { return items_.size(); }
  void Clear() { items_.clear(); }
  void Add(RValue v) { items_.push_back(std::move(v)); }
  // Positions outside the list change nothing (insert accepts the end too).
  void Insert(int64_t pos, RValue v);
  void Replace(int64_t pos, RValue v);
  void Delete(int64_t pos);
  int64_t FindIndex(const RValue& v, const ValueOrder& order) const;  // -1 when none
  RValue At(int64_t pos) const;                                       // the real 0 outside
  void Sort(bool ascending, const ValueOrder& order);
  void Shuffle(const RandomBelowFn& random_below);

  // Text form: marker, count, the values in order.
  void Write(CStream& s) const;
  static DsList ReadBody(CStream& s, const ValueOrder&);

 private:
  bool Holds(int64_t pos) const { return pos >= 0 && static_cast<uint64_t>(pos) < items_.size(); }

  IndexedSequence<RValue> items_;
};

}  // namespace ludora
