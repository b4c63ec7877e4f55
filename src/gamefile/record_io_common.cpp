/*
 * Guards the step between stored and in-memory numbers: StoredInt saturates a double into 32 bits,
 * and counts are tested before a list is sized from one or written.
 */
#include <cmath>
#include <limits>
#include <string>

#include "gamefile/field_list.h"
#include "gamefile/record_io_internal.h"

namespace ludora {

int32_t StoredInt(double v) {
  if (std::isnan(v)) return 0;
  // Casting a double outside the int32_t range is undefined, so 3e9 is capped at 2147483647;
  // within it the fraction is dropped and -2.7 gives -2.
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

}  // namespace ludora

namespace ludora::record_io {

int32_t ReadCount(CStream& s, size_t min_item_bytes) {
  int32_t n = ReadInt(s);
  if (n < 0) throw StreamError("negative count");
  // Dividing avoids a product that could wrap: 20 bytes left at 8 each allow 2 items, so 3 throws.
  if (min_item_bytes > 0 && static_cast<uint64_t>(n) > s.Remaining() / min_item_bytes)
    throw StreamError("count larger than the data left");
  return n;
}

void WriteCount(CStream& s, size_t count) {
  if (count > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    throw StreamError("too many items to store");
  WriteInt(s, static_cast<int32_t>(count));
}

std::string Trimmed(const std::string& text) {
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  size_t begin = 0, end = text.size();
  while (begin < end && blank(text[begin])) ++begin;
  while (end > begin && blank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace ludora::record_io
