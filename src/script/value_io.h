// The stored form of values, shared by variable lists, data structures and
// saved games: a value record is its kind (int32: 0 real, 1 string), its
// real (double) and its string, all three always; the field the kind does
// not select is written empty (0 or "") and ignored when read.
#pragma once

#include <cstdint>

#include "base/stream.h"
#include "script/value.h"

namespace ludora {

inline constexpr uint64_t kValueRecordBytes = 4 + 8 + 4;  // the smallest record: kind, real, string length

void WriteValue(CStream& s, const RValue& v);
// Throws StreamError for a kind other than 0 or 1, as for a record cut
// short: either way what is being read is not sound.
RValue ReadValue(CStream& s);

// A stored count of items of at least `item_bytes` bytes each; throws
// StreamError when it is negative or the rest of the stream cannot hold it.
int32_t ReadCount(CStream& s, uint64_t item_bytes);

}  // namespace ludora
