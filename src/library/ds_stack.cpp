/*
 * Pops and reads the back of one vector, and writes that vector to a stream or rebuilds it from
 * one.
 */
#include "library/ds_stack.h"

namespace ludora {

RValue DsStack::Pop() {
  if (items_.empty()) return {};
  RValue top = std::move(items_.back());
  items_.pop_back();
  return top;
}

RValue DsStack::Top() const { return items_.empty() ? RValue() : items_.back(); }

void DsStack::Write(CStream& s) const {
  WriteInt(s, kMarker);
  WriteInt(s, static_cast<int32_t>(items_.size()));
  for (const RValue& v : items_) WriteValue(s, v);
}

// Starts at the count: the marker that Write puts first must already have been read.
DsStack DsStack::ReadBody(CStream& s, const ValueOrder&) {
  DsStack stack;
  const int32_t count = ReadCount(s, kValueRecordBytes);
  stack.items_.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) stack.items_.push_back(ReadValue(s));
  return stack;
}

}  // namespace ludora
