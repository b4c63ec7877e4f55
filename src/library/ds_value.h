// What every data structure shares: the comparison of elements with its
// adjustable precision, and the pieces of the text form (the values and
// counts of script/value_io.h, the hex wrapping).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "base/stream.h"
#include "script/value.h"
#include "script/value_io.h"

namespace ludora {

inline constexpr double kDefaultPrecision = 1e-8;

// compare(a, b) -> -1, 0 or 1. Reals are equal when they differ by at most
// the precision; with precision 0 by at most max(min(|a|, |b|) * 1e-12,
// 1e-12). NaN equals NaN and is greater than the other reals. Strings compare
// byte-wise and are greater than every real. The order is antisymmetric, but
// equality under a tolerance is not transitive, so lookups must not rely on
// it being so.
struct ValueOrder {
  double precision = kDefaultPrecision;
  int operator()(const RValue& a, const RValue& b) const;
  bool Equal(const RValue& a, const RValue& b) const { return (*this)(a, b) == 0; }
};

// Raised for stored sizes and indices that contradict each other.
[[noreturn]] void ThrowCorrupt(const char* what);

enum class ReadOutcome { kRead, kOtherKind, kCorrupt };

// The text form of a structure: the hex of what `write(stream)` writes.
template <class Write>
std::string StructureText(Write&& write) {
  CStream s;
  write(s);
  return StreamToHex(s);
}

// Reads a structure's text into `target`. The whole text is parsed by
// `read_body` into a new structure first, so `target` changes only when all
// of it is sound; a text of another kind leaves it unchanged too.
template <class T, class ReadBody>
ReadOutcome ReadStructureText(std::string_view text, int32_t marker, T& target, ReadBody&& read_body) {
  try {
    CStream s;
    HexToStream(s, text);
    if (ReadInt(s) != marker) return ReadOutcome::kOtherKind;
    T parsed = read_body(s);
    target = std::move(parsed);
    return ReadOutcome::kRead;
  } catch (const StreamError&) {
    return ReadOutcome::kCorrupt;
  }
}

}  // namespace ludora
