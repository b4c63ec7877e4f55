/*
 * Runs one end of a multiplayer session over a single ENet host, with role_ deciding what each
 * incoming packet may do. Pump drives it: Service takes events from ENet, Handle sorts them into
 * Connected, Disconnected and Received, and the last passes data to ReceivedAsHost or
 * ReceivedFromHost, which hand game messages to the caller's sink. Replies go out through SendTo
 * and SendToAll, and Pump flushes them at its end. When the link to the host breaks, Elect leads
 * either to a new connection or to BecomeHost. members_ holds the connections made to this end,
 * others_ the players known by id.
 */
#include "multiplayer/net_session.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "multiplayer/enet_library.h"
#include "multiplayer/wire.h"

namespace ludora {
namespace {

using multiplayer_detail::AsBytes;
using multiplayer_detail::ByteReader;
using multiplayer_detail::ByteWriter;
using Clock = NetSession::Clock;

// What travels around a game packet between the ends of a session.
enum Envelope : uint8_t {
  kJoinRequest = 1,   // game, session, rejoin flag, the id a rejoining player had, name
  kJoinAccept = 2,    // the new player's id, the host's id, migration, maximum, next id
  kJoinRefused = 3,
  kPlayerJoined = 4,  // id, address, name
  kPlayerLeft = 5,    // id
  kToHost = 6,        // addressee (0: all), game packet
  kFromHost = 7,      // sender, game packet
};

constexpr uint8_t kReliableChannel = 0;
constexpr uint8_t kUnreliableChannel = 1;
constexpr size_t kChannels = 2;
// Also the size of a joining player's ENet host, because that player may later have to take in
// everyone else as the new host.
constexpr size_t kMaxConnections = 1024;
// Players behind one address (a shared router) are few; more connections
// from one are someone holding the host's places.
constexpr size_t kMaxConnectionsFromOneAddress = 64;
// One byte of kind and four of player id stand before the game packet, which is why the readers
// below find that packet at offset 5.
constexpr size_t kMaxEnvelope = 1 + 4 + kMaxGamePacket;
// 8 << 20 is 8,388,608 bytes, the most ENet may hold for one peer while its packets wait to be
// delivered.
constexpr size_t kMaxWaitingBytes = size_t{8} << 20;
// The longest join request, field by field as JoinRequest writes it. It bounds what Received
// stores for a connection that nobody has admitted yet.
constexpr size_t kMaxRequestBytes = 1 + 16 + 16 + 1 + 4 + 2 + kMaxPeerNameBytes;
constexpr size_t kMaxOthers = 4096;
// Bounds one call of Service, so a flood of packets cannot keep the game from its next step; what
// is left waits for the next call.
constexpr int kMaxEventsPerPump = 4096;
constexpr size_t kMaxHeldMessages = 256;  // before the host has accepted, it has no reason to send many
// A connection that has not been admitted this long after connecting is cut by Housekeeping, which
// frees its place.
constexpr auto kAdmitWindow = std::chrono::seconds(3);
// Players notice a host that vanished without a word only by a time-out
// (up to 8 s), not all at once: a rejoin waits that long for the new host to
// notice too.
constexpr auto kRejoinWindow = std::chrono::seconds(10);
constexpr int kJoinWaitMs = 3000;
constexpr int kLeaveWaitMs = 200;

// The session whose host is being serviced, for the datagram intercept (ENet
// gives it no pointer of ours). The runner is single-threaded; thread_local
// keeps tests that run sessions on threads apart.
thread_local NetSession* servicing = nullptr;

// As in ENet, the ip stays in network byte order and the port in host order. That is why the
// socket code below applies htons to ports but copies an ip unchanged.
NetAddress AddressOf(const ENetPeer* peer) { return {peer->address.host, peer->address.port}; }

Guid RandomGuid() {
  std::random_device random;
  Guid g{};
  for (uint8_t& b : g) b = static_cast<uint8_t>(random());
  return g;
}

// Input that is too short leaves the Guid zero, which by itself says nothing of the failure; Admit
// finds it by asking the reader whether it is done.
Guid ReadGuid(ByteReader& in) {
  Guid g{};
  const std::string_view bytes = in.Bytes(g.size());
  if (bytes.size() == g.size()) std::memcpy(g.data(), bytes.data(), g.size());
  return g;
}

void WriteGuid(ByteWriter& out, const Guid& g) { out.Bytes({reinterpret_cast<const char*>(g.data()), g.size()}); }

// The meaning of `player` depends on the kind: for kToHost it is the addressee, with 0 for all,
// and for kFromHost it is the sender.
std::string GamePacketEnvelope(Envelope kind, uint32_t player, const GameMessage& message) {
  ByteWriter out;
  out.U8(kind);
  out.U32(player);
  out.Bytes(EncodeGamePacket(message));
  return out.Take();
}

std::string PlayerLeft(uint32_t id) {
  ByteWriter out;
  out.U8(kPlayerLeft);
  out.U32(id);
  return out.Take();
}

// ENet rejects packets above maximumPacketSize both when sending and when receiving, so an
// oversized message fails in SendTo rather than at the other end.
void Configure(ENetHost* host) {
  host->maximumPacketSize = kMaxEnvelope;
  host->maximumWaitingData = kMaxWaitingBytes;
  host->duplicatePeers = kMaxConnectionsFromOneAddress;
}

}  // namespace

// ENet calls the intercept for each datagram before reading it as its own protocol, so searches
// can be answered on the session's own port.
NetSession::NetSession(const EnetLibrary& enet, ENetHost* host) : enet_(enet), host_(host) {
  Configure(host_);
  host_->intercept = &NetSession::Intercept;
}

std::unique_ptr<NetSession> NetSession::Create(const EnetLibrary& enet, const SessionSettings& settings) {
  ENetAddress bind{settings.bind.ip, settings.bind.port};
  // Eight places beyond the maximum leave room for connections that are not players, such as one
  // being told the session is full. A maximum of 4 gives 12 places; no maximum gives 1024.
  const size_t peers = settings.max_players > 0 ? std::min<size_t>(settings.max_players + 8, kMaxConnections)
                                                : kMaxConnections;
  ENetHost* host = enet.enet_host_create(&bind, peers, kChannels, 0, 0);
  if (host == nullptr) return nullptr;
  std::unique_ptr<NetSession> s(new NetSession(enet, host));
  s->role_ = Role::kHost;
  s->game_ = settings.game;
  s->session_ = RandomGuid();
  s->name_ = settings.name;
  s->max_players_ = settings.max_players;
  s->migrate_ = settings.migrate;
  // The creator is player 1 and the first to join gets 2. Id 0 stays free, as it means "not
  // admitted" in a Member and "everyone" as an addressee.
  s->own_ = {1, settings.player_name, {}};
  s->host_id_ = 1;
  s->next_id_ = 2;
  return s;
}

std::unique_ptr<NetSession> NetSession::Join(const EnetLibrary& enet, const Guid& game, const FoundSession& found,
                                             const std::string& player_name) {
  // Port 0 lets the system choose one; port() asks the socket for the result.
  ENetAddress any{ENET_HOST_ANY, 0};
  ENetHost* host = enet.enet_host_create(&any, kMaxConnections, kChannels, 0, 0);
  if (host == nullptr) return nullptr;
  std::unique_ptr<NetSession> s(new NetSession(enet, host));
  s->game_ = game;
  s->session_ = found.session;
  s->name_ = found.name;
  s->own_.name = player_name;
  s->found_at_ = found.address;
  const ENetAddress target{found.address.ip, found.address.port};
  s->host_peer_ = enet.enet_host_connect(host, &target, kChannels, 0);
  if (s->host_peer_ == nullptr) return nullptr;
  // The Service call that handles the acceptance may go on to handle game messages, and the caller
  // has no sink here yet. They are kept for the first Pump, and those beyond the limit count as
  // dropped.
  const MessageSink hold = [&s](GameMessage&& m) {
    if (s->held_.size() < kMaxHeldMessages) {
      s->held_.push_back(std::move(m));
    } else {
      ++s->dropped_;
    }
  };
  const auto deadline = Clock::now() + std::chrono::milliseconds(kJoinWaitMs);
  for (auto now = Clock::now(); s->role_ == Role::kJoining && now < deadline; now = Clock::now()) {
    // Waits in slices of at most 50 ms, so the role is looked at again soon: 3000 ms left gives
    // 50, 30 gives 30. With less than a millisecond left the count is 0, and the lower bound of 1
    // keeps the loop from spinning.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
    s->Service(static_cast<int>(std::clamp<int64_t>(left, 1, 50)), hold);
  }
  // Covers both a refusal or lost connection (kLost) and silence until the deadline (still
  // kJoining). Destroying the session then closes the connection.
  if (s->role_ != Role::kClient) return nullptr;
  return s;
}

// Leave has to come before enet_host_destroy, because the peers it says goodbye to belong to that
// host.
NetSession::~NetSession() {
  if (discovery_socket_ >= 0) close(discovery_socket_);
  Leave();
  enet_.enet_host_destroy(host_);
}

// Tells the others and waits a moment for them to acknowledge, so they learn
// of it at once rather than by a time-out.
void NetSession::Leave() {
  // The peers are copied out first, since the members are the one record of them and are cleared
  // before the goodbyes are sent.
  std::vector<ENetPeer*> peers;
  if (host_peer_ != nullptr) peers.push_back(host_peer_);
  for (auto& [peer, member] : members_) peers.push_back(peer);
  role_ = Role::kLost;
  host_peer_ = nullptr;
  members_.clear();
  if (peers.empty()) return;
  // Later: what was sent just before still goes out first.
  for (ENetPeer* peer : peers) enet_.enet_peer_disconnect_later(peer, 0);
  // Each finished disconnect takes one off the count, and the wait ends at zero, on an error or
  // after 200 ms. Events are read here directly, not through Handle, so nothing reaches a sink or
  // starts an election.
  size_t left = peers.size();
  const auto deadline = Clock::now() + std::chrono::milliseconds(kLeaveWaitMs);
  ENetEvent event;
  while (left > 0 && Clock::now() < deadline && enet_.enet_host_service(host_, &event, 10) >= 0) {
    if (event.type == ENET_EVENT_TYPE_DISCONNECT) --left;
    if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_.enet_packet_destroy(event.packet);
  }
}

uint16_t NetSession::port() const {
  ENetAddress a{};
  return enet_.enet_socket_get_address(host_->socket, &a) == 0 ? a.port : 0;
}

// Held messages arrived first, so they are delivered first. Housekeeping runs after Service so
// that a rejoin which has already arrived is taken in before its deadline is judged, and the flush
// comes last to send what all the earlier steps queued.
void NetSession::Pump(const MessageSink& sink) {
  for (GameMessage& m : held_) sink(std::move(m));
  held_.clear();
  Service(0, sink);
  if (discovery_socket_ >= 0) ServiceDiscovery();
  Housekeeping();
  enet_.enet_host_flush(host_);
}

void NetSession::Service(int wait_ms, const MessageSink& sink) {
  // The previous value is put back at the end, so a session serviced from within another's sink
  // does not leave the outer one without its intercept.
  NetSession* const outer = servicing;
  servicing = this;
  ENetEvent event;
  int handled = 0;
  // Only the first call may wait; the later ones take what is already there. An error gives a
  // negative number and ends the loop like an empty queue.
  int got = enet_.enet_host_service(host_, &event, static_cast<enet_uint32>(wait_ms));
  while (got > 0) {
    Handle(event, sink);
    if (++handled >= kMaxEventsPerPump) break;
    got = enet_.enet_host_service(host_, &event, 0);
  }
  servicing = outer;
}

// Returning 1 tells ENet the datagram is dealt with; 0 lets ENet read it as its own. `servicing`
// is null when ENet is run outside Service, as in Leave, and searches then go unanswered.
int NetSession::Intercept(ENetHost* host, ENetEvent*) {
  NetSession* s = servicing;
  const std::span<const uint8_t> datagram(host->receivedData, host->receivedDataLength);
  if (s == nullptr || s->host_ != host || !IsDiscoveryDatagram(datagram)) return 0;
  s->AnswerDiscovery(host->socket, datagram, host->receivedAddress.host, host->receivedAddress.port);
  return 1;
}

void NetSession::OpenDiscovery() {
  // Set before any return below, so Housekeeping tries again at most about once a second.
  next_discovery_try_ = Clock::now() + std::chrono::seconds(1);
  // No second socket is needed when this session already runs on the port where it was found, as
  // the intercept answers there.
  if (discovery_socket_ >= 0 || found_at_.port == 0 || found_at_.port == port()) return;
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  // A session found on a loopback address keeps answering on that address alone, not to the whole
  // network.
  at.sin_addr.s_addr = IsLoopback(found_at_.ip) ? found_at_.ip : htonl(INADDR_ANY);
  at.sin_port = htons(found_at_.port);
  if (fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0) {
    discovery_socket_ = fd;
  } else if (fd >= 0) {
    close(fd);
  }
}

void NetSession::ServiceDiscovery() {
  uint8_t buffer[256];
  // The socket does not block, so recvfrom fails once nothing is left and ends the loop. The limit
  // of 64 keeps a stream of searches from holding up the pump.
  for (int i = 0; i < 64; ++i) {
    sockaddr_in from{};
    socklen_t size = sizeof from;
    const ssize_t n = recvfrom(discovery_socket_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size);
    if (n < 0) return;
    AnswerDiscovery(discovery_socket_, {buffer, static_cast<size_t>(n)}, from.sin_addr.s_addr, ntohs(from.sin_port));
  }
}

void NetSession::AnswerDiscovery(int socket, std::span<const uint8_t> datagram, uint32_t ip, uint16_t port) {
  const auto game = ReadDiscoveryQuery(datagram);
  if (role_ != Role::kHost || !game || *game != game_) return;
  // The port announced is that of the ENet host, even when the answer leaves through the discovery
  // socket, because that is where a player has to connect. The count starts at 1 for the host
  // itself, so two admitted members and one still waiting give 3.
  SessionAnnouncement a{game_, session_, name_, this->port(), 1, max_players_};
  for (const auto& [peer, member] : members_) a.players += member.id != 0;
  const std::string answer = DiscoveryAnswer(a);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = ip;
  to.sin_port = htons(port);
  sendto(socket, answer.data(), answer.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

void NetSession::Handle(const ENetEvent& event, const MessageSink& sink) {
  switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT:
      Connected(event.peer);
      break;
    case ENET_EVENT_TYPE_DISCONNECT:
      Disconnected(event.peer);
      break;
    case ENET_EVENT_TYPE_RECEIVE: {
      // ENet hands over the packet with the event, and this frees it on every way out of the case.
      // The data is a view into it, so whoever keeps bytes beyond this call must copy them, as
      // Received does for an early request.
      std::unique_ptr<ENetPacket, decltype(enet_.enet_packet_destroy)> packet(event.packet, enet_.enet_packet_destroy);
      Received(event.peer, event.channelID == kReliableChannel, {packet->data, packet->dataLength}, sink);
      break;
    }
    default:
      break;
  }
}

void NetSession::Connected(ENetPeer* peer) {
  // 0 keeps ENet's default limit; a peer that stops acknowledging is given up after between 3 and
  // 8 seconds.
  enet_.enet_peer_timeout(peer, 0, 3000, 8000);
  // A game services its session once a step, so round trips vary by a step;
  // ENet's throttle would take that for congestion and shrink the window of
  // guaranteed data to one datagram a round trip, far too little for a
  // session exchanging a thousand messages a second.
  enet_.enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
  // The connection this end opened is complete, so it asks to be let in. Any other connection was
  // opened from outside and is recorded even by a client, since others may elect it before it has
  // noticed the loss.
  if (peer == host_peer_) {
    SendTo(peer, JoinRequest(role_ == Role::kRejoining), true);
    return;
  }
  Member& member = members_[peer];
  // ENet uses its peer structures again for new connections, so the entry starts afresh and cannot
  // inherit an id or a refusal.
  member = Member{};
  member.since = Clock::now();
}

void NetSession::Disconnected(ENetPeer* peer) {
  if (peer == host_peer_) {
    // Cleared before the branches, because Elect may put a new connection here.
    host_peer_ = nullptr;
    if (role_ == Role::kJoining) {
      role_ = Role::kLost;
    } else if (role_ == Role::kRejoining) {
      // Without this, Elect would find the same lowest id and try the same player again.
      std::erase_if(others_, [&](const PlayerInfo& p) { return p.id == rejoin_target_; });
      Elect();
    } else {
      HostLost();
    }
    return;
  }
  const auto it = members_.find(peer);
  if (it == members_.end()) return;
  const uint32_t id = it->second.id;
  members_.erase(it);
  if (id != 0 && role_ == Role::kHost) Drop(id);
}

void NetSession::Received(ENetPeer* peer, bool reliable, std::span<const uint8_t> data, const MessageSink& sink) {
  // Everything below reads data[0], so an empty packet has to be turned away first.
  if (data.empty()) {
    ++dropped_;
  } else if (peer == host_peer_) {
    ReceivedFromHost(data, sink);
  } else if (auto it = members_.find(peer); it == members_.end()) {
    ++dropped_;
  } else if (role_ == Role::kHost) {
    ReceivedAsHost(peer, it->second, reliable, data, sink);
  } else if (Member& m = it->second;
             m.id == 0 && data[0] == kJoinRequest && m.early_request.empty() && data.size() <= kMaxRequestBytes) {
    // The first request of a connection is kept as a copy and answered by BecomeHost, should this
    // end be elected. Later ones count as dropped.
    m.early_request.assign(reinterpret_cast<const char*>(data.data()), data.size());
  } else {
    ++dropped_;
  }
}

void NetSession::ReceivedAsHost(ENetPeer* peer, Member& member, bool reliable, std::span<const uint8_t> data,
                                const MessageSink& sink) {
  if (member.id == 0) {
    if (data[0] == kJoinRequest && !member.refused) {
      Admit(peer, member, data);
    } else {
      ++dropped_;
    }
    return;
  }
  // The sender is taken from the connection's Member, not from the packet, so a player cannot
  // speak for another. The check of in.ok() ensures the four bytes of the addressee are there
  // before the packet behind them is cut out at offset 5.
  ByteReader in(data.subspan(1));
  const uint32_t to = in.U32();
  auto message = in.ok() ? DecodeGamePacket(data.subspan(5)) : std::nullopt;
  if (data[0] != kToHost || !message) {
    ++dropped_;
    return;
  }
  Relay(member.id, to, *message, reliable, sink);
}

void NetSession::Relay(uint32_t from, uint32_t to, const GameMessage& message, bool reliable,
                       const MessageSink& sink) {
  GameMessage stamped = message;
  stamped.player = static_cast<int32_t>(from);
  // With host 1 and players 2, 3 and 4, a message from 3 to all goes to 2 and 4 and then to the
  // host's own sink. The envelope has to be built before the sink, which gets the message moved
  // into it.
  if (to == 0) {
    SendToAll(GamePacketEnvelope(kFromHost, from, stamped), reliable, PeerOf(from));
    sink(std::move(stamped));
  } else if (to == own_.id) {
    sink(std::move(stamped));
  } else if (ENetPeer* peer = PeerOf(to)) {
    SendTo(peer, GamePacketEnvelope(kFromHost, from, stamped), reliable);
  }
}

void NetSession::ReceivedFromHost(std::span<const uint8_t> data, const MessageSink& sink) {
  // In the cases below, `return` means the packet was taken and `break` that it counts as dropped.
  ByteReader in(data.subspan(1));
  switch (data[0]) {
    case kJoinAccept: {
      const uint32_t id = in.U32();
      const uint32_t host = in.U32();
      const bool migrate = in.U8() != 0;
      const uint32_t max_players = in.U32();
      const uint32_t next = in.U32();
      // An acceptance counts while one is awaited, and a rejoining player must get back the id it
      // had, since the others know it by that id.
      const bool expected = role_ == Role::kJoining || (role_ == Role::kRejoining && id == own_.id);
      if (!in.done() || !expected || id == 0 || host == 0 || id == host) break;
      own_.id = id;
      host_id_ = host;
      migrate_ = migrate;
      max_players_ = max_players;
      // Does not go backwards, so if this player becomes the host it does not give out an id that
      // was already used.
      next_id_ = std::max(next_id_, next);
      // Admit sends the whole list after the acceptance, the host included, so the old entries are
      // replaced, not merged.
      others_.clear();
      role_ = Role::kClient;
      return;
    }
    case kJoinRefused:
      if (in.done()) return;  // the host disconnects next
      break;
    case kPlayerJoined: {
      PlayerInfo p;
      p.id = in.U32();
      p.address.ip = in.U32();
      p.address.port = in.U16();
      p.name = std::string(in.ShortText(kMaxPeerNameBytes));
      if (!in.done() || p.id == 0) break;
      if (p.id != own_.id) Remember(std::move(p));
      return;
    }
    case kPlayerLeft: {
      const uint32_t id = in.U32();
      if (!in.done()) break;
      std::erase_if(others_, [&](const PlayerInfo& p) { return p.id == id; });
      return;
    }
    case kFromHost: {
      const uint32_t from = in.U32();
      auto message = in.ok() ? DecodeGamePacket(data.subspan(5)) : std::nullopt;
      if (!message || from == 0) break;
      message->player = static_cast<int32_t>(from);
      sink(std::move(*message));
      return;
    }
    default:
      break;
  }
  ++dropped_;
}

void NetSession::Admit(ENetPeer* peer, Member& member, std::span<const uint8_t> request) {
  ByteReader in(request.subspan(1));
  const Guid game = ReadGuid(in);
  const Guid session = ReadGuid(in);
  const bool rejoin = in.U8() != 0;
  const uint32_t claimed = in.U32();
  const std::string name(in.ShortText(kMaxPeerNameBytes));
  if (!in.done()) ++dropped_;
  // The whole request is read before it is judged: a field missing or left over is refused, as is
  // a request for another game or session.
  if (!in.done() || game != game_ || session != session_) return Refuse(peer, member);
  uint32_t id = 0;
  if (rejoin) {
    // Only the connection from where the old host saw that player may claim it.
    const PlayerInfo* p = Other(claimed);
    if (!expected_.contains(claimed) || p == nullptr || p->address != AddressOf(peer)) return Refuse(peer, member);
    expected_.erase(claimed);
    id = claimed;
  } else {
    // Players expected back keep their places. With a maximum of 4, the host, two admitted members
    // and one expected make 4, and a newcomer is refused. next_id_ is 0 once the ids have wrapped
    // around, and then no new player can be numbered.
    size_t players = 1 + expected_.size();
    for (const auto& [other, m] : members_) players += m.id != 0;
    if ((max_players_ > 0 && players >= max_players_) || others_.size() >= kMaxOthers || next_id_ == 0)
      return Refuse(peer, member);
    id = next_id_++;
    Remember({id, name, AddressOf(peer)});
  }
  member.id = id;
  // The acceptance must go first, because the receiver empties its list on reading it; all of
  // these use the reliable channel, which keeps their order.
  SendTo(peer, AcceptFor(id), true);
  SendTo(peer, PlayerJoined(own_), true);
  for (const PlayerInfo& p : others_)
    if (p.id != id) SendTo(peer, PlayerJoined(p), true);
  // A player who rejoins is already in others_, which each returning player is sent, so only
  // newcomers are announced.
  if (!rejoin) SendToAll(PlayerJoined(*Other(id)), true, peer);
}

void NetSession::Refuse(ENetPeer* peer, Member& member) {
  // The flag makes further requests on this connection count as dropped while the refusal is still
  // on its way.
  member.refused = true;
  SendTo(peer, std::string(1, static_cast<char>(kJoinRefused)), true);
  enet_.enet_peer_disconnect_later(peer, 0);
}

void NetSession::HostLost() {
  std::erase_if(others_, [&](const PlayerInfo& p) { return p.id == host_id_; });
  if (!migrate_) {
    role_ = Role::kLost;
    others_.clear();
    return;
  }
  Elect();
}

// Every player knows the same list, so each picks the same new host: the
// lowest id. One who cannot be reached is passed over.
void NetSession::Elect() {
  // If host 1 leaves 2, 3 and 5, player 2 takes over and the others connect to it; if 5 cannot
  // reach 2, it tries 3 next. Each failed pass removes one player, so the loop ends at the latest
  // when the own id is the lowest.
  while (true) {
    uint32_t lowest = own_.id;
    for (const PlayerInfo& p : others_) lowest = std::min(lowest, p.id);
    if (lowest == own_.id) return BecomeHost();
    const PlayerInfo* target = Other(lowest);
    const ENetAddress a{target->address.ip, target->address.port};
    host_peer_ = a.host != 0 ? enet_.enet_host_connect(host_, &a, kChannels, 0) : nullptr;
    if (host_peer_ != nullptr) {
      role_ = Role::kRejoining;
      rejoin_target_ = lowest;
      rejoin_deadline_ = Clock::now() + kRejoinWindow;
      return;
    }
    std::erase_if(others_, [&](const PlayerInfo& p) { return p.id == lowest; });
  }
}

void NetSession::BecomeHost() {
  // The order matters: Admit lets a rejoining player in only if expected_ lists it, so that is
  // filled before the early requests are answered. Admit neither adds nor removes members, which
  // keeps the loop over them valid.
  role_ = Role::kHost;
  host_id_ = own_.id;
  host_peer_ = nullptr;
  OpenDiscovery();
  const auto deadline = Clock::now() + kRejoinWindow;
  for (const PlayerInfo& p : others_) expected_[p.id] = deadline;
  for (auto& [peer, member] : members_) {
    if (member.early_request.empty()) continue;
    const std::string request = std::move(member.early_request);
    member.early_request.clear();
    Admit(peer, member, AsBytes(request));
  }
}

void NetSession::Housekeeping() {
  const auto now = Clock::now();
  if (role_ == Role::kRejoining && now > rejoin_deadline_) {
    // A reset raises no disconnect event, so the steps that Disconnected would take are done here.
    enet_.enet_peer_reset(host_peer_);
    host_peer_ = nullptr;
    std::erase_if(others_, [&](const PlayerInfo& p) { return p.id == rejoin_target_; });
    Elect();
  }
  // Collected first, because erasing from members_ inside the loop would invalidate its iterator.
  // An early request gets 10 seconds instead of 3, as this end may be slower to notice the lost
  // host.
  std::vector<ENetPeer*> stale;
  for (const auto& [peer, member] : members_)
    if (member.id == 0 && now - member.since > (member.early_request.empty() ? kAdmitWindow : kRejoinWindow))
      stale.push_back(peer);
  for (ENetPeer* peer : stale) {
    // This too raises no event, so the member is erased by hand.
    enet_.enet_peer_disconnect_now(peer, 0);
    members_.erase(peer);
  }
  if (role_ != Role::kHost) return;
  if (discovery_socket_ < 0 && found_at_.port != 0 && now > next_discovery_try_) OpenDiscovery();
  // Drop erases from expected_, so the ids are gathered before it is called.
  std::vector<uint32_t> missing;
  for (const auto& [id, deadline] : expected_)
    if (now > deadline) missing.push_back(id);
  for (uint32_t id : missing) Drop(id);
}

// Serves both a member whose connection ended and an expected player who did not return.
// Disconnected has erased the member by then, so the news goes to those who remain.
void NetSession::Drop(uint32_t id) {
  expected_.erase(id);
  std::erase_if(others_, [&](const PlayerInfo& p) { return p.id == id; });
  SendToAll(PlayerLeft(id), true);
}

bool NetSession::Send(uint32_t to, const GameMessage& message, bool guaranteed, const MessageSink& sink) {
  if (role_ != Role::kHost && role_ != Role::kClient) return false;
  if (to == own_.id) {
    GameMessage own = message;
    own.player = static_cast<int32_t>(own_.id);
    sink(std::move(own));
    return true;
  }
  if (to != 0 && !Knows(to)) return false;
  // A client hands everything to the host, whose Relay finds the addressees and leaves the sender
  // out of a message to all.
  if (role_ == Role::kClient) {
    SendTo(host_peer_, GamePacketEnvelope(kToHost, to, message), guaranteed);
    return true;
  }
  const std::string bytes = GamePacketEnvelope(kFromHost, own_.id, message);
  if (to == 0) {
    SendToAll(bytes, guaranteed);
    return true;
  }
  ENetPeer* peer = PeerOf(to);
  // A player can be known and yet have no connection, while still expected back after a migration.
  if (peer == nullptr) return false;
  SendTo(peer, bytes, guaranteed);
  return true;
}

void NetSession::SendTo(ENetPeer* peer, const std::string& bytes, bool reliable) {
  ENetPacket* packet =
      enet_.enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  if (packet == nullptr) return;
  // On success ENet owns the packet and frees it after sending; on failure it is still ours to
  // free.
  if (enet_.enet_peer_send(peer, reliable ? kReliableChannel : kUnreliableChannel, packet) < 0)
    enet_.enet_packet_destroy(packet);
}

// One packet is shared by all receivers, and ENet counts a reference for each queue that takes it.
// If none did, the count is 0 and it has to be freed here.
void NetSession::SendToAll(const std::string& bytes, bool reliable, ENetPeer* except) {
  ENetPacket* packet =
      enet_.enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  if (packet == nullptr) return;
  for (const auto& [peer, member] : members_)
    if (member.id != 0 && peer != except) enet_.enet_peer_send(peer, reliable ? kReliableChannel : kUnreliableChannel, packet);
  if (packet->referenceCount == 0) enet_.enet_packet_destroy(packet);
}

// An id of 0 would match a connection not yet admitted, so callers deal with 0 before asking.
ENetPeer* NetSession::PeerOf(uint32_t id) const {
  for (const auto& [peer, member] : members_)
    if (member.id == id) return peer;
  return nullptr;
}

// The pointer leads into others_ and holds only until that list next changes.
PlayerInfo* NetSession::Other(uint32_t id) {
  for (PlayerInfo& p : others_)
    if (p.id == id) return &p;
  return nullptr;
}

bool NetSession::Knows(uint32_t id) const {
  return std::any_of(others_.begin(), others_.end(), [&](const PlayerInfo& p) { return p.id == id; });
}

void NetSession::Remember(PlayerInfo player) {
  // Hearing of player 7 raises the next id to at least 8, so any player could take over the
  // numbering. A known id is overwritten rather than listed twice, and a new one is ignored when
  // the list is full.
  next_id_ = std::max(next_id_, player.id + 1);
  if (PlayerInfo* known = Other(player.id)) {
    *known = std::move(player);
  } else if (others_.size() < kMaxOthers) {
    others_.push_back(std::move(player));
  }
}

std::string NetSession::AcceptFor(uint32_t id) const {
  ByteWriter out;
  out.U8(kJoinAccept);
  out.U32(id);
  out.U32(own_.id);
  out.U8(migrate_ ? 1 : 0);
  out.U32(max_players_);
  // Read after Admit has numbered the newcomer, so the value sent already lies beyond its id.
  out.U32(next_id_);
  return out.Take();
}

std::string NetSession::JoinRequest(bool rejoin) const {
  ByteWriter out;
  out.U8(kJoinRequest);
  WriteGuid(out, game_);
  WriteGuid(out, session_);
  out.U8(rejoin ? 1 : 0);
  // A new host still uses the session's old Guid, so the same request works for a rejoin; only
  // then does the id mean anything.
  out.U32(rejoin ? own_.id : 0);
  out.ShortText(own_.name, kMaxPeerNameBytes);
  return out.Take();
}

// Addresses go to the others only when they may have to reconnect to one
// another.
std::string NetSession::PlayerJoined(const PlayerInfo& p) const {
  ByteWriter out;
  out.U8(kPlayerJoined);
  out.U32(p.id);
  out.U32(migrate_ ? p.address.ip : 0);
  out.U16(migrate_ ? p.address.port : 0);
  out.ShortText(p.name, kMaxPeerNameBytes);
  return out.Take();
}

}  // namespace ludora
