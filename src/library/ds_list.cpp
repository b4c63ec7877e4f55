#include "library/ds_list.h"

#include <algorithm>
#include <cmath>

namespace ludora {

namespace {

void InsertionSort(std::vector<RValue>& v, bool ascending, const ValueOrder& order) {
  for (size_t i = 1; i < v.size(); ++i) {
    for (size_t j = i; j > 0; --j) {
      const int c = order(v[j - 1], v[j]);
      if (ascending ? c <= 0 : c > 0) break;
      std::swap(v[j - 1], v[j]);
    }
  }
}

// True when the order is a strict weak ordering on these values, so that
// any stable sort gives exactly the insertion sort's result. Strings are
// totally ordered, and so are NaNs (above the other reals); the other reals
// are, unless some of them are equal within the tolerance to neighbours that
// are not equal to each other.
bool OrdersConsistently(const std::vector<RValue>& values, const ValueOrder& order) {
  std::vector<double> reals;
  for (const RValue& v : values)
    if (v.IsReal() && !std::isnan(v.Real())) reals.push_back(v.Real());
  std::sort(reals.begin(), reals.end());
  reals.erase(std::unique(reals.begin(), reals.end()), reals.end());
  // Each run of neighbours equal within the tolerance must be equal end to
  // end; then equality is an equivalence and runs are ordered as wholes.
  size_t start = 0;
  for (size_t k = 1; k <= reals.size(); ++k) {
    if (k < reals.size() && order(RValue(reals[k - 1]), RValue(reals[k])) == 0) continue;
    if (k - 1 > start && order(RValue(reals[start]), RValue(reals[k - 1])) != 0) return false;
    start = k;
  }
  return true;
}

}  // namespace

void SortValues(std::vector<RValue>& values, bool ascending, const ValueOrder& order) {
  if (!OrdersConsistently(values, order)) {
    InsertionSort(values, ascending, order);  // O(n^2), only for values the tolerance entangles
    return;
  }
  std::stable_sort(values.begin(), values.end(), [&](const RValue& a, const RValue& b) { return order(a, b) < 0; });
  // The descending insertion sort moves each element in front of its equals.
  if (!ascending) std::reverse(values.begin(), values.end());
}

void DsList::Insert(int64_t pos, RValue v) {
  if (pos >= 0 && static_cast<uint64_t>(pos) <= items_.size()) items_.insert(static_cast<size_t>(pos), std::move(v));
}

void DsList::Replace(int64_t pos, RValue v) {
  if (Holds(pos)) items_.update(static_cast<size_t>(pos), [&](RValue& item) { item = std::move(v); });
}

void DsList::Delete(int64_t pos) {
  if (Holds(pos)) items_.erase(static_cast<size_t>(pos));
}

int64_t DsList::FindIndex(const RValue& v, const ValueOrder& order) const {
  int64_t found = -1;
  int64_t i = 0;
  items_.for_each([&](const RValue& item) {
    if (order.Equal(item, v)) {
      found = i;
      return false;
    }
    ++i;
    return true;
  });
  return found;
}

RValue DsList::At(int64_t pos) const { return Holds(pos) ? items_[static_cast<size_t>(pos)] : RValue(); }

void DsList::Sort(bool ascending, const ValueOrder& order) {
  std::vector<RValue> values = items_.to_vector();
  SortValues(values, ascending, order);
  items_.assign(std::move(values));
}

void DsList::Shuffle(const RandomBelowFn& random_below) {
  std::vector<RValue> values = items_.to_vector();
  ShuffleSlots(values.size(), random_below, [&](uint32_t a, uint32_t b) { std::swap(values[a], values[b]); });
  items_.assign(std::move(values));
}

void DsList::Write(CStream& s) const {
  WriteInt(s, kMarker);
  WriteInt(s, static_cast<int32_t>(items_.size()));
  items_.for_each([&](const RValue& v) {
    WriteValue(s, v);
    return true;
  });
}

DsList DsList::ReadBody(CStream& s, const ValueOrder&) {
  DsList list;
  const int32_t count = ReadCount(s, kValueRecordBytes);
  for (int32_t i = 0; i < count; ++i) list.items_.push_back(ReadValue(s));
  return list;
}

}  // namespace ludora
