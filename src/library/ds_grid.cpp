#include "library/ds_grid.h"

#include <algorithm>
#include <cmath>

namespace ludora {

namespace {

// Clips the span lo..hi (reals, possibly NaN) to 0..size-1; false when empty.
bool ClipSpan(double lo, double hi, int64_t size, int64_t& from, int64_t& to) {
  // The real comes first in both calls because std::max and std::min return their first argument
  // when a comparison with NaN fails. A NaN thus reaches the test below and empties the span, as
  // does size 0, where hi is at most -1.
  lo = std::max(lo, 0.0);
  hi = std::min(hi, static_cast<double>(size - 1));
  if (!(lo <= hi)) return false;
  // Casting only after the clip keeps infinite and huge reals away from int64_t, where the
  // conversion would be undefined.
  from = static_cast<int64_t>(lo);
  to = static_cast<int64_t>(hi);
  return true;
}

}  // namespace

void CombineCell(RValue& cell, CellOp op, const RValue& v) {
  switch (op) {
    case CellOp::kSet:
      cell = v;
      return;
    case CellOp::kAdd:
      if (cell.IsReal() && v.IsReal())
        cell.SetReal(cell.Real() + v.Real());
      else if (cell.IsString() && v.IsString())
        cell.AppendText(v.Text());
      else
        cell = v;
      return;
    case CellOp::kMultiply:
      if (cell.IsReal() && v.IsReal()) cell.SetReal(cell.Real() * v.Real());
      return;
  }
}

// Expects a cell already inside x1..x2 and y1..y2, which is why a rectangle accepts everything.
// The rim of a disk counts: with centre (0, 0) and r = 5, cell (3, 4) gives 25 <= 25.
bool GridArea::Contains(int64_t x, int64_t y) const {
  if (!disk) return true;
  const double dx = static_cast<double>(x) - xm;
  const double dy = static_cast<double>(y) - ym;
  return dx * dx + dy * dy <= r * r;
}

bool DsGrid::ValidSize(int64_t w, int64_t h) {
  // Dividing instead of multiplying avoids overflow, and w == 0 is tested first to avoid dividing
  // by zero.
  return w >= 0 && h >= 0 && w <= kMaxCells && h <= kMaxCells && (w == 0 || h <= kMaxCells / w);
}

void DsGrid::Resize(int64_t w, int64_t h) {
  std::vector<RValue> cells(static_cast<size_t>(w * h));
  const int64_t keep_w = std::min(w, w_);
  const int64_t keep_h = std::min(h, h_);
  // The target slot uses the new height and Index the old one, so w_ and h_ may change only after
  // this loop. Growing the height from 2 to 3 moves cell (1, 0) from slot 2 to slot 3.
  for (int64_t x = 0; x < keep_w; ++x)
    for (int64_t y = 0; y < keep_h; ++y) cells[static_cast<size_t>(x * h + y)] = std::move(cells_[Index(x, y)]);
  cells_ = std::move(cells);
  w_ = w;
  h_ = h;
}

void DsGrid::Clear(const RValue& v) { std::fill(cells_.begin(), cells_.end(), v); }

void DsGrid::Combine(int64_t x, int64_t y, CellOp op, const RValue& v) {
  if (Holds(x, y)) CombineCell(cells_[Index(x, y)], op, v);
}

GridArea DsGrid::Rectangle(int64_t x1, int64_t y1, int64_t x2, int64_t y2) const {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  GridArea a;
  // A rectangle wholly outside ends up with its bounds crossed: columns 7 to 9 of a grid 5 wide
  // become 7..4, which ForEach never enters.
  a.x1 = std::max<int64_t>(x1, 0);
  a.x2 = std::min(x2, w_ - 1);
  a.y1 = std::max<int64_t>(y1, 0);
  a.y2 = std::min(y2, h_ - 1);
  return a;
}

GridArea DsGrid::Disk(double xm, double ym, double r) const {
  GridArea a;
  // The box is rounded outwards and Contains trims it: xm = 2.5 and r = 1 give columns 1..4, of
  // which 1 and 4 then fail the distance test.
  if (!ClipSpan(std::floor(xm - r), std::ceil(xm + r), w_, a.x1, a.x2) ||
      !ClipSpan(std::floor(ym - r), std::ceil(ym + r), h_, a.y1, a.y2))
    return GridArea{};
  a.disk = true;
  a.xm = xm;
  a.ym = ym;
  a.r = r;
  return a;
}

// When f returns false the walk ends at once, leaving both loops; f returns true to go on.
template <class F>
void DsGrid::ForEach(const GridArea& area, F&& f) const {
  for (int64_t x = area.x1; x <= area.x2; ++x)
    for (int64_t y = area.y1; y <= area.y2; ++y)
      if (area.Contains(x, y) && !f(x, y)) return;
}

void DsGrid::CombineArea(const GridArea& area, CellOp op, const RValue& v) {
  ForEach(area, [&](int64_t x, int64_t y) {
    CombineCell(cells_[Index(x, y)], op, v);
    return true;
  });
}

GridStats DsGrid::Statistics(const GridArea& area) const {
  GridStats stats;
  double count = 0;
  ForEach(area, [&](int64_t x, int64_t y) {
    const RValue& cell = cells_[Index(x, y)];
    if (!cell.IsReal()) return true;
    const double v = cell.Real();
    stats.sum += v;
    if (v > stats.max) stats.max = v;
    if (v < stats.min) stats.min = v;
    ++count;
    return true;
  });
  // Strings are not counted, so 2, "a" and 4 have the mean 3. Without reals the mean keeps its 0
  // and nothing is divided by zero.
  if (count > 0) stats.mean = stats.sum / count;
  return stats;
}

std::optional<std::pair<int64_t, int64_t>> DsGrid::FindValue(const GridArea& area, const RValue& v,
                                                             const ValueOrder& order) const {
  std::optional<std::pair<int64_t, int64_t>> found;
  ForEach(area, [&](int64_t x, int64_t y) {
    if (!order.Equal(cells_[Index(x, y)], v)) return true;
    found.emplace(x, y);
    return false;
  });
  return found;
}

void DsGrid::CombineGridRegion(const DsGrid& source, const GridArea& from, int64_t xpos, int64_t ypos, CellOp op) {
  // Source columns whose target column xpos + (sx - from.x1) lies in this grid.
  const int64_t sx1 = std::max(from.x1, from.x1 - xpos);
  // With from.x1 = 2, from.x2 = 9, xpos = -1 and w_ = 4, source columns 3..6 remain and land in
  // columns 0..3.
  const int64_t sx2 = std::min(from.x2, from.x1 - xpos + w_ - 1);
  const int64_t sy1 = std::max(from.y1, from.y1 - ypos);
  const int64_t sy2 = std::min(from.y2, from.y1 - ypos + h_ - 1);
  // Must precede the reserve, since crossed bounds would give a meaningless cell count.
  if (sx1 > sx2 || sy1 > sy2) return;
  // Without the copy, shifting a grid one column right onto itself would write column 0 into 1 and
  // then spread that changed column into 2.
  std::vector<RValue> snapshot;
  snapshot.reserve(static_cast<size_t>((sx2 - sx1 + 1) * (sy2 - sy1 + 1)));
  for (int64_t x = sx1; x <= sx2; ++x)
    for (int64_t y = sy1; y <= sy2; ++y) snapshot.push_back(source.cells_[source.Index(x, y)]);
  size_t k = 0;
  for (int64_t x = sx1; x <= sx2; ++x)
    for (int64_t y = sy1; y <= sy2; ++y)
      CombineCell(cells_[Index(xpos + x - from.x1, ypos + y - from.y1)], op, snapshot[k++]);
}

void DsGrid::Shuffle(const RandomBelowFn& random_below) {
  ShuffleSlots(cells_.size(), random_below, [&](uint32_t a, uint32_t b) { std::swap(cells_[a], cells_[b]); });
}

void DsGrid::Write(CStream& s) const {
  WriteInt(s, kMarker);
  WriteInt(s, static_cast<int32_t>(w_));
  WriteInt(s, static_cast<int32_t>(h_));
  for (const RValue& v : cells_) WriteValue(s, v);
}

DsGrid DsGrid::ReadBody(CStream& s, const ValueOrder&) {
  const int32_t w = ReadInt(s);
  const int32_t h = ReadInt(s);
  if (!ValidSize(w, h)) ThrowCorrupt("grid size out of range");
  s.Require(static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * kValueRecordBytes);
  DsGrid grid;
  grid.w_ = w;
  grid.h_ = h;
  grid.cells_.reserve(static_cast<size_t>(w * h));
  for (int64_t i = 0; i < int64_t{w} * h; ++i) grid.cells_.push_back(ReadValue(s));
  return grid;
}

}  // namespace ludora
