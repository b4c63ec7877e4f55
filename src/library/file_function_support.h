// Argument helpers shared by the file, registry and INI families.
#pragma once

#include <cstdint>
#include <string_view>

#include "library/file_system_state.h"
#include "script/builtin.h"
#include "script/number.h"

namespace ludora::library_detail {

// The slot (0 to 31) of the file id in argument i (1 to 32, rounded), or -1.
inline int SlotArg(const BuiltinCall& c, int i) {
  const int64_t id = ArgInteger(c, i);
  return id >= 1 && id <= kFileSlots ? static_cast<int>(id - 1) : -1;
}

}  // namespace ludora::library_detail
