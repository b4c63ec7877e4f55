// The game's multiplayer state: the connection, the session, the lists the
// built-ins fill, the shared data table and the received messages.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "multiplayer/discovery.h"
#include "multiplayer/game_packet.h"
#include "multiplayer/message_queue.h"
#include "multiplayer/net_address.h"
#include "multiplayer/net_session.h"

namespace ludora {

class GameContext;

enum ConnectionKind { kNoConnection = 0, kIpx = 1, kTcpIp = 2, kModem = 3, kSerial = 4 };
enum SessionStatus { kNoSession = 0, kSessionCreated = 1, kSessionJoined = 2 };

// Received game messages wait between steps until a built-in reads; past
// this many, or this many bytes of text, the oldest are applied at once, so
// what waits stays small beside the queue itself.
inline constexpr size_t kMaxPendingMessages = 4096;
inline constexpr size_t kMaxPendingBytes = size_t{8} << 20;

struct MultiplayerState {
  int connection = kNoConnection;
  ConnectionAddress address;
  int session_status = kNoSession;
  bool migrate_host = false;
  bool guaranteed_data = true;
  std::vector<FoundSession> found_sessions;
  std::vector<PlayerInfo> found_players;
  std::vector<RValue> shared_data;  // grows on demand up to kMaxDataIndex + 1
  MessageQueue queue;
  GameMessage current;
  std::deque<GameMessage> pending;
  size_t pending_bytes = 0;  // of the texts in `pending`
  std::unique_ptr<NetSession> session;
  uint64_t dropped_before = 0;  // by sessions already ended

  ~MultiplayerState();
};

// The game's state (the `multiplayer` slot).
MultiplayerState& MultiplayerOf(GameContext& game);

// Services the session between steps; what arrives waits in `pending`.
void PollMultiplayer(GameContext& game);
// Services the session and applies everything received: messages join the
// queue, shared-data writes are stored.
void ReceivePending(MultiplayerState& state);
// Ends the session, if any.
void EndSession(MultiplayerState& state);
// Sends from the own player (0: to all); a message to the own player joins
// the pending ones.
bool SendMessage(MultiplayerState& state, uint32_t to, const GameMessage& message, bool guaranteed);
// The found players, fresh: the own player first, then the others.
void FindPlayers(MultiplayerState& state);
// The id of the first player of a fresh list with this name.
std::optional<uint32_t> PlayerNamed(MultiplayerState& state, std::string_view name);
// Malformed or unexpected packets dropped so far.
uint64_t DroppedPackets(const MultiplayerState& state);

}  // namespace ludora
