// Finding sessions: a query datagram carrying the game's GUID, sent to one
// host or to the local network's broadcast address, and the answers of the
// hosts of that game's sessions. A session's host answers on the socket its
// session runs on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "multiplayer/net_address.h"

namespace ludora {

using Guid = std::array<uint8_t, 16>;

// Player and session names travel cut to this many bytes.
inline constexpr size_t kMaxPeerNameBytes = 255;
inline constexpr size_t kMaxFoundSessions = 256;

struct FoundSession {
  Guid session{};
  std::string name;
  NetAddress address;  // where its host runs the session
  uint32_t players = 0;
  uint32_t max_players = 0;  // 0: no maximum
};

// What a host tells about its session.
struct SessionAnnouncement {
  Guid game{};
  Guid session{};
  std::string name;
  uint16_t port = 0;
  uint32_t players = 0;
  uint32_t max_players = 0;
};

// Any datagram of discovery starts with one of these eight bytes long tags,
// which no packet of the session transport begins with.
bool IsDiscoveryDatagram(std::span<const uint8_t> datagram);
// The game GUID of a well-formed query, or nothing.
std::optional<Guid> ReadDiscoveryQuery(std::span<const uint8_t> datagram);
std::string DiscoveryQuery(const Guid& game);
std::string DiscoveryAnswer(const SessionAnnouncement& announcement);
// A well-formed answer for `game`, or nothing.
std::optional<SessionAnnouncement> ReadDiscoveryAnswer(std::span<const uint8_t> datagram, const Guid& game);

// Asks `target` (a host, or the broadcast address) for the sessions of
// `game`, collecting answers for up to `wait_ms`; one host answers at most
// once, so a query to a named host ends with its answer.
std::vector<FoundSession> FindSessions(const NetAddress& target, bool broadcast, const Guid& game, int wait_ms);

}  // namespace ludora
