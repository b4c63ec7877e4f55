// The instances of one object whose boxes overlap those of another (or the
// same) object's instances, found for all of them at once: the boxes are
// sorted into a grid of their own and walked in space order, so that every
// look-up is near the previous one in memory, however many instances there
// are. The collision phase then takes each instance's candidates by its
// place in its direct list instead of asking the spatial index, whose cells
// it would visit in list order, that is all over memory.
//
// The candidates hold while the boxes they were found with do: the spatial
// index notes every entry whose box changes (SpatialIndex::Moved), and the
// phase treats those apart.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "gamefile/resource_records.h"

namespace ludora {

class CInstance;
class SpatialIndex;

class CollisionCandidates {
 public:
  struct Candidate {
    int32_t pos;     // its place in the other object's direct list
    int32_t slot;    // its spatial index entry
    CInstance* inst;  // that entry's instance (the same while the entry has not moved)
  };

  // Finds the pairs (a of object i, b of object j) with overlapping boxes
  // and starts the index's list of moved entries afresh. False when the
  // boxes are too uneven for the grid (many far larger than the rest):
  // then the index answers every question.
  bool Build(SpatialIndex& index, int i, int j);
  // Still true to the index: no rebuild, not too many moved entries.
  bool Current(const SpatialIndex& index) const;
  // The candidates of the instance at place `pos` of i's direct list, in
  // ascending place; empty beyond the places known when built.
  std::span<const Candidate> Of(int32_t pos) const;
  bool Knows(int32_t pos) const { return pos >= 0 && static_cast<size_t>(pos) + 1 < row_start_.size(); }
  // The index entry of the instance at place `pos` of i's direct list when
  // built, or -1 (pos must be known).
  int32_t SlotAt(int32_t pos) const { return a_slot_[static_cast<size_t>(pos)]; }
  // Asks for the instances the candidates of `pos` name, which lie
  // anywhere in memory, before they are tested.
  void Fetch(int32_t pos) const;

 private:
  struct Item {
    Rect box;
    int32_t pos;
    int32_t slot;
    uint8_t side;  // kSideA: of object i, kSideB: of object j
    CInstance* inst;
  };
  struct Found {
    int32_t a_pos;
    Candidate b;
  };
  static constexpr uint8_t kSideA = 1, kSideB = 2;

  bool Collect(const SpatialIndex& index, int i, int j);
  void SortIntoCells();
  void FindPairs();
  void MakeRows();
  int32_t CellX(int32_t x) const;
  int32_t CellY(int32_t y) const;

  std::vector<Item> items_, sorted_, big_;
  std::vector<uint32_t> cell_start_;
  std::vector<Found> found_;
  std::vector<uint32_t> row_start_;
  std::vector<int32_t> a_slot_;  // by place in i's direct list
  std::vector<Candidate> rows_;
  int64_t x0_ = 0, y0_ = 0;
  int32_t cell_ = 32, nx_ = 1, ny_ = 1;
  int32_t max_a_pos_ = -1;
  uint64_t places_ = 0;
  size_t moved_limit_ = 0;
};

}  // namespace ludora
