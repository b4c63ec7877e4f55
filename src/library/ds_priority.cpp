/*
 * Searches and edits an unsorted array of pairs. Find and Extreme return an index, with the
 * array's size standing for "none", and the functions that receive the index turn that into no
 * change or the real 0. ReadBody expects the marker to have been read already.
 */
#include "library/ds_priority.h"

namespace ludora {

size_t DsPriority::Find(const RValue& value, const ValueOrder& order) const {
  for (size_t i = 0; i < pairs_.size(); ++i)
    if (order.Equal(pairs_[i].value, value)) return i;
  return pairs_.size();
}

// The pair keeps its place in the array, so its standing among equal priorities still follows
// storage order.
void DsPriority::ChangePriority(const RValue& value, RValue priority, const ValueOrder& order) {
  const size_t i = Find(value, order);
  if (i < pairs_.size()) pairs_[i].priority = std::move(priority);
}

RValue DsPriority::FindPriority(const RValue& value, const ValueOrder& order) const {
  const size_t i = Find(value, order);
  return i < pairs_.size() ? pairs_[i].priority : RValue();
}

void DsPriority::DeleteValue(const RValue& value, const ValueOrder& order) { Take(Find(value, order)); }

// Only a strict win replaces the best so far, so ties keep the earliest pair: priorities 2, 5, 5
// with sign 1 give index 1. For an empty array the 0 returned equals the size, hence "none".
size_t DsPriority::Extreme(int sign, const ValueOrder& order) const {
  if (pairs_.empty()) return 0;
  size_t best = 0;
  for (size_t i = 1; i < pairs_.size(); ++i)
    if (order(pairs_[i].priority, pairs_[best].priority) == sign) best = i;
  return best;
}

RValue DsPriority::Take(size_t i) {
  if (i >= pairs_.size()) return {};
  RValue value = std::move(pairs_[i].value);
  // The last pair is not moved onto itself. Taking index 0 from A, B, C leaves C, B.
  if (i + 1 < pairs_.size()) pairs_[i] = std::move(pairs_.back());
  pairs_.pop_back();
  return value;
}

void DsPriority::Write(CStream& s) const {
  WriteInt(s, kMarker);
  WriteInt(s, static_cast<int32_t>(pairs_.size()));
  for (const Pair& p : pairs_) WriteValue(s, p.priority);
  for (const Pair& p : pairs_) WriteValue(s, p.value);
}

DsPriority DsPriority::ReadBody(CStream& s, const ValueOrder&) {
  DsPriority queue;
  const int32_t count = ReadCount(s, 2 * kValueRecordBytes);
  queue.pairs_.resize(static_cast<size_t>(count));
  for (Pair& p : queue.pairs_) p.priority = ReadValue(s);
  for (Pair& p : queue.pairs_) p.value = ReadValue(s);
  return queue;
}

}  // namespace ludora
