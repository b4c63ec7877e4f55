#include "multiplayer/game_packet.h"

#include "multiplayer/wire.h"

namespace ludora {

using multiplayer_detail::ByteReader;
using multiplayer_detail::ByteWriter;

std::string EncodeGamePacket(const GameMessage& message) {
  ByteWriter out;
  out.U8(message.kind);
  out.I32(message.id);
  if (message.value.IsString()) {
    const std::string_view text = message.value.Text().substr(0, kMaxPacketString);
    out.U8(1);
    out.U32(static_cast<uint32_t>(text.size()));
    out.Bytes(text);
  } else {
    out.U8(0);
    out.F64(message.value.Real());
  }
  return out.Take();
}

// Trailing bytes are refused too: no copy of the game writes them, and a
// packet that is longer than its fields is not one of ours.
std::optional<GameMessage> DecodeGamePacket(std::span<const uint8_t> packet) {
  if (packet.size() > kMaxGamePacket) return std::nullopt;
  ByteReader in(packet);
  GameMessage message;
  message.kind = in.U8();
  message.id = in.I32();
  const uint8_t is_string = in.U8();
  if (message.kind > kPacketKindMessage || is_string > 1) return std::nullopt;
  if (is_string == 1) {
    const uint32_t n = in.U32();
    if (n > kMaxPacketString) return std::nullopt;
    const std::string_view text = in.Bytes(n);
    if (!in.done()) return std::nullopt;
    message.value = RValue(text);
  } else {
    message.value = in.F64();
    if (!in.done()) return std::nullopt;
  }
  if (message.kind == kPacketKindData && (message.id < 0 || message.id > kMaxDataIndex)) return std::nullopt;
  return message;
}

}  // namespace ludora
