/*
 * Encodes and decodes the two discovery datagrams and runs the asking side of the exchange.
 * FindSessions sends a query from a socket of its own, then passes what arrives through
 * ReadDiscoveryAnswer, and Collect keeps each session once. Writer and reader of a datagram share
 * no layout table, so their fields must be changed together and in the same order.
 */
#include "multiplayer/discovery.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string_view>

#include "multiplayer/wire.h"

namespace ludora {
namespace {

using multiplayer_detail::ByteReader;
using multiplayer_detail::ByteWriter;

constexpr std::string_view kQueryTag = "LdMpQry1";
constexpr std::string_view kAnswerTag = "LdMpAns1";
// Queries are padded to this size so that an answer is never much larger
// than the query that asked for it.
constexpr size_t kQuerySize = 64;
constexpr size_t kMaxDatagram = 1024;

// The size test comes first, so memcmp never reads past a datagram shorter than the tag.
bool StartsWith(std::span<const uint8_t> d, std::string_view tag) {
  return d.size() >= tag.size() && std::memcmp(d.data(), tag.data(), tag.size()) == 0;
}

// A short read leaves the GUID zeroed rather than partly filled, and the caller gets no other sign
// of it.
Guid ReadGuid(ByteReader& in) {
  Guid g{};
  const std::string_view bytes = in.Bytes(g.size());
  if (bytes.size() == g.size()) std::memcpy(g.data(), bytes.data(), g.size());
  return g;
}

std::string_view GuidBytes(const Guid& g) { return {reinterpret_cast<const char*>(g.data()), g.size()}; }

// The IP is already in network byte order and is copied as it is; the port is in host order and
// needs htons.
sockaddr_in SocketAddress(const NetAddress& a) {
  sockaddr_in s{};
  s.sin_family = AF_INET;
  s.sin_addr.s_addr = a.ip;
  s.sin_port = htons(a.port);
  return s;
}

// A datagram socket, closed with its owner.
class Socket {
 public:
  Socket() : fd_(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  // Not copyable, because two owners would close the same descriptor twice.
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

bool SendTo(const Socket& s, const std::string& bytes, const NetAddress& to) {
  const sockaddr_in a = SocketAddress(to);
  return sendto(s.fd(), bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a) ==
         static_cast<ssize_t>(bytes.size());
}

// Sessions are told apart by GUID, so the answers to a first and a repeated query give one entry.
// The address joins the IP the datagram came from with the port the host announced, so a host need
// not know its own IP.
void Collect(std::vector<FoundSession>& found, const SessionAnnouncement& a, uint32_t from_ip) {
  const bool known = std::any_of(found.begin(), found.end(), [&](const FoundSession& f) { return f.session == a.session; });
  if (known || found.size() >= kMaxFoundSessions) return;
  found.push_back({a.session, a.name, {from_ip, a.port}, a.players, a.max_players});
}

}  // namespace

bool IsDiscoveryDatagram(std::span<const uint8_t> d) { return StartsWith(d, kQueryTag) || StartsWith(d, kAnswerTag); }

std::string DiscoveryQuery(const Guid& game) {
  ByteWriter out;
  out.Bytes(kQueryTag);
  out.Bytes(GuidBytes(game));
  std::string bytes = out.Take();
  bytes.resize(kQuerySize, '\0');
  return bytes;
}

std::optional<Guid> ReadDiscoveryQuery(std::span<const uint8_t> d) {
  // The size must be exactly 64: 8 bytes of tag, 16 of GUID and 40 of padding, whose content is
  // not examined.
  if (d.size() != kQuerySize || !StartsWith(d, kQueryTag)) return std::nullopt;
  ByteReader in(d.subspan(kQueryTag.size()));
  return ReadGuid(in);
}

std::string DiscoveryAnswer(const SessionAnnouncement& a) {
  ByteWriter out;
  out.Bytes(kAnswerTag);
  out.Bytes(GuidBytes(a.game));
  out.Bytes(GuidBytes(a.session));
  out.U16(a.port);
  out.U32(a.players);
  out.U32(a.max_players);
  out.ShortText(a.name, kMaxPeerNameBytes);
  return out.Take();
}

std::optional<SessionAnnouncement> ReadDiscoveryAnswer(std::span<const uint8_t> d, const Guid& game) {
  if (!StartsWith(d, kAnswerTag)) return std::nullopt;
  ByteReader in(d.subspan(kAnswerTag.size()));
  SessionAnnouncement a;
  a.game = ReadGuid(in);
  a.session = ReadGuid(in);
  a.port = in.U16();
  a.players = in.U32();
  a.max_players = in.U32();
  a.name = std::string(in.ShortText(kMaxPeerNameBytes));
  // The reads above are not checked one by one; done() after the last one decides for all of them.
  // Port 0 is refused because no session could be reached there.
  if (!in.done() || a.game != game || a.port == 0) return std::nullopt;
  return a;
}

std::vector<FoundSession> FindSessions(const NetAddress& target, bool broadcast, const Guid& game, int wait_ms) {
  std::vector<FoundSession> found;
  Socket s;
  if (s.fd() < 0) return found;
  const int on = 1;
  // Without this option the kernel refuses to send to a broadcast address.
  if (broadcast) setsockopt(s.fd(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
  const std::string query = DiscoveryQuery(game);
  if (!SendTo(s, query, target)) return found;
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const auto end = start + std::chrono::milliseconds(wait_ms);
  bool asked_again = false;  // one more query in case the first was lost
  uint8_t buffer[kMaxDatagram];
  // A broadcast listens until the time is up, since any number of hosts may answer; a single
  // host's first accepted answer ends the loop. Each continue still refreshes the clock.
  for (auto now = start; now < end && (broadcast || found.empty()); now = Clock::now()) {
    if (!asked_again && now - start > std::chrono::milliseconds(wait_ms / 3)) {
      SendTo(s, query, target);
      asked_again = true;
    }
    pollfd p{s.fd(), POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
    // The upper bound wakes the loop in time for the second query: with wait_ms 300 that is due
    // after 100 ms, and a silent poll returns after at most 101. The lower bound of 1 keeps a
    // remainder under a millisecond, truncated to 0, from becoming a busy loop.
    if (poll(&p, 1, static_cast<int>(std::clamp<int64_t>(left, 1, wait_ms / 3 + 1))) <= 0) continue;
    sockaddr_in from{};
    // Set anew for each datagram, because recvfrom overwrites it with the length of the address it
    // stored.
    socklen_t from_size = sizeof from;
    const ssize_t n = recvfrom(s.fd(), buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &from_size);
    if (n <= 0) continue;
    if (auto a = ReadDiscoveryAnswer({buffer, static_cast<size_t>(n)}, game)) Collect(found, *a, from.sin_addr.s_addr);
  }
  return found;
}

}  // namespace ludora
