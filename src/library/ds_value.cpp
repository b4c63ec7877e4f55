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

void ThrowCorrupt(const char* what) { throw StreamError(what); }

}  // namespace ludora
