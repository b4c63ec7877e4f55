/*
 * Gathers the overlapping pairs of two objects in one pass over the spatial index and stores them
 * as rows in a single array. Build runs FindPairs, which fills a_ and found_, and then MakeRows,
 * which turns them into row_start_, a_slot_ and rows_. Of and Fetch then read a row as the slice
 * between two neighbouring starts. Current compares the index with what Build noted, to tell when
 * the rows must be built again.
 */
#include "world/collision_candidates.h"

#include <algorithm>

#include "script/instance.h"
#include "world/spatial_index.h"

namespace ludora {

void CollisionCandidates::Build(SpatialIndex& index, int i, int j) {
  places_ = index.Places();
  // Cleared before the search, so that the list names just the entries moved since these pairs
  // were found.
  index.ClearMoved();
  FindPairs(index, i, j);
  MakeRows();
  // The allowance grows with the number of instances: 800 boxed ones tolerate 32 + 100 = 132 moved
  // entries.
  moved_limit_ = 32 + a_.size() / 8;
}

bool CollisionCandidates::Current(const SpatialIndex& index) const {
  return index.Places() == places_ && index.Moved().size() <= moved_limit_;
}

std::span<const CollisionCandidates::Candidate> CollisionCandidates::Of(int32_t pos) const {
  if (!Knows(pos)) return {};
  const auto k = static_cast<size_t>(pos);
  return {rows_.data() + row_start_[k], rows_.data() + row_start_[k + 1]};
}

void CollisionCandidates::Fetch(int32_t pos) const {
  // Callers look ahead, possibly past the last row.
  if (!Knows(pos)) return;
  const auto k = static_cast<size_t>(pos);
  for (uint32_t r = row_start_[k]; r < row_start_[k + 1]; ++r) {
    const char* p = reinterpret_cast<const char*>(rows_[r].inst);
    __builtin_prefetch(p);
    __builtin_prefetch(p + 64);
  }
}

// i's entries in the cells are taken in cell order, so that the cells each
// one reads are near those the one before read; the large ones (few, as a
// rule) ask the index as any query would.
void CollisionCandidates::FindPairs(const SpatialIndex& index, int i, int j) {
  const auto& entries = index.Entries();
  a_.clear();
  found_.clear();
  // Valid only for references into the entries array itself, since the slot is the distance from
  // its start.
  auto slot_of = [&entries](const SpatialIndex::Entry& e) { return static_cast<int32_t>(&e - entries.data()); };
  index.ForEachInCellOrder(i, [&](int32_t slot) {
    const int32_t a_pos = entries[static_cast<size_t>(slot)].direct_pos;
    a_.push_back({a_pos, slot});
    index.ForEachOverlappingEntry(slot, j, [&](const SpatialIndex::Entry& b) {
      found_.push_back({a_pos, {b.direct_pos, slot_of(b), b.inst}});
    });
  });
  for (int32_t slot : index.Large()) {
    const SpatialIndex::Entry& a = entries[static_cast<size_t>(slot)];
    if (a.object != i) continue;
    // Recorded even if no pair follows, so that SlotAt can tell a boxed instance without
    // candidates from one without an entry.
    a_.push_back({a.direct_pos, slot});
    index.ForEachOverlapping(a.box, [&](const SpatialIndex::Entry& b) {
      if (b.object == j && b.where != SpatialIndex::kInBoxless)
        found_.push_back({a.direct_pos, {b.direct_pos, slot_of(b), b.inst}});
    });
  }
}

// The pairs by a's place (a counting sort), each row by b's place.
void CollisionCandidates::MakeRows() {
  int32_t max_pos = -1;
  for (const Side& a : a_) max_pos = std::max(max_pos, a.pos);
  const size_t rows = static_cast<size_t>(max_pos + 1);
  a_slot_.assign(rows, -1);
  for (const Side& a : a_) a_slot_[static_cast<size_t>(a.pos)] = a.slot;
  // Counts are kept one row ahead, then summed into starts. Pairs in rows 0, 2 and 2 count as {0,
  // 1, 0, 2} and sum to {0, 1, 1, 3}: row 1 is empty and row 2 holds places 1 and 2.
  row_start_.assign(rows + 1, 0);
  for (const Found& f : found_) ++row_start_[static_cast<size_t>(f.a_pos) + 1];
  for (size_t r = 0; r < rows; ++r) row_start_[r + 1] += row_start_[r];
  rows_.resize(found_.size());
  // A separate copy advances during filling, leaving the row starts intact.
  next_.assign(row_start_.begin(), row_start_.end());
  for (const Found& f : found_) rows_[next_[static_cast<size_t>(f.a_pos)]++] = f.b;
  for (size_t r = 0; r < rows; ++r)
    if (row_start_[r + 1] - row_start_[r] > 1)
      std::sort(rows_.begin() + row_start_[r], rows_.begin() + row_start_[r + 1],
                [](const Candidate& x, const Candidate& y) { return x.pos < y.pos; });
}

}  // namespace ludora
