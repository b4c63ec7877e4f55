/*
 * Keeps the bounding boxes of the active instances in a grid of square cells over the room, with
 * two lists beside it for boxes that span many cells and for instances without a mask sprite. Sync
 * brings it up to date from the world's touch log: it rebuilds everything, checks every entry, or
 * looks only at created and touched instances. Update compares an instance with its entry, and
 * Remove and Place move the entry. A full check gathers the moves in pending_ first and then does
 * them singly or through Refill. The slot, an entry's position in entries_, ties together
 * instance, cells and lists.
 */
#include "world/spatial_index.h"

#include <algorithm>
#include <cmath>

#include "script/instance.h"
#include "shell/context.h"
#include "world/world.h"

namespace ludora {
namespace {

// Entries spanning more cells than this go to the list of large ones.
constexpr int64_t kMaxCellsPerEntry = 16;
// The side of a cell starts at 16 and is only ever doubled, up to 16384.
constexpr int32_t kMinCell = 16, kMaxCell = 1 << 14;

// Rounds down where plain division rounds towards zero: with b = 16, -1 gives -1 and not 0, and
// -17 gives -2. Otherwise the cells on both sides of the origin would fall together. b must be
// positive.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Fills the gap with the last slot, so the order of the list is not kept. A slot that is not in
// the list is ignored.
void Erase(std::vector<int32_t>& list, int32_t slot) {
  const auto it = std::find(list.begin(), list.end(), slot);
  if (it == list.end()) return;
  *it = list.back();
  list.pop_back();
}

// Each edge is compared by itself and the limit is included: with a slack of 16, an edge held at
// 100 may lie from 84 to 116.
bool Within(const Rect& box, const Rect& held, int64_t slack) {
  auto close = [slack](int64_t a, int64_t b) { return a - b <= slack && b - a <= slack; };
  return close(box.left, held.left) && close(box.top, held.top) && close(box.right, held.right) &&
         close(box.bottom, held.bottom);
}

}  // namespace

SpatialIndex& SpatialIndexOf(World& world) { return *world.spatial; }

// With x0_ = -160 and cells of 64, x = 10 falls into 170 / 64 = cell 2. Places outside the grid
// are clamped to its first or last column, so each box has a cell.
int32_t SpatialIndex::CellX(int64_t x) const {
  return static_cast<int32_t>(std::clamp<int64_t>(FloorDiv(x - x0_, cell_), 0, nx_ - 1));
}

int32_t SpatialIndex::CellY(int64_t y) const {
  return static_cast<int32_t>(std::clamp<int64_t>(FloorDiv(y - y0_, cell_), 0, ny_ - 1));
}

void SpatialIndex::Sync(World& world, bool everything) {
  GameContext& game = world.Game();
  TouchLog& log = world.touches;
  if (!built_ || log.Generation() != generation_ || world.RoomWidth() != room_w_ ||
      world.RoomHeight() != room_h_) {
    Rebuild(world);
  } else {
    // Done before the new instances go in, as those bring a place read from the present lists.
    if (log.Order() != order_) TakePlaces(world);
    for (CInstance* inst : log.Created()) {
      // A created instance may have an entry already, and a second one would make it appear twice.
      if (SlotOf(inst) >= 0) continue;
      // Appended to its direct list when made, so it is near the end.
      const auto& direct = world.Direct(inst->object_index);
      int32_t pos = static_cast<int32_t>(direct.size()) - 1;
      while (pos >= 0 && direct[static_cast<size_t>(pos)] != inst) --pos;
      // If the search found nothing, pos is -1 and the entry stays without an object until
      // TakePlaces gives it one.
      Insert(world, inst, pos);
    }
    // SpritesChanged stands last because it walks all noted sprites, which the two flags can
    // spare.
    if (everything || log.All() || SpritesChanged(game)) {
      CheckAll(world);
    } else {
      auto check = [&](const CInstance* inst) {
        const int32_t slot = SlotOf(inst);
        // A touched instance without an entry is passed over.
        if (slot >= 0) Update(game, slot);
      };
      for (const CInstance* inst : log.Closed()) check(inst);
      for (const CInstance* inst : log.Open()) check(inst);
    }
  }
  // Must follow the last use of the log's lists above.
  log.Looked();
  // The limit grows with the index: 1000 entries give 4096, 3000 give 6000.
  log.SetLimit(std::max<size_t>(4096, 2 * entries_.size()));
}

// The slot is kept in the instance, where it is at hand; a copied instance
// carries one that names another instance.
int32_t SpatialIndex::SlotOf(const CInstance* inst) const {
  // The range is tested before the entry is read; the comparison of pointers then turns down a
  // slot that belongs to another instance.
  const int32_t slot = inst->index_slot;
  return slot >= 0 && static_cast<size_t>(slot) < entries_.size() && entries_[slot].inst == inst ? slot : -1;
}

void SpatialIndex::Rebuild(World& world) {
  GameContext& game = world.Game();
  const TouchLog& log = world.touches;
  generation_ = log.Generation();
  room_w_ = world.RoomWidth();
  room_h_ = world.RoomHeight();
  built_ = true;
  entries_.clear();
  large_.clear();
  boxless_.clear();
  sprites_.clear();
  noted_.clear();
  ++full_checks_;

  // Cells about twice the typical box, over the room and a margin around
  // it; places beyond fall into the border cells.
  const auto& active = world.Active();
  double extent = 0;
  int counted = 0;
  for (const auto& inst : active) {
    if (MaskSprite(game, *inst) == nullptr) continue;
    const Rect b = BoundingBox(game, *inst);
    // Takes the longer side; the edges are inclusive, hence the 1.
    extent += std::max<double>(b.right - b.left + 1, b.bottom - b.top + 1);
    ++counted;
  }
  // An average side of 20 asks for at least 40, so the cell goes 16, 32, 64. Without any boxes 32
  // is assumed, which gives 64 too.
  const double typical = counted > 0 ? extent / counted : 32;
  cell_ = kMinCell;
  while (cell_ < kMaxCell && cell_ < 2 * typical) cell_ *= 2;
  const int64_t w = std::max(room_w_, 1), h = std::max(room_h_, 1);
  const size_t max_cells = std::max<size_t>(4096, 4 * active.size());
  for (;;) {
    // For a room of 640 by 480 and cells of 64 the margin is 160, which makes 15 by 13 cells. If
    // there are too many cells, the side doubles and the margin is worked out again, until they
    // fit or the largest side is reached.
    const int64_t margin = std::max<int64_t>(2 * cell_, std::max(w, h) / 4);
    x0_ = -margin;
    y0_ = -margin;
    nx_ = static_cast<int32_t>((w + 2 * margin + cell_ - 1) / cell_);
    ny_ = static_cast<int32_t>((h + 2 * margin + cell_ - 1) / cell_);
    if (static_cast<size_t>(nx_) * static_cast<size_t>(ny_) <= max_cells || cell_ >= kMaxCell) break;
    cell_ *= 2;
  }
  cells_.assign(static_cast<size_t>(nx_) * static_cast<size_t>(ny_), {});
  // How far a box may drift from the copy in its cells before they are rewritten: 16 for cells of
  // 64.
  slack_ = cell_ / 4;
  spills_.clear();
  spills_used_ = 0;
  ++rebuilds_;

  // Needs the finished grid, as each entry is placed at once. The places are left at -1 because
  // TakePlaces finds them all in one pass, without a search for each instance.
  for (const auto& inst : active) Insert(world, inst.get(), -1);
  TakePlaces(world);
}

// The places in the direct lists, which change when the active list is
// sorted by depth; the candidates found with the old ones are stale.
void SpatialIndex::TakePlaces(World& world) {
  const GameContext& game = world.Game();
  order_ = world.touches.Order();
  ++places_;
  objects_before_.resize(entries_.size());
  for (size_t slot = 0; slot < entries_.size(); ++slot) {
    // The old object is kept for the comparison below, so that only cells with a changed object
    // are rewritten. An entry found in no direct list stays at -1.
    objects_before_[slot] = entries_[slot].object;
    entries_[slot].object = entries_[slot].direct_pos = -1;
  }
  for (int object = 0; object < game.res.objects.Count(); ++object) {
    const auto& direct = world.Direct(object);
    for (size_t k = 0; k < direct.size(); ++k) {
      const int32_t slot = SlotOf(direct[k]);
      if (slot < 0) continue;
      entries_[slot].object = object;
      entries_[slot].direct_pos = static_cast<int32_t>(k);
    }
  }
  // The cells name each entry's object too.
  for (size_t slot = 0; slot < entries_.size(); ++slot) {
    const Entry& e = entries_[slot];
    if (e.object == objects_before_[slot] || e.where != kInGrid) continue;
    for (int32_t cy = e.cy0; cy <= e.cy1; ++cy)
      for (int32_t cx = e.cx0; cx <= e.cx1; ++cx)
        if (CellItem* item = FindItem(Cell(cx, cy), static_cast<int32_t>(slot))) item->object = e.object;
  }
}

void SpatialIndex::CheckAll(World& world) {
  GameContext& game = world.Game();
  ++full_checks_;
  // The shapes are noted again as Update meets each sprite. With the old ones kept, SpritesChanged
  // would go on reporting the same change.
  sprites_.clear();
  noted_.clear();
  pending_.clear();
  // From here Update records changes of place without touching the cells.
  deferring_ = true;
  for (size_t slot = 0; slot < entries_.size(); ++slot) {
    // The instances are far apart in memory: fetch the next ones early.
    if (slot + 4 < entries_.size()) PrefetchInstance(entries_[slot + 4].inst);
    Update(game, static_cast<int32_t>(slot));
  }
  deferring_ = false;
  // When many entries changed cells (every instance moving, as in most
  // steps), the cells are filled afresh, which costs about what moving a
  // few thousand entries one by one does.
  if (pending_.size() > entries_.size() / 8 + 32) {
    Refill();
    return;
  }
  // The key is the first cell an entry had before its move, so neighbouring cells are cleared one
  // after another.
  std::sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) { return a.key < b.key; });
  for (const Pending& p : pending_) {
    // Remove goes by the old place and the old cell range, so both may change only afterwards.
    Remove(p.slot);
    entries_[static_cast<size_t>(p.slot)].where = p.where;
    Place(p.slot);
  }
}

// Every entry placed again, in the order of its first cell (a counting
// sort), so that the cells are written one after the other.
void SpatialIndex::Refill() {
  ++refills_;
  for (const Pending& p : pending_) entries_[static_cast<size_t>(p.slot)].where = p.where;
  for (CellList& cell : cells_) {
    cell.count = 0;
    cell.spill = -1;
  }
  spills_used_ = 0;
  large_.clear();
  boxless_.clear();
  const size_t cells = cells_.size();
  auto cell_of = [this](const Entry& e) {
    if (e.where == kInBoxless) return size_t{0};
    return static_cast<size_t>(CellY(e.box.top)) * static_cast<size_t>(nx_) + static_cast<size_t>(CellX(e.box.left));
  };
  std::vector<uint32_t>& start = refill_start_;
  // Each count is stored one position further on, so that the running sum gives where each cell
  // begins: counts of 2, 0 and 3 become 0, 2, 2, 5, and the third cell starts at 2.
  start.assign(cells + 1, 0);
  for (const Entry& e : entries_) ++start[cell_of(e) + 1];
  for (size_t c = 0; c < cells; ++c) start[c + 1] += start[c];
  std::vector<int32_t>& order = refill_order_;
  order.resize(entries_.size());
  for (size_t slot = 0; slot < entries_.size(); ++slot) order[start[cell_of(entries_[slot])]++] = static_cast<int32_t>(slot);
  for (int32_t slot : order) Place(slot);
}

void SpatialIndex::Insert(World& world, CInstance* inst, int32_t direct_pos) {
  const int32_t slot = static_cast<int32_t>(entries_.size());
  Entry e;
  e.inst = inst;
  e.object = direct_pos >= 0 ? inst->object_index : -1;
  e.direct_pos = direct_pos;
  // No real place has this value, so Update cannot take the entry for unchanged, and Remove finds
  // nothing to take out.
  e.where = 255;  // placed by Update
  entries_.push_back(e);
  inst->index_slot = slot;
  Update(world.Game(), slot);
}

void SpatialIndex::Update(GameContext& game, int32_t slot) {
  Entry& e = entries_[static_cast<size_t>(slot)];
  const CInstance& inst = *e.inst;
  // The mask comes first and the sprite shown is the fallback. The shape is noted even if the box
  // is unchanged, since a full check has just emptied the notes.
  const int sprite = inst.mask_index >= 0 ? inst.mask_index : inst.sprite_index;
  const bool boxed = MaskSprite(game, inst) != nullptr;
  if (boxed) NoteSprite(game, sprite);
  const Rect box = BoundingBox(game, inst);
  const uint8_t where = boxed ? kInGrid : kInBoxless;
  if (e.where == where && e.box == box) return;
  NoteMoved(slot);
  if (e.where == kInGrid && where == kInGrid) {
    // Still in the same cells: only the box changes.
    if (CellX(box.left) == e.cx0 && CellX(box.right) == e.cx1 && CellY(box.top) == e.cy0 &&
        CellY(box.bottom) == e.cy1) {
      e.box = box;
      // The cells may hold a slightly old box. With a slack of 16 and steps of 5 to the right,
      // three steps pass and the fourth, 20 away, rewrites it; the distance is measured from the
      // held box, so small steps add up.
      if (Within(box, e.held, slack_)) return;
      if (deferring_) {
        pending_.push_back({CellKey(e), slot, where});
        return;
      }
      e.held = box;
      for (int32_t cy = e.cy0; cy <= e.cy1; ++cy)
        for (int32_t cx = e.cx0; cx <= e.cx1; ++cx)
          if (CellItem* item = FindItem(Cell(cx, cy), slot)) item->box = box;
      return;
    }
  }
  if (deferring_) {
    // The new box is stored at once, but where must keep its old value until the entry is removed.
    pending_.push_back({CellKey(e), slot, where});
    e.box = box;
    return;
  }
  Remove(slot);
  e.box = box;
  e.where = where;
  Place(slot);
}

// Cells are numbered row by row: with 15 columns, column 3 of row 2 is 33. Entries outside the
// grid share the key 0.
uint64_t SpatialIndex::CellKey(const Entry& e) const {
  return e.where == kInGrid ? static_cast<uint64_t>(e.cy0) * static_cast<uint64_t>(nx_) + static_cast<uint64_t>(e.cx0) : 0;
}

void SpatialIndex::Place(int32_t slot) {
  Entry& e = entries_[static_cast<size_t>(slot)];
  // An empty range, from 0 to -1, so that a loop over the cells of an entry outside the grid does
  // nothing.
  e.cx0 = e.cy0 = 0;
  e.cx1 = e.cy1 = -1;
  if (e.where == kInBoxless) {
    boxless_.push_back(slot);
    return;
  }
  const int32_t cx0 = CellX(e.box.left), cx1 = CellX(e.box.right);
  const int32_t cy0 = CellY(e.box.top), cy1 = CellY(e.box.bottom);
  // Four by four cells are 16 and stay in the grid; five by four are 20 and go to the large list.
  if (int64_t{cx1 - cx0 + 1} * (cy1 - cy0 + 1) > kMaxCellsPerEntry) {
    e.where = kInLarge;
    large_.push_back(slot);
    return;
  }
  e.where = kInGrid;
  // From now on this is the box that the cells hold, which Update measures the drift from.
  e.held = e.box;
  e.cx0 = cx0, e.cx1 = cx1, e.cy0 = cy0, e.cy1 = cy1;
  for (int32_t cy = cy0; cy <= cy1; ++cy)
    for (int32_t cx = cx0; cx <= cx1; ++cx) PushItem(Cell(cx, cy), CellItem{e.box, slot, e.object, cx == cx0, cy == cy0});
}

void SpatialIndex::Remove(int32_t slot) {
  const Entry& e = entries_[static_cast<size_t>(slot)];
  switch (e.where) {
    case kInGrid:
      for (int32_t cy = e.cy0; cy <= e.cy1; ++cy)
        for (int32_t cx = e.cx0; cx <= e.cx1; ++cx) EraseItem(Cell(cx, cy), slot);
      break;
    case kInLarge: Erase(large_, slot); break;
    case kInBoxless: Erase(boxless_, slot); break;
    default: break;
  }
}

void SpatialIndex::PushItem(CellList& cell, const CellItem& item) {
  // The first kNear items lie in the cell itself and later ones in its spill list; count covers
  // both.
  if (cell.count >= kNear) {
    if (cell.spill < 0) {
      // Spill lists are kept when the cells are filled afresh, for their
      // buffers.
      if (spills_used_ == spills_.size()) spills_.emplace_back();
      cell.spill = static_cast<int32_t>(spills_used_++);
      spills_[static_cast<size_t>(cell.spill)].clear();
    }
    spills_[static_cast<size_t>(cell.spill)].push_back(item);
  } else {
    cell.near[cell.count] = item;
  }
  ++cell.count;
}

SpatialIndex::CellItem* SpatialIndex::FindItem(CellList& cell, int32_t slot) {
  for (uint32_t k = 0; k < cell.count; ++k)
    if (ItemAt(cell, k).slot == slot) return &ItemAt(cell, k);
  return nullptr;
}

// Moves the last item into the gap, so the items stay without holes but not in order. An emptied
// spill list stays with its cell for the next overflow.
void SpatialIndex::EraseItem(CellList& cell, int32_t slot) {
  CellItem* item = FindItem(cell, slot);
  if (item == nullptr) return;
  *item = ItemAt(cell, cell.count - 1);
  // Tested before the count drops: above kNear, the last item was in the spill list.
  if (cell.count > kNear) spills_[static_cast<size_t>(cell.spill)].pop_back();
  --cell.count;
}

void SpatialIndex::NoteMoved(int32_t slot) {
  const auto k = static_cast<size_t>(slot);
  if (k >= moved_flag_.size()) moved_flag_.resize(std::max(k + 1, entries_.size()), 0);
  // The flag keeps a slot from being listed twice, however often it moves before ClearMoved.
  if (moved_flag_[k]) return;
  moved_flag_[k] = 1;
  moved_.push_back(slot);
}

void SpatialIndex::ClearMoved() {
  // Resets only the flags of listed slots, so the cost follows the number of moves and not the
  // size of the index.
  for (int32_t slot : moved_)
    if (static_cast<size_t>(slot) < moved_flag_.size()) moved_flag_[static_cast<size_t>(slot)] = 0;
  moved_.clear();
  moved_flag_.resize(entries_.size(), 0);
}

uint64_t SpatialIndex::ActivePosition(World& world, const CInstance& inst) {
  const auto& active = world.Active();
  auto it = active_pos_.find(&inst);
  // A remembered position is used only if the instance is still there. Otherwise the whole map is
  // made anew, and an instance that is not active gives the size of the list.
  if (it != active_pos_.end() && it->second < active.size() && active[it->second].get() == &inst) return it->second;
  active_pos_.clear();
  for (size_t k = 0; k < active.size(); ++k) active_pos_[active[k].get()] = k;
  it = active_pos_.find(&inst);
  return it != active_pos_.end() ? it->second : active.size();
}

// Boxes depend on the mask sprite's origin and box: a sprite changed at run
// time moves the boxes of every instance showing it.
void SpatialIndex::NoteSprite(const GameContext& game, int sprite) {
  if (sprite < 0) return;
  if (static_cast<size_t>(sprite) >= noted_.size()) noted_.resize(static_cast<size_t>(sprite) + 1, 0);
  // Noted once until noted_ is cleared, so the shape kept is the one from the first meeting.
  if (noted_[static_cast<size_t>(sprite)]) return;
  noted_[static_cast<size_t>(sprite)] = 1;
  const CSprite* s = game.res.sprites.Get(sprite);
  sprites_.push_back(SpriteShape{sprite, s != nullptr, s ? s->origin_x : 0, s ? s->origin_y : 0, s ? s->box : Rect{}});
}

bool SpatialIndex::SpritesChanged(const GameContext& game) const {
  for (const SpriteShape& shape : sprites_) {
    const CSprite* s = game.res.sprites.Get(shape.sprite);
    // Built just as in NoteSprite, so that a plain comparison will do; a sprite that has gone
    // missing differs by its flag.
    const SpriteShape now{shape.sprite, s != nullptr, s ? s->origin_x : 0, s ? s->origin_y : 0, s ? s->box : Rect{}};
    if (!(now == shape)) return true;
  }
  return false;
}

}  // namespace ludora
