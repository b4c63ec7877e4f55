// Game colours 0xBBGGRR (red in the low byte) mixed channel by channel.
#pragma once

#include <cstdint>

namespace ludora {

// The colour `amount` of the way from c1 to c2: per channel
// round((1 - amount) c1 + amount c2), ties to even, clamped to a byte.
uint32_t MergeColor(uint32_t c1, uint32_t c2, double amount);

}  // namespace ludora
