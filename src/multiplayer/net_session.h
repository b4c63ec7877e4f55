// One session on ENet: the host admits players and relays every game packet
// (a star), stamping each with the sender its connection belongs to; the
// other players talk only to the host. When the host leaves a session made
// with host migration, the player with the lowest id becomes the host and
// the others reconnect to it from the addresses the old host announced.
//
// Nothing here waits except creating, joining and leaving: Pump services the
// transport and returns.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "multiplayer/discovery.h"
#include "multiplayer/game_packet.h"
#include "multiplayer/net_address.h"

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

namespace ludora {

struct EnetLibrary;

struct PlayerInfo {
  uint32_t id = 0;
  std::string name;
  NetAddress address;  // as the host sees it; zero without host migration
};

struct SessionSettings {
  Guid game{};
  std::string name;
  uint32_t max_players = 0;  // 0: no maximum
  bool migrate = false;
  std::string player_name;
  NetAddress bind;  // the port, and an address when the host serves only this machine
};

// Where received game messages go, in arrival order, their player the sender.
using MessageSink = std::function<void(GameMessage&&)>;

class NetSession {
 public:
  using Clock = std::chrono::steady_clock;

  static std::unique_ptr<NetSession> Create(const EnetLibrary& enet, const SessionSettings& settings);
  // Null when the host cannot be reached, refuses or does not answer in time.
  static std::unique_ptr<NetSession> Join(const EnetLibrary& enet, const Guid& game, const FoundSession& session,
                                          const std::string& player_name);
  ~NetSession();  // leaves the session, telling the others
  NetSession(const NetSession&) = delete;
  NetSession& operator=(const NetSession&) = delete;

  void Pump(const MessageSink& sink);
  // Sends from the own player to `to` (0: every other player); a message to
  // the own player is delivered to `sink` at once. False when nobody can
  // carry it: an unknown player, or no host to send through.
  bool Send(uint32_t to, const GameMessage& message, bool guaranteed, const MessageSink& sink);

  const PlayerInfo& own() const { return own_; }
  // The other players as they joined.
  const std::vector<PlayerInfo>& others() const { return others_; }
  bool is_host() const { return role_ == Role::kHost; }
  bool lost() const { return role_ == Role::kLost; }
  uint32_t host_id() const { return host_id_; }
  // Packets dropped for being malformed, oversized, unexpected or from a
  // connection that may not send them.
  uint64_t dropped() const { return dropped_; }
  uint16_t port() const;  // the port this end of the session runs on

 private:
  enum class Role { kJoining, kClient, kRejoining, kHost, kLost };
  struct Member {
    uint32_t id = 0;  // 0 until admitted
    Clock::time_point since;
    bool refused = false;
    std::string early_request;  // a rejoin that came before this end knew it hosts
  };

  NetSession(const EnetLibrary& enet, _ENetHost* host);
  static int Intercept(_ENetHost* host, _ENetEvent* event);
  void AnswerDiscovery(int socket, std::span<const uint8_t> datagram, uint32_t ip, uint16_t port);
  void OpenDiscovery();
  void ServiceDiscovery();
  void Service(int wait_ms, const MessageSink& sink);
  void Handle(const _ENetEvent& event, const MessageSink& sink);
  void Connected(_ENetPeer* peer);
  void Disconnected(_ENetPeer* peer);
  void Received(_ENetPeer* peer, bool reliable, std::span<const uint8_t> data, const MessageSink& sink);
  void ReceivedAsHost(_ENetPeer* peer, Member& member, bool reliable, std::span<const uint8_t> data,
                      const MessageSink& sink);
  void ReceivedFromHost(std::span<const uint8_t> data, const MessageSink& sink);
  void Admit(_ENetPeer* peer, Member& member, std::span<const uint8_t> request);
  void Refuse(_ENetPeer* peer, Member& member);
  void Relay(uint32_t from, uint32_t to, const GameMessage& message, bool reliable, const MessageSink& sink);
  void HostLost();
  void Elect();
  void BecomeHost();
  void Housekeeping();
  void Drop(uint32_t id);
  void Leave();

  void SendTo(_ENetPeer* peer, const std::string& bytes, bool reliable);
  void SendToAll(const std::string& bytes, bool reliable, _ENetPeer* except = nullptr);
  _ENetPeer* PeerOf(uint32_t id) const;
  PlayerInfo* Other(uint32_t id);
  bool Knows(uint32_t id) const;
  void Remember(PlayerInfo player);
  std::string AcceptFor(uint32_t id) const;
  std::string JoinRequest(bool rejoin) const;
  std::string PlayerJoined(const PlayerInfo& p) const;

  const EnetLibrary& enet_;
  _ENetHost* host_;
  Role role_ = Role::kJoining;
  Guid game_{};
  Guid session_{};
  std::string name_;
  uint32_t max_players_ = 0;
  bool migrate_ = false;
  PlayerInfo own_;
  uint32_t host_id_ = 0;
  uint32_t next_id_ = 1;
  std::vector<PlayerInfo> others_;
  uint64_t dropped_ = 0;
  // The host's side: every connection, admitted or not, and the players of a
  // migrated session still expected back.
  std::unordered_map<_ENetPeer*, Member> members_;
  std::unordered_map<uint32_t, Clock::time_point> expected_;
  // Where the session was found: a new host answers searches there too
  // (when it can bind that port), since that is where players look.
  NetAddress found_at_;
  int discovery_socket_ = -1;
  Clock::time_point next_discovery_try_;  // the old host may hold that port a moment longer
  // The other players' side: the connection to the host.
  _ENetPeer* host_peer_ = nullptr;
  std::vector<GameMessage> held_;  // arrived while joining
  uint32_t rejoin_target_ = 0;
  Clock::time_point rejoin_deadline_;
};

}  // namespace ludora
