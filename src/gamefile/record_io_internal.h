// Helpers shared by the record readers and writers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/stream.h"

namespace ludora::record_io {

// A stored count of items that follow. A negative count, or one whose items
// could not fit into the bytes left even at min_item_bytes each, is corrupt
// data: it throws StreamError before anything is sized from it.
int32_t ReadCount(CStream& s, size_t min_item_bytes);

// Counts of in-memory lists never exceed what the format can store.
void WriteCount(CStream& s, size_t count);

// Strips the blanks (and control characters) at both ends.
std::string Trimmed(const std::string& text);

}  // namespace ludora::record_io
