// Which instances may have changed their bounding box since the spatial
// index last looked. Game code writes positions, sprites and scales as plain
// fields without telling anyone, but it can only write instances it holds:
// the self and other of a running event, the instances the world hands out
// (look-ups by id or object, `with` lists) and the ones it creates. The world
// logs exactly those; the index re-checks them before it answers a query.
//
// Instances of running events stay open (re-checked at every query) until
// their event ends, since their code may still move them; after that they
// are checked once more and forgotten.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ludora {

class CInstance;

class TouchLog {
 public:
  // An event (or any code with a self and other) starts and ends.
  void BeginFrame(CInstance* self, CInstance* other) {
    frames_.push_back(open_.size());
    Reached(self);
    Reached(other);
  }
  void EndFrame() {
    if (frames_.empty()) return;
    const size_t start = std::min(frames_.back(), open_.size());
    frames_.pop_back();
    closed_.insert(closed_.end(), open_.begin() + static_cast<std::ptrdiff_t>(start), open_.end());
    open_.resize(start);
    if (frames_.empty() && overflow_) {
      overflow_ = false;
      all_ = true;
    }
    Bound();
  }
  // Code got hold of this instance.
  void Reached(CInstance* inst) {
    if (inst == nullptr) return;
    if (frames_.empty()) {
      closed_.push_back(inst);
      Bound();
      return;
    }
    if (overflow_ || (!open_.empty() && open_.back() == inst)) return;
    open_.push_back(inst);
    // Code that reaches very many instances: until it ends, every question
    // looks at all instances, as a plain search would.
    if (open_.size() > limit_) overflow_ = true;
  }
  // A new instance, in creation order.
  void Created(CInstance* inst) { created_.push_back(inst); }
  // Instances were freed or the lists rebuilt: every pointer logged so far
  // may be gone, the index starts afresh.
  void ListsRebuilt() { ++generation_; }
  // The same instances in a new order (the depth sort): the boxes hold,
  // only the places in the lists changed.
  void ListsReordered() { ++order_; }
  // Something changed boxes in a way the log cannot follow (a sprite's
  // origin or box, a C++ caller moving instances it found by itself).
  void TouchAll() { all_ = true; }

  // ---- for the index ----
  bool InFrame() const { return !frames_.empty(); }
  uint64_t Generation() const { return generation_; }
  uint64_t Order() const { return order_; }
  bool All() const { return all_ || overflow_; }
  const std::vector<CInstance*>& Open() const { return open_; }
  const std::vector<CInstance*>& Closed() const { return closed_; }
  const std::vector<CInstance*>& Created() const { return created_; }
  // After the index has looked at everything: the closed and created
  // entries are done; the open ones stay while their events run.
  void Looked() {
    closed_.clear();
    created_.clear();
    all_ = false;
  }
  // The index looks at all instances at once when the log grows past this.
  void SetLimit(size_t limit) { limit_ = limit; }

 private:
  void Bound() {
    if (closed_.size() > limit_) {
      closed_.clear();
      all_ = true;
    }
  }

  std::vector<size_t> frames_;  // open_.size() when each running event began
  std::vector<CInstance*> open_;
  std::vector<CInstance*> closed_;
  std::vector<CInstance*> created_;
  uint64_t generation_ = 0;
  uint64_t order_ = 0;
  size_t limit_ = 4096;
  bool all_ = false;
  bool overflow_ = false;  // open_ stopped growing; everything counts as open
};

}  // namespace ludora
