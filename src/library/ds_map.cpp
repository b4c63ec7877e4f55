/*
 * Keeps key and value pairs in one sequence sorted by key and finds them by binary search.
 * LowerBound and UpperBound mark the two ends of a run of equal keys, and the lookups, insertions
 * and neighbour searches build on them. The searches rely on the sequence ascending under the
 * order passed in, so a map needs the same order from call to call. ReadBody begins at the count,
 * so the marker must already have been consumed.
 */
#include "library/ds_map.h"

#include <vector>

namespace ludora {

// With keys 1, 3, 3, 5 and key 3 this gives 1, and UpperBound gives 3.
size_t DsMap::LowerBound(const RValue& key, const ValueOrder& order) const {
  return pairs_.partition_point([&](const Pair& p) { return order(p.key, key) < 0; });
}

size_t DsMap::UpperBound(const RValue& key, const ValueOrder& order) const {
  return pairs_.partition_point([&](const Pair& p) { return order(p.key, key) <= 0; });
}

size_t DsMap::Find(const RValue& key, const ValueOrder& order) const {
  const size_t i = LowerBound(key, order);
  // The lower bound may be a greater key, so equality is tested too: among 1, 3, 3, 5, key 4 lands
  // on 5 and counts as missing.
  return i < pairs_.size() && order.Equal(pairs_[i].key, key) ? i : pairs_.size();
}

void DsMap::Add(RValue key, RValue value, const ValueOrder& order) {
  // The position is found first because the key is moved away in the next statement.
  const size_t at = UpperBound(key, order);
  pairs_.insert(at, Pair{std::move(key), std::move(value)});
}

void DsMap::Replace(const RValue& key, RValue value, const ValueOrder& order) {
  const size_t i = Find(key, order);
  // Only the value changes, never the key, so the sequence stays sorted.
  if (i < pairs_.size()) pairs_.update(i, [&](Pair& p) { p.value = std::move(value); });
}

// Removes one pair at most; further pairs with an equal key remain.
void DsMap::Delete(const RValue& key, const ValueOrder& order) {
  const size_t i = Find(key, order);
  if (i < pairs_.size()) pairs_.erase(i);
}

bool DsMap::Exists(const RValue& key, const ValueOrder& order) const { return Find(key, order) < pairs_.size(); }

RValue DsMap::FindValue(const RValue& key, const ValueOrder& order) const {
  const size_t i = Find(key, order);
  return i < pairs_.size() ? pairs_[i].value : RValue();
}

RValue DsMap::FindPrevious(const RValue& key, const ValueOrder& order) const {
  const size_t i = LowerBound(key, order);
  return i > 0 ? pairs_[i - 1].key : RValue();
}

// Starting past the whole run of equal keys skips duplicates. The key itself need not be present.
RValue DsMap::FindNext(const RValue& key, const ValueOrder& order) const {
  const size_t i = UpperBound(key, order);
  return i < pairs_.size() ? pairs_[i].key : RValue();
}

RValue DsMap::FindFirst() const { return pairs_.empty() ? RValue() : pairs_[0].key; }
RValue DsMap::FindLast() const { return pairs_.empty() ? RValue() : pairs_.back().key; }

void DsMap::Write(CStream& s) const {
  WriteInt(s, kMarker);
  WriteInt(s, static_cast<int32_t>(pairs_.size()));
  pairs_.for_each([&](const Pair& p) {
    WriteValue(s, p.key);
    return true;
  });
  pairs_.for_each([&](const Pair& p) {
    WriteValue(s, p.value);
    return true;
  });
}

DsMap DsMap::ReadBody(CStream& s, const ValueOrder& order) {
  const int32_t count = ReadCount(s, 2 * kValueRecordBytes);
  std::vector<RValue> keys;
  keys.reserve(static_cast<size_t>(count));
  // The text holds every key before the first value, so all keys must be read before any pair can
  // be built.
  for (int32_t i = 0; i < count; ++i) keys.push_back(ReadValue(s));
  bool ordered = true;
  for (size_t i = 1; i < keys.size() && ordered; ++i) ordered = order(keys[i - 1], keys[i]) <= 0;
  DsMap map;
  // Both branches read one value per key in text order, so the i-th value joins the i-th key even
  // when Add places the pair elsewhere.
  for (RValue& key : keys) {
    if (ordered)
      map.pairs_.push_back(Pair{std::move(key), ReadValue(s)});
    else
      map.Add(std::move(key), ReadValue(s), order);
  }
  return map;
}

}  // namespace ludora
