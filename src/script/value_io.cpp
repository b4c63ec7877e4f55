/*
 * Writes and reads tagged script values as fixed-order records, and reads item counts that are
 * checked against the stream before a caller allocates for them.
 */
#include "script/value_io.h"

#include <string>

namespace ludora {
namespace {

constexpr int32_t kRealRecord = 0;
constexpr int32_t kStringRecord = 1;

}  // namespace

void WriteValue(CStream& s, const RValue& v) {
  WriteInt(s, v.IsString() ? kStringRecord : kRealRecord);
  WriteDouble(s, v.Real());
  WriteString(s, v.Text());
}

RValue ReadValue(CStream& s) {
  const int32_t kind = ReadInt(s);
  const double real = ReadDouble(s);
  std::string text = ReadString(s);
  if (kind == kRealRecord) return real;
  if (kind == kStringRecord) return RValue(std::string_view(text));
  throw StreamError("value of unknown kind");
}

int32_t ReadCount(CStream& s, uint64_t item_bytes) {
  const int32_t n = ReadInt(s);
  if (n < 0) throw StreamError("negative count");
  // The product is taken in 64 bits, so a large count cannot wrap to a small size and pass.
  s.Require(static_cast<uint64_t>(n) * item_bytes);
  return n;
}

}  // namespace ludora
