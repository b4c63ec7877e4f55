// A hostile peer against a game that hosts a session for two: it speaks the
// wire format by hand and sends what no copy of the game would. The host
// drops and counts all of it, admits nobody it should not, and goes on to
// take the well-formed messages that follow.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "multiplayer/discovery.h"
#include "multiplayer/enet_library.h"
#include "multiplayer/played_session.h"

namespace ludora::test {
namespace {

// tests/games/mplay_pair/game.json's GUID.
constexpr Guid kGame = {0x6c, 0x75, 0x64, 0x6f, 0x72, 0x61, 0x2d, 0x6d, 0x70, 0x6c, 0x61, 0x79, 0x2d, 0x70, 0x61, 0x69};

std::string U32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xff);
  return s;
}
std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}
std::string GuidText(const Guid& g) { return {reinterpret_cast<const char*>(g.data()), g.size()}; }
std::string RealPacket(int kind, int32_t id, double v) {
  std::string bits(8, '\0');
  std::memcpy(bits.data(), &v, 8);
  return Bytes({kind}) + U32(static_cast<uint32_t>(id)) + Bytes({0}) + bits;
}
std::string TextPacket(int32_t id, const std::string& text, uint32_t declared) {
  return Bytes({1}) + U32(static_cast<uint32_t>(id)) + Bytes({1}) + U32(declared) + text;
}
std::string ToAll(const std::string& packet) { return Bytes({6}) + U32(0) + packet; }
std::string JoinRequest(const Guid& game, const Guid& session, const std::string& name) {
  return Bytes({1}) + GuidText(game) + GuidText(session) + Bytes({0}) + U32(0) + Bytes({int(name.size()), 0}) + name;
}

class Peer {
 public:
  explicit Peer(const EnetLibrary& enet) : enet_(enet) {
    ENetAddress any{ENET_HOST_ANY, 0};
    host_ = enet_.enet_host_create(&any, 4, 2, 0, 0);
  }
  ~Peer() { enet_.enet_host_destroy(host_); }
  bool Connect(uint16_t port) {
    ENetAddress to{htonl(INADDR_LOOPBACK), port};
    peer_ = enet_.enet_host_connect(host_, &to, 2, 0);
    return Wait(ENET_EVENT_TYPE_CONNECT);
  }
  void Send(const std::string& bytes, bool reliable = true) {
    ENetPacket* p = enet_.enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    enet_.enet_peer_send(peer_, reliable ? 0 : 1, p);
    enet_.enet_host_flush(host_);
  }
  // Services until an event of `type` or two seconds; the first byte of
  // every packet received meanwhile is kept in `received`.
  bool Wait(ENetEventType type) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    ENetEvent e;
    while (std::chrono::steady_clock::now() < end) {
      if (enet_.enet_host_service(host_, &e, 20) <= 0) continue;
      if (e.type == ENET_EVENT_TYPE_RECEIVE) {
        if (e.packet->dataLength > 0) received.push_back(static_cast<char>(e.packet->data[0]));
        enet_.enet_packet_destroy(e.packet);
      }
      if (e.type == type) return true;
    }
    return false;
  }
  std::string received;

 private:
  const EnetLibrary& enet_;
  ENetHost* host_;
  ENetPeer* peer_ = nullptr;
};

void SendDatagram(uint16_t port, const std::string& bytes) {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(port);
  sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  close(fd);
}

void Attack(uint16_t port) {
  const EnetLibrary* enet = Enet();
  ASSERT_NE(enet, nullptr);
  std::vector<FoundSession> found;
  for (int i = 0; i < 60 && found.empty(); ++i) found = FindSessions({htonl(INADDR_LOOPBACK), port}, false, kGame, 500);
  ASSERT_EQ(found.size(), 1u);
  const Guid session = found[0].session;
  Guid other_game = kGame;
  other_game[0] ^= 1;
  // Stray datagrams: not discovery, discovery of another game, cut short.
  SendDatagram(port, "hello");
  SendDatagram(port, DiscoveryQuery(other_game));
  SendDatagram(port, DiscoveryQuery(kGame).substr(0, 30));
  SendDatagram(port, std::string("LdMpAns1") + std::string(100, 'x'));
  EXPECT_TRUE(FindSessions({htonl(INADDR_LOOPBACK), port}, false, other_game, 300).empty());

  Peer stranger(*enet);  // another game's player is refused
  ASSERT_TRUE(stranger.Connect(port));
  stranger.Send(JoinRequest(other_game, session, "eve"));
  EXPECT_TRUE(stranger.Wait(ENET_EVENT_TYPE_DISCONNECT));
  EXPECT_EQ(stranger.received, Bytes({3}));

  Peer mallory(*enet);
  ASSERT_TRUE(mallory.Connect(port));
  mallory.Send(ToAll(RealPacket(1, 5, 5)));  // before being admitted
  mallory.Send(JoinRequest(kGame, session, "mallory"));
  const std::string malformed[] = {
      "",
      Bytes({6}),
      Bytes({6}) + U32(0),
      ToAll(RealPacket(2, 1, 1)),                          // no such kind
      ToAll(Bytes({1}) + U32(1) + Bytes({2}) + std::string(8, '\0')),  // no such value flag
      ToAll(TextPacket(1, std::string(100, 'y'), 40000)),  // longer than allowed, and than sent
      ToAll(TextPacket(1, "abc", 0xffffffffu)),            // a negative count
      ToAll(TextPacket(1, "abc", 5)),                      // more than sent
      ToAll(RealPacket(1, 1, 1) + "z"),                    // trailing bytes
      ToAll(RealPacket(0, 1000001, 1)),                    // data index out of range
      ToAll(RealPacket(0, -1, 1)),
      Bytes({7}) + U32(1) + RealPacket(1, 66, 66),         // posing as the host relaying for player 1
      Bytes({4}) + U32(9) + U32(0) + Bytes({0, 0, 1, 0}) + "z",
      Bytes({2}) + U32(9) + U32(9) + Bytes({0}) + U32(0) + U32(0),
      Bytes({99}),
      JoinRequest(kGame, session, "again"),
  };
  for (const std::string& bytes : malformed) mallory.Send(bytes);
  mallory.Send(ToAll(TextPacket(1, std::string(40000, 'o'), 40000)), false);  // larger than any packet
  mallory.Send(ToAll(TextPacket(7, "ok", 2)));

  Peer late(*enet);  // the session is full
  ASSERT_TRUE(late.Connect(port));
  late.Send(JoinRequest(kGame, session, "trent"));
  EXPECT_TRUE(late.Wait(ENET_EVENT_TYPE_DISCONNECT));
  EXPECT_EQ(late.received, Bytes({3}));

  mallory.Send(ToAll(TextPacket(99, "end", 3)));
  EXPECT_TRUE(mallory.Wait(ENET_EVENT_TYPE_DISCONNECT));
  // Admitted: the acceptance, then the host's own player in the list.
  EXPECT_EQ(mallory.received.substr(0, 2), Bytes({2, 4}));
}

// Plays the game's `role` against `peer`: the game takes the well-formed
// messages and reports how many packets it dropped.
void ExpectGameGoesOn(const std::string& role, void (*peer)(uint16_t), int dropped) {
  SessionGames games("mplay_pair");
  const auto played = games.Play({role}, {}, peer);
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].exit_code, 0) << played[0].errors;
  EXPECT_EQ(played[0].trace, games.Expected(role));
  const std::string report = "multiplayer: " + std::to_string(dropped) + " malformed or unexpected packets dropped";
  EXPECT_NE(played[0].errors.find(report), std::string::npos) << played[0].errors;
}

TEST(HostilePeer, EverythingMalformedIsDroppedAndCountedAndTheGameGoesOn) { ExpectGameGoesOn("listen", Attack, 17); }

// A hostile host: it answers the search, admits the game's player, then
// sends what no host would: player records cut short or too long, packets
// posing as the system (sender 0), malformed game packets, a second
// acceptance. The player drops them and takes the messages that follow.
Guid fake_session = {9, 9, 9};
uint16_t fake_port = 0;

int AnswerSearches(ENetHost* host, ENetEvent*) {
  const std::span<const uint8_t> d(host->receivedData, host->receivedDataLength);
  if (!ReadDiscoveryQuery(d)) return 0;
  const std::string answer = DiscoveryAnswer({kGame, fake_session, "fake", fake_port, 1, 0});
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = host->receivedAddress.host;
  to.sin_port = htons(host->receivedAddress.port);
  sendto(host->socket, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  return 1;
}

std::string FromHost(uint32_t from, const std::string& packet) { return Bytes({7}) + U32(from) + packet; }
std::string Joined(uint32_t id, const std::string& name, int declared) {
  return Bytes({4}) + U32(id) + U32(0) + Bytes({0, 0, declared & 0xff, declared >> 8}) + name;
}

void Host(uint16_t port) {
  const EnetLibrary* enet = Enet();
  ASSERT_NE(enet, nullptr);
  fake_port = port;
  ENetAddress at{htonl(INADDR_LOOPBACK), port};
  ENetHost* host = enet->enet_host_create(&at, 4, 2, 0, 0);
  ASSERT_NE(host, nullptr);
  host->intercept = AnswerSearches;
  ENetPeer* player = nullptr;
  bool sent = false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(45);  // a loaded machine starts the game slowly
  ENetEvent e;
  auto send = [&](const std::string& bytes) {
    enet->enet_peer_send(player, 0, enet->enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
  };
  while (std::chrono::steady_clock::now() < end) {
    if (enet->enet_host_service(host, &e, 20) <= 0) continue;
    if (e.type == ENET_EVENT_TYPE_CONNECT) player = e.peer;
    if (e.type == ENET_EVENT_TYPE_DISCONNECT) break;
    if (e.type != ENET_EVENT_TYPE_RECEIVE) continue;
    const bool join = e.packet->dataLength > 0 && e.packet->data[0] == 1;
    enet->enet_packet_destroy(e.packet);
    if (!join || sent) continue;
    sent = true;
    send(Bytes({2}) + U32(2) + U32(1) + Bytes({0}) + U32(2) + U32(3));  // you are 2, the host is 1
    send(Joined(1, "alice", 5));
    const std::string malformed[] = {
        "",
        Joined(3, "mallory", 9),               // cut short
        Joined(3, std::string(300, 'm'), 300),  // longer than a name may be
        Joined(0, "zero", 4),                   // no player is 0
        Bytes({2}) + U32(5) + U32(1) + Bytes({0}) + U32(2) + U32(6),  // accepted again, as someone else
        FromHost(0, RealPacket(1, 5, 5)),       // posing as the system
        FromHost(1, RealPacket(3, 5, 5)),
        FromHost(1, TextPacket(5, "abc", 0x7fffffff)),
        FromHost(1, RealPacket(0, 1000001, 5)),
        Bytes({6}) + U32(0) + RealPacket(1, 5, 5),  // what players send to the host
        Bytes({1}),
        Bytes({42, 1, 2, 3}),
    };
    for (const std::string& bytes : malformed) send(bytes);
    send(FromHost(1, TextPacket(7, "ok", 2)));
    send(FromHost(1, TextPacket(99, "end", 3)));
  }
  enet->enet_host_destroy(host);
  EXPECT_TRUE(sent);
}

TEST(HostilePeer, APlayerDropsWhatAHostileHostSends) { ExpectGameGoesOn("guest", Host, 12); }

}  // namespace
}  // namespace ludora::test
