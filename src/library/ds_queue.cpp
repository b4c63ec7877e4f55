#include "library/ds_queue.h"

namespace ludora {

void DsQueue::Enqueue(RValue v) {
  // std::vector grows its storage geometrically, so growing the visible
  // capacity by 16 slots stays O(1) amortised.
  if (end_ == slots_.size()) slots_.resize(slots_.size() + kGrowth);
  slots_[end_++] = std::move(v);
}

RValue DsQueue::Dequeue() {
  if (head_ == end_) return {};
  RValue v = slots_[head_++];  // the slot keeps its stale value
  Compact();
  return v;
}

RValue DsQueue::Head() const { return head_ < end_ ? slots_[head_] : RValue(); }
RValue DsQueue::Tail() const { return head_ < end_ ? slots_[end_ - 1] : RValue(); }

// Moves the remaining elements to the front; the slots after the new end
// keep what they held.
void DsQueue::Compact() {
  if (head_ < kCompactFrom || 2 * head_ <= end_) return;
  for (size_t i = head_; i < end_; ++i) slots_[i - head_] = slots_[i];
  end_ -= head_;
  head_ = 0;
}

void DsQueue::Write(CStream& s) const {
  WriteInt(s, kMarker);
  WriteInt(s, static_cast<int32_t>(end_));
  WriteInt(s, static_cast<int32_t>(head_));
  WriteInt(s, static_cast<int32_t>(slots_.size()));
  for (const RValue& v : slots_) WriteValue(s, v);
}

DsQueue DsQueue::ReadBody(CStream& s, const ValueOrder&) {
  const int32_t end = ReadInt(s);
  const int32_t head = ReadInt(s);
  const int32_t capacity = ReadCount(s, kValueRecordBytes);
  if (head < 0 || head > end || end > capacity) ThrowCorrupt("queue indices out of order");
  DsQueue queue;
  queue.slots_.reserve(static_cast<size_t>(capacity));
  for (int32_t i = 0; i < capacity; ++i) queue.slots_.push_back(ReadValue(s));
  queue.head_ = static_cast<size_t>(head);
  queue.end_ = static_cast<size_t>(end);
  return queue;
}

}  // namespace ludora
