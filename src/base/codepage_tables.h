// The generated code-page tables (scripts/gen-codepages writes the .cpp).
#pragma once

#include <cstdint>

namespace ludora::codepage_detail {

// The code points of the bytes 0x80..0xFF; the bytes below are ASCII in
// every page.
struct CodePageTable {
  int number;
  uint16_t high[128];
};

inline constexpr int kCodePageCount = 10;
extern const CodePageTable kCodePageTables[kCodePageCount];

}  // namespace ludora::codepage_detail
