// The instances of one object whose boxes overlap those of another (or the
// same) object's instances, found for all of them at once: the spatial
// index's cells, which already hold every box in space order, are walked
// one after the other, so that every look-up is near the previous one in
// memory, however many instances there are. The collision phase then takes each instance's candidates by its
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
  // and starts the index's list of moved entries afresh.
  void Build(SpatialIndex& index, int i, int j);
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
  struct Found {
    int32_t a_pos;
    Candidate b;
  };

  void FindPairs(const SpatialIndex& index, int i, int j);
  void MakeRows();

  struct Side {
    int32_t pos, slot;
  };
  std::vector<Side> a_;  // i's boxed entries, in the order they were found
  std::vector<Found> found_;
  std::vector<uint32_t> row_start_, next_;
  std::vector<int32_t> a_slot_;  // by place in i's direct list
  std::vector<Candidate> rows_;
  uint64_t places_ = 0;
  size_t moved_limit_ = 0;
};

}  // namespace ludora
