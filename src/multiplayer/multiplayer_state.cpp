/*
 * Moves received game messages from the session to the game in two stages. Pumping the session
 * puts them in `pending`; ApplyOldest then takes them from the front, so that queue and shared
 * data change in arrival order. PollMultiplayer does the first stage only, and ReceivePending does
 * both.
 */
#include "multiplayer/multiplayer_state.h"

#include <cstdio>

#include "shell/context.h"

namespace ludora {
namespace {

void Apply(MultiplayerState& state, GameMessage&& m) {
  if (m.kind == kPacketKindMessage) {
    state.queue.Append(std::move(m));  // dropped when the queue stays full
    return;
  }
  if (m.id < 0 || m.id > kMaxDataIndex) return;
  const auto index = static_cast<size_t>(m.id);
  if (index >= state.shared_data.size()) state.shared_data.resize(index + 1);
  state.shared_data[index] = std::move(m.value);
}

void ApplyOldest(MultiplayerState& state) {
  // The size is subtracted before the move, which may empty the text; pending_bytes would
  // otherwise drift from what is waiting.
  state.pending_bytes -= state.pending.front().value.Text().size();
  Apply(state, std::move(state.pending.front()));
  state.pending.pop_front();
}

// The sink holds a reference to the state, so it must not outlive it. A 4097th waiting message
// makes the oldest one take effect at once, even between reads.
MessageSink PendingSink(MultiplayerState& state) {
  return [&state](GameMessage&& m) {
    state.pending_bytes += m.value.Text().size();
    state.pending.push_back(std::move(m));
    while (state.pending.size() > kMaxPendingMessages || state.pending_bytes > kMaxPendingBytes) ApplyOldest(state);
  };
}

}  // namespace

MultiplayerState::~MultiplayerState() {
  // Runs before the report so that the last session's drops are in the total.
  EndSession(*this);
  if (dropped_before > 0)
    std::fprintf(stderr, "multiplayer: %llu malformed or unexpected packets dropped\n",
                 static_cast<unsigned long long>(dropped_before));
}

MultiplayerState& MultiplayerOf(GameContext& game) { return *game.multiplayer; }

void PollMultiplayer(GameContext& game) {
  if (!game.multiplayer.Exists()) return;
  MultiplayerState& state = *game.multiplayer;
  if (state.session) state.session->Pump(PendingSink(state));
}

void ReceivePending(MultiplayerState& state) {
  if (state.session) state.session->Pump(PendingSink(state));
  while (!state.pending.empty()) ApplyOldest(state);
}

void EndSession(MultiplayerState& state) {
  // The count lives in the session and must be read before reset destroys it. A second call finds
  // no session and adds nothing.
  if (state.session) state.dropped_before += state.session->dropped();
  state.session.reset();
  state.session_status = kNoSession;
}

bool SendMessage(MultiplayerState& state, uint32_t to, const GameMessage& message, bool guaranteed) {
  return state.session && state.session->Send(to, message, guaranteed, PendingSink(state));
}

void FindPlayers(MultiplayerState& state) {
  state.found_players.clear();
  if (!state.session) return;
  state.found_players.push_back(state.session->own());
  for (const PlayerInfo& p : state.session->others()) state.found_players.push_back(p);
}

// Replaces found_players as a side effect. When names are shared the own player wins, being first
// in the list.
std::optional<uint32_t> PlayerNamed(MultiplayerState& state, std::string_view name) {
  FindPlayers(state);
  for (const PlayerInfo& p : state.found_players)
    if (p.name == name) return p.id;
  return std::nullopt;
}

uint64_t DroppedPackets(const MultiplayerState& state) {
  return state.dropped_before + (state.session ? state.session->dropped() : 0);
}

}  // namespace ludora
