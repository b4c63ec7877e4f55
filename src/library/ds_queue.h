// A queue kept as one array with a head index (the first element not yet
// dequeued) and an end index (one past the last). The array, its capacity
// and the stale slots before the head all show in the text form, so it is
// modelled exactly: it grows by 16 slots when full, and after a dequeue it
// moves the remaining elements to the front once the head is at least 17
// and past half of the end.
#pragma once

#include <vector>

#include "library/ds_value.h"

namespace ludora {

class DsQueue {
 public:
  static constexpr int32_t kMarker = 201;
  static constexpr size_t kGrowth = 16;
  static constexpr size_t kCompactFrom = 17;

  size_t Size() const { return end_ - head_; }
  // Empties the queue and frees its array, so a cleared queue writes the
  // same text as a new one.
  void Clear() { *this = DsQueue(); }
  void Enqueue(RValue v);
  RValue Dequeue();     // the real 0 when empty
  RValue Head() const;  // the real 0 when empty
  RValue Tail() const;  // the real 0 when empty

  size_t HeadIndex() const { return head_; }
  size_t EndIndex() const { return end_; }
  size_t Capacity() const { return slots_.size(); }

  // Text form: marker, end, head, capacity, then every slot of the array.
  void Write(CStream& s) const;
  static DsQueue ReadBody(CStream& s, const ValueOrder&);

 private:
  void Compact();

  std::vector<RValue> slots_;  // size() is the capacity
  size_t head_ = 0;
  size_t end_ = 0;
};

}  // namespace ludora
