// A bound on what decompression may produce across many blocks.
#pragma once

#include <cstdint>

namespace ludora {

// Bounds the bytes every inflation on this thread produces together while
// the scope lasts (a scope within another spends the outer one's bytes too),
// so that many records, each within its own limit, cannot add up to more
// than their file allows.
// Going past it throws StreamError.
class InflateBudget {
 public:
  explicit InflateBudget(uint64_t bytes);
  ~InflateBudget();
  InflateBudget(const InflateBudget&) = delete;
  InflateBudget& operator=(const InflateBudget&) = delete;
  // The bytes left in the innermost scope; null outside every scope.
  static uint64_t* Left();

 private:
  uint64_t left_, start_;
  InflateBudget* outer_;
};

}  // namespace ludora
