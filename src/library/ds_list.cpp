#include "library/ds_list.h"

#include <algorithm>
#include <cmath>

namespace ludora {

namespace {

template <class It>
void InsertionSort(It first, It last, bool ascending, const ValueOrder& order) {
  for (It i = first; i != last; ++i) {
    for (It j = i; j != first; --j) {
      const int c = order(*(j - 1), *j);
      if (ascending ? c <= 0 : c > 0) break;
      std::iter_swap(j - 1, j);
    }
  }
}

// The runs of distinct reals, in order, that the tolerance entangles: runs
// of neighbours equal within the tolerance whose ends are not equal, so
// that equality inside them is no equivalence. Strings are totally ordered,
// and so are NaNs (above the other reals); reals in different runs compare
// as plain numbers, so only inside a run does the order depend on the
// sequence of insertions.
class EntangledRuns {
 public:
  EntangledRuns(const std::vector<RValue>& values, const ValueOrder& order) {
    for (const RValue& v : values)
      if (v.IsReal() && !std::isnan(v.Real())) reals_.push_back(v.Real());
    std::sort(reals_.begin(), reals_.end());
    reals_.erase(std::unique(reals_.begin(), reals_.end()), reals_.end());
    run_.assign(reals_.size(), -1);
    size_t start = 0;
    for (size_t k = 1; k <= reals_.size(); ++k) {
      if (k < reals_.size() && order(RValue(reals_[k - 1]), RValue(reals_[k])) == 0) continue;
      if (k - 1 > start && order(RValue(reals_[start]), RValue(reals_[k - 1])) != 0) {
        std::fill(run_.begin() + static_cast<ptrdiff_t>(start), run_.begin() + static_cast<ptrdiff_t>(k), count_);
        ++count_;
      }
      start = k;
    }
  }
  bool Any() const { return count_ > 0; }
  // The entangled run holding the value, or -1.
  int Of(const RValue& v) const {
    if (!v.IsReal() || std::isnan(v.Real())) return -1;
    const auto at = std::lower_bound(reals_.begin(), reals_.end(), v.Real());
    return at == reals_.end() ? -1 : run_[static_cast<size_t>(at - reals_.begin())];
  }

 private:
  std::vector<double> reals_;
  std::vector<int> run_;
  int count_ = 0;
};

}  // namespace

// The result is the insertion sort's. Any stable sort gives it where the
// order is consistent; an insertion sort is needed only inside each
// entangled run, whose elements the stable sort leaves together in their
// first order (an element never passes one of another run in either).
void SortValues(std::vector<RValue>& values, bool ascending, const ValueOrder& order) {
  const EntangledRuns runs(values, order);
  std::stable_sort(values.begin(), values.end(), [&](const RValue& a, const RValue& b) {
    if (runs.Any()) {
      const int run = runs.Of(a);
      if (run >= 0 && run == runs.Of(b)) return false;
    }
    return order(a, b) < 0;
  });
  // The descending insertion sort moves each element in front of its equals.
  if (!ascending) std::reverse(values.begin(), values.end());
  if (!runs.Any()) return;
  for (auto first = values.begin(); first != values.end();) {
    const int run = runs.Of(*first);
    auto last = std::find_if(first + 1, values.end(), [&](const RValue& v) { return run < 0 || runs.Of(v) != run; });
    if (run >= 0) {
      if (!ascending) std::reverse(first, last);  // back to their first order
      InsertionSort(first, last, ascending, order);
    }
    first = last;
  }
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
