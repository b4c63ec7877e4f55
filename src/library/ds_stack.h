// A stack of values; the top is the last element.
#pragma once

#include <vector>

#include "library/ds_value.h"

namespace ludora {

class DsStack {
 public:
  static constexpr int32_t kMarker = 101;

  size_t Size() const { return items_.size(); }
  void Clear() { items_.clear(); }
  void Push(RValue v) { items_.push_back(std::move(v)); }
  RValue Pop();                   // the real 0 when empty
  RValue Top() const;             // the real 0 when empty

  // Text form: marker, count, the values from the bottom.
  void Write(CStream& s) const;
  static DsStack ReadBody(CStream& s, const ValueOrder&);

 private:
  std::vector<RValue> items_;
};

}  // namespace ludora
