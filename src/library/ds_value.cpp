#include "library/ds_value.h"

#include <algorithm>
#include <cmath>

#include "script/operators.h"

namespace ludora {

int ValueOrder::operator()(const RValue& a, const RValue& b) const {
  if (a.IsString() || b.IsString()) {
    if (!a.IsString()) return -1;
    if (!b.IsString()) return 1;
    const int c = CompareText(a.Text(), b.Text());
    return (c > 0) - (c < 0);
  }
  const double x = a.Real();
  const double y = b.Real();
  // Exactly equal first, so that an infinity equals itself. NaN equals
  // itself and is greater than every other real, which keeps the order
  // antisymmetric (sorted insertion relies on that).
  if (x == y) return 0;
  if (std::isnan(x) || std::isnan(y)) return std::isnan(x) - std::isnan(y);
  const double tolerance =
      precision > 0 ? precision : std::max(std::min(std::fabs(x), std::fabs(y)) * 1e-12, 1e-12);
  if (std::fabs(x - y) <= tolerance) return 0;
  return x < y ? -1 : 1;
}

void WriteElement(CStream& s, const RValue& v) {
  WriteInt(s, v.IsString() ? 1 : 0);
  WriteDouble(s, v.Real());
  WriteString(s, v.Text());
}

RValue ReadElement(CStream& s) {
  const int32_t kind = ReadInt(s);
  const double real = ReadDouble(s);
  std::string text = ReadString(s);
  if (kind == 0) return real;
  if (kind == 1) return RValue(text);
  ThrowCorrupt("value of unknown kind");
}

int32_t ReadCount(CStream& s, uint64_t item_bytes) {
  const int32_t n = ReadInt(s);
  if (n < 0) ThrowCorrupt("negative count");
  s.Require(static_cast<uint64_t>(n) * item_bytes);
  return n;
}

void ThrowCorrupt(const char* what) { throw StreamError(what); }

}  // namespace ludora
