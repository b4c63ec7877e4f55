// One game message and the packet copies of the game exchange it in: the
// bytes are the same for every peer, whatever carries them.
//
//   offset 0  u8   kind: 1 message, 0 shared-data write
//   offset 1  i32  message id or data index
//   offset 5  u8   1 string, 0 real
//   string:   u32 byte count n (at most 32000), then n bytes
//   real:     an IEEE 754 double
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "script/value.h"

namespace ludora {

inline constexpr uint8_t kPacketKindData = 0;
inline constexpr uint8_t kPacketKindMessage = 1;
inline constexpr size_t kMaxPacketString = 32000;
// The largest packet: a string message of the longest length. Receiving
// buffers hold at least this much, so that such a message arrives.
inline constexpr size_t kMaxGamePacket = 1 + 4 + 1 + 4 + kMaxPacketString;
// The shared data table's highest index.
inline constexpr int32_t kMaxDataIndex = 1000000;

struct GameMessage {
  int32_t player = 0;  // the sender on receipt, the addressee when sending; 0 all
  uint8_t kind = kPacketKindMessage;
  int32_t id = 0;      // message id or data index
  RValue value;
};

// The packet of `message` (its player is not part of it); a longer string is
// cut to its first 32000 bytes.
std::string EncodeGamePacket(const GameMessage& message);
// The message of a packet, or nothing when any field is out of its range or
// the bytes do not match the fields. The player is left 0.
std::optional<GameMessage> DecodeGamePacket(std::span<const uint8_t> packet);

}  // namespace ludora
