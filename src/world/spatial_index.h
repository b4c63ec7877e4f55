// A uniform grid over the room holding every active instance by its
// bounding box, so that collision tests look only at instances near the
// place in question. It is exact: before answering, Sync() re-checks every
// instance the touch log names (world/touch_log.h), so the boxes it holds
// are the instances' current boxes. Instances whose box spans many cells
// sit in a list of large ones, instances without a mask sprite in a list of
// their own (their "box" is the far-away point kNoBox).
//
// Order: each entry knows its place in its object's direct list, so callers
// can visit candidates in the order the lists define.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gamefile/resource_records.h"
#include "world/collision_candidates.h"
#include "world/instance_state.h"

namespace ludora {

class CInstance;
class GameContext;
class World;

class SpatialIndex {
 public:
  enum : uint8_t { kInGrid = 0, kInLarge = 1, kInBoxless = 2 };
  struct Entry {
    CInstance* inst = nullptr;
    Rect box;
    int32_t cx0 = 0, cy0 = 0, cx1 = -1, cy1 = -1;  // cells covered; empty when in a list
    int32_t object = -1;                           // the direct list it is in
    int32_t direct_pos = 0;                        // its place there
    uint8_t where = 0;                             // kInGrid, kInLarge or kInBoxless
    Rect held;  // the box its cell items hold: no side further than the slack from box
  };

  // Brings every box up to date. `everything` re-checks all instances
  // (after the motion of a step), else only those the touch log names.
  void Sync(World& world, bool everything = false);

  // Calls f(const Entry&) once for each entry whose box overlaps r.
  template <class F>
  void ForEachOverlapping(const Rect& r, F&& f) const;

  // The place of an indexed instance in the active list.
  uint64_t ActivePosition(World& world, const CInstance& inst);

  // A buffer for the callers' candidates (no game code runs while they
  // use it).
  struct Candidate {
    uint64_t key;
    CInstance* inst;
    Rect box;  // its entry's box, where the caller needs it
  };
  std::vector<Candidate> scratch;

  // The collision pairs, kept by the collision phase (collision_phase.h).
  std::vector<std::pair<int, int>> pairs;
  int pairs_version = -1, pairs_objects = -1;
  // The collision phase's candidates, kept so their buffers are reused.
  CollisionCandidates candidates;

  // Calls f(slot) for each entry in the cells of object `object`, in the
  // order of its first cell, rows of cells one after the other; entries in
  // the lists of large or boxless ones are not visited.
  template <class F>
  void ForEachInCellOrder(int32_t object, F&& f) const;
  // Calls f(const Entry&) once for each entry of object `object` in the
  // cells or the large list whose box overlaps that of the entry in the
  // cells at `slot`: the cells of its box are all there is to read.
  template <class F>
  void ForEachOverlappingEntry(int32_t slot, int32_t object, F&& f) const;
  const std::vector<int32_t>& Large() const { return large_; }

  size_t Size() const { return entries_.size(); }
  const std::vector<Entry>& Entries() const { return entries_; }
  // The entry of an indexed instance, or -1.
  int32_t SlotOf(const CInstance* inst) const;
  int32_t CellSize() const { return cell_; }
  // Counts the times the entries were made afresh (slots then change).
  uint64_t Rebuilds() const { return rebuilds_; }
  // Changes whenever the entries' places in the direct lists may have
  // changed (a rebuild or a new order of the lists).
  uint64_t Places() const { return places_; }
  // The entries whose box or list changed, or that were made, since
  // ClearMoved(): what candidates found in bulk beforehand do not know.
  void ClearMoved();
  const std::vector<int32_t>& Moved() const { return moved_; }
  bool MovedSince(int32_t slot) const {
    return static_cast<size_t>(slot) >= moved_flag_.size() || moved_flag_[static_cast<size_t>(slot)] != 0;
  }
  // Full re-checks done (for tests of the touch log), and those of them
  // that filled the cells afresh.
  uint64_t FullChecks() const { return full_checks_; }
  uint64_t Refills() const { return refills_; }

 private:
  // What a cell holds of each entry in it: enough to tell whether the entry
  // answers a query without reading the entry (or its instance), which at
  // tens of thousands of instances are cache misses.
  struct CellItem {
    Rect box;
    int32_t slot;
    int32_t object;                // the entry's, so that walks by object need not read it
    bool first_column, first_row;  // the entry's first cell is in them
  };
  // A cell keeps its first items in place (most cells hold one or two), so
  // a query reads one piece of memory per cell; more spill into spills_.
  static constexpr uint32_t kNear = 2;
  struct CellList {
    CellItem near[kNear];
    uint32_t count = 0;
    int32_t spill = -1;
  };
  CellItem& ItemAt(CellList& cell, uint32_t k) {
    return k < kNear ? cell.near[k] : spills_[static_cast<size_t>(cell.spill)][k - kNear];
  }
  void PushItem(CellList& cell, const CellItem& item);
  CellItem* FindItem(CellList& cell, int32_t slot);
  void EraseItem(CellList& cell, int32_t slot);
  template <class F>
  void ForEachItem(const CellList& cell, F&& f) const {
    const uint32_t near = cell.count < kNear ? cell.count : kNear;
    for (uint32_t k = 0; k < near; ++k) f(cell.near[k]);
    if (cell.count > kNear)
      for (const CellItem& item : spills_[static_cast<size_t>(cell.spill)]) f(item);
  }
  struct SpriteShape {
    int sprite;
    bool exists;
    int32_t ox, oy;
    Rect box;
    bool operator==(const SpriteShape&) const = default;
  };

  void NoteMoved(int32_t slot);
  uint64_t CellKey(const Entry& e) const;
  void Rebuild(World& world);
  void TakePlaces(World& world);
  void CheckAll(World& world);
  void Refill();
  void Insert(World& world, CInstance* inst, int32_t direct_pos);
  void Update(GameContext& game, int32_t slot);
  void Place(int32_t slot);
  void Remove(int32_t slot);
  bool SpritesChanged(const GameContext& game) const;
  void NoteSprite(const GameContext& game, int sprite);
  int32_t CellX(int64_t x) const;
  int32_t CellY(int64_t y) const;
  CellList& Cell(int32_t cx, int32_t cy) { return cells_[static_cast<size_t>(cy) * nx_ + cx]; }
  const CellList& Cell(int32_t cx, int32_t cy) const {
    return cells_[static_cast<size_t>(cy) * nx_ + cx];
  }

  std::vector<Entry> entries_;
  std::unordered_map<const CInstance*, uint64_t> active_pos_;  // checked on use
  std::vector<CellList> cells_;
  std::vector<std::vector<CellItem>> spills_;
  size_t spills_used_ = 0;  // the first ones are in use, the rest kept for their buffers
  std::vector<int32_t> large_;
  std::vector<int32_t> boxless_;
  std::vector<SpriteShape> sprites_;  // the mask sprites the boxes were made from
  std::vector<uint8_t> noted_;        // by sprite index: in sprites_
  int64_t x0_ = 0, y0_ = 0;           // room coordinates of cell (0, 0)
  int32_t cell_ = 64, nx_ = 1, ny_ = 1;
  // How far a box may move before its cell items are rewritten: most
  // moves then touch only the entry, at the price of a few more entries
  // read by queries.
  int32_t slack_ = 16;
  int room_w_ = -1, room_h_ = -1;
  uint64_t generation_ = ~uint64_t{0};
  uint64_t full_checks_ = 0;
  uint64_t refills_ = 0;
  uint64_t rebuilds_ = 0;
  uint64_t places_ = 0;
  uint64_t order_ = 0;  // the touch log's order the places were taken in
  std::vector<int32_t> objects_before_;  // TakePlaces' buffer
  // Cell changes of a full re-check, done afterwards in cell order so that
  // neighbouring cells are visited one after the other.
  struct Pending {
    uint64_t key;
    int32_t slot;
    uint8_t where;
  };
  std::vector<Pending> pending_;
  std::vector<uint32_t> refill_start_;  // Refill's counting sort, kept for its buffers
  std::vector<int32_t> refill_order_;
  bool deferring_ = false;
  std::vector<int32_t> moved_;
  std::vector<uint8_t> moved_flag_;  // by slot
  bool built_ = false;
};

// The world's index, made on first use.
SpatialIndex& SpatialIndexOf(World& world);

template <class F>
void SpatialIndex::ForEachOverlapping(const Rect& r, F&& f) const {
  auto overlaps = [&r](const Rect& b) {
    return b.left <= r.right && r.left <= b.right && b.top <= r.bottom && r.top <= b.bottom;
  };
  if (r.left > r.right || r.top > r.bottom) return;
  const int64_t s = slack_;
  auto near = [&r, s](const Rect& b) {
    return b.left <= r.right + s && r.left - s <= b.right && b.top <= r.bottom + s && r.top - s <= b.bottom;
  };
  for (int32_t slot : large_)
    if (overlaps(entries_[slot].box)) f(entries_[slot]);
  if (!boxless_.empty() && overlaps(Rect{kNoBox, kNoBox, kNoBox, kNoBox}))
    for (int32_t slot : boxless_) f(entries_[slot]);
  const int32_t qx0 = CellX(r.left), qx1 = CellX(r.right), qy0 = CellY(r.top), qy1 = CellY(r.bottom);
  for (int32_t cy = qy0; cy <= qy1; ++cy) {
    for (int32_t cx = qx0; cx <= qx1; ++cx) {
      // Reported from one cell only: the first both ranges share, which
      // is the entry's first column (row) or the query's.
      const bool query_column = cx == qx0, query_row = cy == qy0;
      ForEachItem(Cell(cx, cy), [&](const CellItem& item) {
        if ((item.first_column || query_column) && (item.first_row || query_row) && near(item.box) &&
            overlaps(entries_[item.slot].box))
          f(entries_[item.slot]);
      });
    }
  }
}

template <class F>
void SpatialIndex::ForEachInCellOrder(int32_t object, F&& f) const {
  for (const CellList& cell : cells_)
    ForEachItem(cell, [&](const CellItem& item) {
      if (item.object == object && item.first_column && item.first_row) f(item.slot);
    });
}

template <class F>
void SpatialIndex::ForEachOverlappingEntry(int32_t slot, int32_t object, F&& f) const {
  const Entry& a = entries_[static_cast<size_t>(slot)];
  const Rect& r = a.box;
  auto overlaps = [&r](const Rect& b) {
    return b.left <= r.right && r.left <= b.right && b.top <= r.bottom && r.top <= b.bottom;
  };
  const int64_t s = slack_;
  auto near = [&r, s](const Rect& b) {
    return b.left <= r.right + s && r.left - s <= b.right && b.top <= r.bottom + s && r.top - s <= b.bottom;
  };
  for (int32_t k : large_)
    if (entries_[k].object == object && overlaps(entries_[k].box)) f(entries_[k]);
  for (int32_t cy = a.cy0; cy <= a.cy1; ++cy) {
    for (int32_t cx = a.cx0; cx <= a.cx1; ++cx) {
      const bool query_column = cx == a.cx0, query_row = cy == a.cy0;
      ForEachItem(Cell(cx, cy), [&](const CellItem& item) {
        if (item.object == object && (item.first_column || query_column) && (item.first_row || query_row) &&
            near(item.box) && overlaps(entries_[item.slot].box))
          f(entries_[item.slot]);
      });
    }
  }
}

}  // namespace ludora
