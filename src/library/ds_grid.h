// A grid of w x h values; cell (x, y) is column x, row y. Cells are stored
// and visited column by column (x outer, y inner), which is also the order
// of the text form and of the "first" cell in value searches.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "library/ds_list.h"
#include "library/ds_value.h"

namespace ludora {

enum class CellOp { kSet, kAdd, kMultiply };

// set: the cell becomes v. add: reals add, strings append (cell first),
// mixed kinds take v. multiply: reals multiply, anything else is unchanged.
void CombineCell(RValue& cell, CellOp op, const RValue& v);

// The cells a region function visits: a rectangle inside the grid
// (inclusive; empty when x1 > x2 or y1 > y2), optionally only those within
// distance r of (xm, ym).
struct GridArea {
  int64_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  bool disk = false;
  double xm = 0, ym = 0, r = 0;
  bool Contains(int64_t x, int64_t y) const;
};

// The maximum starts at -1e8 and the minimum at 1e8, as games expect: an
// area without reals, or whose reals all lie beyond that bound, gives it.
struct GridStats {
  double sum = 0;
  double max = -100000000;
  double min = 100000000;
  double mean = 0;
};

class DsGrid {
 public:
  static constexpr int32_t kMarker = 601;
  // The most cells a grid may have (16 bytes each, so 1 GiB).
  static constexpr int64_t kMaxCells = int64_t{1} << 26;
  static bool ValidSize(int64_t w, int64_t h);

  DsGrid() = default;
  DsGrid(int64_t w, int64_t h) { Resize(w, h); }  // w and h must pass ValidSize

  void Resize(int64_t w, int64_t h);  // cells inside both sizes keep their values
  int64_t Width() const { return w_; }
  int64_t Height() const { return h_; }
  bool Holds(int64_t x, int64_t y) const { return x >= 0 && x < w_ && y >= 0 && y < h_; }
  RValue Get(int64_t x, int64_t y) const { return Holds(x, y) ? cells_[Index(x, y)] : RValue(); }
  void Clear(const RValue& v);
  void Combine(int64_t x, int64_t y, CellOp op, const RValue& v);  // ignored outside

  // Corners in any order, clipped to the grid. Coordinates must lie within
  // +-2^53 so that sums of two cannot overflow.
  GridArea Rectangle(int64_t x1, int64_t y1, int64_t x2, int64_t y2) const;
  // Columns floor(xm - r) .. ceil(xm + r) and rows likewise, clipped, and
  // cells with (x - xm)^2 + (y - ym)^2 <= r^2.
  GridArea Disk(double xm, double ym, double r) const;

  void CombineArea(const GridArea& area, CellOp op, const RValue& v);
  GridStats Statistics(const GridArea& area) const;  // over the cells holding reals
  // The first cell of the area equal to v.
  std::optional<std::pair<int64_t, int64_t>> FindValue(const GridArea& area, const RValue& v,
                                                       const ValueOrder& order) const;
  // Combines the source's rectangle (normalised and clipped to the source)
  // into this grid with its corner at (xpos, ypos), cut to fit. The source
  // is read from a snapshot, so source and target may be the same grid.
  void CombineGridRegion(const DsGrid& source, const GridArea& from, int64_t xpos, int64_t ypos, CellOp op);
  void Shuffle(const RandomBelowFn& random_below);  // 8 * w * h swaps

  // Text form: marker, w, h, the cells column by column.
  void Write(CStream& s) const;
  static DsGrid ReadBody(CStream& s, const ValueOrder&);

 private:
  size_t Index(int64_t x, int64_t y) const { return static_cast<size_t>(x * h_ + y); }
  template <class F>
  void ForEach(const GridArea& area, F&& f) const;

  int64_t w_ = 0;
  int64_t h_ = 0;
  std::vector<RValue> cells_;
};

}  // namespace ludora
