#include "world/collision_candidates.h"

#include <algorithm>

#include "script/instance.h"
#include "world/spatial_index.h"

namespace ludora {
namespace {

constexpr int32_t kMaxCell = 1 << 30;

bool Overlap(const Rect& a, const Rect& b) {
  return b.left <= a.right && a.left <= b.right && b.top <= a.bottom && a.top <= b.bottom;
}

}  // namespace

bool CollisionCandidates::Build(SpatialIndex& index, int i, int j) {
  places_ = index.Places();
  index.ClearMoved();
  if (!Collect(index, i, j)) return false;
  SortIntoCells();
  FindPairs();
  MakeRows();
  moved_limit_ = 32 + items_.size() / 16;
  return true;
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
  if (!Knows(pos)) return;
  const auto k = static_cast<size_t>(pos);
  for (uint32_t r = row_start_[k]; r < row_start_[k + 1]; ++r) {
    const char* p = reinterpret_cast<const char*>(rows_[r].inst);
    __builtin_prefetch(p);
    __builtin_prefetch(p + 64);
  }
}

// The boxed entries of both objects; those larger than a cell apart.
bool CollisionCandidates::Collect(const SpatialIndex& index, int i, int j) {
  items_.clear();
  big_.clear();
  cell_ = std::max(index.CellSize(), 1);
  int64_t min_x = 0, min_y = 0, max_x = 0, max_y = 0;
  size_t count_a = 0, count_b = 0, big_a = 0, big_b = 0;
  const auto& entries = index.Entries();
  for (size_t slot = 0; slot < entries.size(); ++slot) {
    const SpatialIndex::Entry& e = entries[slot];
    if (e.where == SpatialIndex::kInBoxless || e.direct_pos < 0 || (e.object != i && e.object != j)) continue;
    const uint8_t side = (e.object == i ? kSideA : 0) | (e.object == j ? kSideB : 0);
    const Item item{e.box, e.direct_pos, static_cast<int32_t>(slot), side, e.inst};
    count_a += (side & kSideA) != 0;
    count_b += (side & kSideB) != 0;
    if (int64_t{e.box.right} - e.box.left >= cell_ || int64_t{e.box.bottom} - e.box.top >= cell_) {
      big_a += (side & kSideA) != 0;
      big_b += (side & kSideB) != 0;
      big_.push_back(item);
      continue;
    }
    if (items_.empty()) min_x = max_x = e.box.left, min_y = max_y = e.box.top;
    min_x = std::min<int64_t>(min_x, e.box.left), max_x = std::max<int64_t>(max_x, e.box.left);
    min_y = std::min<int64_t>(min_y, e.box.top), max_y = std::max<int64_t>(max_y, e.box.top);
    items_.push_back(item);
  }
  // Each large box is tested against every box of the other side.
  if (big_a * count_b + big_b * count_a > 8 * (count_a + count_b) + 4096) return false;
  x0_ = min_x;
  y0_ = min_y;
  const size_t max_cells = 2 * items_.size() + 64;
  for (;;) {
    const int64_t nx = (max_x - min_x) / cell_ + 1, ny = (max_y - min_y) / cell_ + 1;
    if (static_cast<uint64_t>(nx) * static_cast<uint64_t>(ny) <= max_cells || cell_ >= kMaxCell) {
      nx_ = static_cast<int32_t>(std::min<int64_t>(nx, max_cells));
      ny_ = static_cast<int32_t>(std::min<int64_t>(ny, max_cells));
      return true;
    }
    cell_ *= 2;
  }
}

int32_t CollisionCandidates::CellX(int32_t x) const {
  return static_cast<int32_t>(std::clamp<int64_t>((int64_t{x} - x0_) / cell_, 0, nx_ - 1));
}

int32_t CollisionCandidates::CellY(int32_t y) const {
  return static_cast<int32_t>(std::clamp<int64_t>((int64_t{y} - y0_) / cell_, 0, ny_ - 1));
}

// Counting sort of the items by the cell of their top left corner, rows
// of cells one after the other.
void CollisionCandidates::SortIntoCells() {
  const size_t cells = static_cast<size_t>(nx_) * static_cast<size_t>(ny_);
  cell_start_.assign(cells + 1, 0);
  auto cell_of = [this](const Item& item) {
    return static_cast<size_t>(CellY(item.box.top)) * static_cast<size_t>(nx_) +
           static_cast<size_t>(CellX(item.box.left));
  };
  for (const Item& item : items_) ++cell_start_[cell_of(item) + 1];
  for (size_t c = 0; c < cells; ++c) cell_start_[c + 1] += cell_start_[c];
  sorted_.resize(items_.size());
  for (const Item& item : items_) sorted_[cell_start_[cell_of(item)]++] = item;
  // The starts moved to the ends: shift them back.
  for (size_t c = cells; c > 0; --c) cell_start_[c] = cell_start_[c - 1];
  cell_start_[0] = 0;
}

// A box no wider or taller than a cell that overlaps a has its top left
// corner in a's cells or in the column (row) of cells before them.
void CollisionCandidates::FindPairs() {
  found_.clear();
  auto found = [this](const Item& a, const Item& b) {
    if (Overlap(a.box, b.box)) found_.push_back({a.pos, {b.pos, b.slot, b.inst}});
  };
  for (const Item& a : sorted_) {
    if (!(a.side & kSideA)) continue;
    const int32_t cx0 = std::max(CellX(a.box.left) - 1, 0), cx1 = CellX(a.box.right);
    const int32_t cy0 = std::max(CellY(a.box.top) - 1, 0), cy1 = CellY(a.box.bottom);
    for (int32_t cy = cy0; cy <= cy1; ++cy) {
      const size_t row = static_cast<size_t>(cy) * static_cast<size_t>(nx_);
      for (size_t k = cell_start_[row + static_cast<size_t>(cx0)]; k < cell_start_[row + static_cast<size_t>(cx1) + 1];
           ++k)
        if (sorted_[k].side & kSideB) found(a, sorted_[k]);
    }
    for (const Item& b : big_)
      if (b.side & kSideB) found(a, b);
  }
  for (const Item& a : big_) {
    if (!(a.side & kSideA)) continue;
    for (const Item& b : sorted_)
      if (b.side & kSideB) found(a, b);
    for (const Item& b : big_)
      if (b.side & kSideB) found(a, b);
  }
}

// The pairs by a's place (a counting sort), each row by b's place.
void CollisionCandidates::MakeRows() {
  int32_t max_pos = -1;
  for (const Item& item : items_)
    if (item.side & kSideA) max_pos = std::max(max_pos, item.pos);
  for (const Item& item : big_)
    if (item.side & kSideA) max_pos = std::max(max_pos, item.pos);
  const size_t rows = static_cast<size_t>(max_pos + 1);
  a_slot_.assign(rows, -1);
  for (const Item& item : items_)
    if (item.side & kSideA) a_slot_[static_cast<size_t>(item.pos)] = item.slot;
  for (const Item& item : big_)
    if (item.side & kSideA) a_slot_[static_cast<size_t>(item.pos)] = item.slot;
  row_start_.assign(rows + 1, 0);
  for (const Found& f : found_) ++row_start_[static_cast<size_t>(f.a_pos) + 1];
  for (size_t r = 0; r < rows; ++r) row_start_[r + 1] += row_start_[r];
  rows_.resize(found_.size());
  std::vector<uint32_t>& next = cell_start_;  // done with the cells: reused
  next.assign(row_start_.begin(), row_start_.end());
  for (const Found& f : found_) rows_[next[static_cast<size_t>(f.a_pos)]++] = f.b;
  for (size_t r = 0; r < rows; ++r)
    if (row_start_[r + 1] - row_start_[r] > 1)
      std::sort(rows_.begin() + row_start_[r], rows_.begin() + row_start_[r + 1],
                [](const Candidate& x, const Candidate& y) { return x.pos < y.pos; });
}

}  // namespace ludora
