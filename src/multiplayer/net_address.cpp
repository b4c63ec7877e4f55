/*
 * Turns address texts, host names and network interfaces into IPv4 addresses and back. Addresses
 * stay in network byte order throughout, while ports are plain numbers. Failures come back as an
 * empty result or an empty text.
 */
#include "multiplayer/net_address.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <vector>

namespace ludora {
namespace {

std::vector<uint32_t> HostAddresses(const std::string& host) {
  std::vector<uint32_t> out;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // Naming one socket type keeps the resolver from listing the same address once for each type.
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return out;
  for (addrinfo* a = found; a != nullptr; a = a->ai_next)
    out.push_back(reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr);
  freeaddrinfo(found);
  return out;
}

std::optional<uint32_t> FirstInterfaceAddress() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return std::nullopt;
  std::optional<uint32_t> found;
  for (ifaddrs* i = list; i != nullptr && !found; i = i->ifa_next) {
    // An interface without an address has a null ifa_addr, and the cast below holds only for
    // AF_INET.
    if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET) continue;
    const uint32_t ip = reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr;
    if (!IsLoopback(ip)) found = ip;
  }
  freeifaddrs(list);
  return found;
}

}  // namespace

// Without a colon the whole text is the host and the port keeps its default; ":5000" gives an
// empty host.
std::optional<ConnectionAddress> ParseConnectionAddress(std::string_view text) {
  ConnectionAddress address;
  const size_t colon = text.find(':');
  address.host = std::string(text.substr(0, colon));
  if (colon == std::string_view::npos) return address;
  const std::string_view port = text.substr(colon + 1);
  unsigned value = 0;
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
  // The end check refuses trailing characters: "host:80x" parses as 80 but stops before the x.
  // "host:" fails as no number, and "host:70000" fails the range.
  if (error != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535) return std::nullopt;
  address.port = static_cast<uint16_t>(value);
  return address;
}

std::optional<uint32_t> ResolveIPv4(const std::string& host) {
  in_addr parsed{};
  // Dotted text is settled here without asking a name service.
  if (inet_pton(AF_INET, host.c_str(), &parsed) == 1) return parsed.s_addr;
  const std::vector<uint32_t> all = HostAddresses(host);
  if (all.empty()) return std::nullopt;
  return all.front();
}

bool IsLoopback(uint32_t ip) { return (ntohl(ip) >> 24) == 127; }

uint32_t DiscoveryBroadcastAddress() {
  const char* named = std::getenv(kBroadcastVariable);
  in_addr parsed{};
  // A value that is not dotted IPv4 is ignored like an unset one, giving 255.255.255.255.
  if (named != nullptr && inet_pton(AF_INET, named, &parsed) == 1) return parsed.s_addr;
  return htonl(INADDR_BROADCAST);
}

std::string DottedIPv4(uint32_t ip) {
  char text[INET_ADDRSTRLEN] = {};
  in_addr a{};
  a.s_addr = ip;
  return inet_ntop(AF_INET, &a, text, sizeof text) ? text : "";
}

// Looking up the own host name on Debian usually gives 127.0.1.1 from
// /etc/hosts, an address no other player can reach. The interfaces' own
// addresses come first, and are known without asking any name service.
std::string OwnIPv4Address() {
  if (const auto ip = FirstInterfaceAddress()) return DottedIPv4(*ip);
  char name[256] = {};
  // One byte is held back because a truncated name may come without a terminator; the zeroed last
  // byte then ends it.
  if (gethostname(name, sizeof name - 1) != 0) return "";
  const std::vector<uint32_t> named = HostAddresses(name);
  return named.empty() ? "" : DottedIPv4(named.front());
}

}  // namespace ludora
