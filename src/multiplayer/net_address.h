// Addresses of the TCP/IP connection kind: the text a game gives, the
// address discovery broadcasts to, and this computer's own address.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ludora {

// The port of sessions and of their discovery when the game names none.
inline constexpr uint16_t kDefaultSessionPort = 47813;
// The environment variable naming the address that discovery on the local
// network sends to (dotted IPv4); the local broadcast address without it.
inline constexpr const char* kBroadcastVariable = "LUDORA_MPLAY_BROADCAST";

// An IPv4 address (in network byte order, as the socket calls keep it) and
// a port.
struct NetAddress {
  uint32_t ip = 0;
  uint16_t port = 0;
  bool operator==(const NetAddress&) const = default;
};

// What `mplay_init_tcpip` was given: a host (empty: search the local
// network) and a port.
struct ConnectionAddress {
  std::string host;
  uint16_t port = kDefaultSessionPort;
};

// "host" or "host:port" split at the first colon; nothing when the port is
// not a number from 1 to 65535.
std::optional<ConnectionAddress> ParseConnectionAddress(std::string_view text);
// The IPv4 address of a dotted text or a host name, or nothing.
std::optional<uint32_t> ResolveIPv4(const std::string& host);
bool IsLoopback(uint32_t ip);
// Where discovery on the local network sends to: the variable's address, or
// the limited broadcast address.
uint32_t DiscoveryBroadcastAddress();
// This computer's IPv4 address in dotted decimal: that of the first network
// interface with a non-loopback one, else the first that its host name
// gives, else "".
std::string OwnIPv4Address();
std::string DottedIPv4(uint32_t ip);

}  // namespace ludora
