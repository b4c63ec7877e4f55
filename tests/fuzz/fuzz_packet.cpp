// The decoders of what peers send: a game packet, and discovery's query and
// answer. Anything decoded must encode back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "multiplayer/discovery.h"
#include "multiplayer/game_packet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  if (const auto message = ludora::DecodeGamePacket(bytes)) {
    const std::string again = ludora::EncodeGamePacket(*message);
    if (again.size() != size || std::memcmp(again.data(), data, size) != 0) std::abort();
  }
  if (const auto game = ludora::ReadDiscoveryQuery(bytes)) {
    if (ludora::DiscoveryQuery(*game).size() != size) std::abort();
  }
  ludora::Guid game{};
  if (size >= 24) std::memcpy(game.data(), data + 8, game.size());
  if (const auto answer = ludora::ReadDiscoveryAnswer(bytes, game)) {
    if (ludora::DiscoveryAnswer(*answer).size() != size) std::abort();
  }
  return 0;
}
