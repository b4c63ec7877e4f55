// A map from keys to values kept in ascending key order. Equal keys may
// occur several times: a new pair goes after every key that compares
// smaller or equal, and lookups find the first equal key. Lookups are
// binary searches, so every operation but the text form is O(log n).
// Equality within a tolerance is not transitive, so "ascending" holds
// between neighbours: no key compares greater than the key after it. A
// binary-search insertion keeps exactly that.
#pragma once

#include "library/ds_sequence.h"
#include "library/ds_value.h"

namespace ludora {

class DsMap {
 public:
  static constexpr int32_t kMarker = 401;

  size_t Size() const { return pairs_.size(); }
  void Clear() { pairs_.clear(); }
  void Add(RValue key, RValue value, const ValueOrder& order);
  void Replace(const RValue& key, RValue value, const ValueOrder& order);
  void Delete(const RValue& key, const ValueOrder& order);
  bool Exists(const RValue& key, const ValueOrder& order) const;
  RValue FindValue(const RValue& key, const ValueOrder& order) const;     // the real 0 when none
  // The largest key smaller than `key` / the smallest key greater; the real 0 when none.
  RValue FindPrevious(const RValue& key, const ValueOrder& order) const;
  RValue FindNext(const RValue& key, const ValueOrder& order) const;
  RValue FindFirst() const;  // the real 0 when empty
  RValue FindLast() const;

  // Text form: marker, count, the keys in order, then the values.
  void Write(CStream& s) const;
  // A text whose keys are out of order (made by hand, or under another
  // precision) is sorted by adding its pairs one by one with Add; any other
  // text is taken in its own order.
  static DsMap ReadBody(CStream& s, const ValueOrder& order);

 private:
  struct Pair {
    RValue key;
    RValue value;
  };

  size_t LowerBound(const RValue& key, const ValueOrder& order) const;  // first key not smaller
  size_t UpperBound(const RValue& key, const ValueOrder& order) const;  // first key greater
  // The position of the first equal key, or Size() when none.
  size_t Find(const RValue& key, const ValueOrder& order) const;

  IndexedSequence<Pair> pairs_;
};

}  // namespace ludora
