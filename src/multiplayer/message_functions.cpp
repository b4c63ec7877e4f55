// Shared data and messages. Incoming traffic reaches the game only here: the
// reading built-ins first apply everything received since the last read.
#include <optional>

#include "multiplayer/families.h"
#include "multiplayer/multiplayer_state.h"
#include "script/messages.h"
#include "shell/context.h"

namespace ludora {
namespace {

MultiplayerState& State(BuiltinCall& c) { return MultiplayerOf(c.game); }

bool InSession(const MultiplayerState& s) { return s.session_status != kNoSession && s.session != nullptr; }

// A data index argument inside the table's range, or nothing.
std::optional<size_t> DataIndex(BuiltinCall& c) {
  const int index = ArgInt(c, 0);
  if (index < 0 || index > kMaxDataIndex) return std::nullopt;
  return static_cast<size_t>(index);
}

RValue& SharedValue(MultiplayerState& s, size_t index) {
  if (index >= s.shared_data.size()) s.shared_data.resize(index + 1);
  return s.shared_data[index];
}

// The player argument i names: an id (0 all or any), or a name looked up in
// a fresh list of players; nothing for a name nobody has.
std::optional<int64_t> PlayerArg(BuiltinCall& c, MultiplayerState& s, int i) {
  if (!Arg(c, i).IsString()) return ArgInteger(c, i);
  return PlayerNamed(s, ArgText(c, i));
}

void DataWrite(BuiltinCall& c, RValue& r) {
  MultiplayerState& s = State(c);
  const auto index = DataIndex(c);
  if (!InSession(s) || !index) return;
  GameMessage m{0, kPacketKindData, static_cast<int32_t>(*index), Arg(c, 1)};
  if (!SendMessage(s, 0, m, s.guaranteed_data)) return;
  SharedValue(s, *index) = Arg(c, 1);
  r = 1.0;
}

void DataRead(BuiltinCall& c, RValue& r) {
  MultiplayerState& s = State(c);
  const auto index = DataIndex(c);
  if (!InSession(s) || !index) return;
  ReceivePending(s);
  r = SharedValue(s, *index);
}

void DataMode(BuiltinCall& c, RValue&) { State(c).guaranteed_data = ArgInt(c, 0) != 0; }

void Send(BuiltinCall& c, RValue& r, bool guaranteed) {
  MultiplayerState& s = State(c);
  if (!InSession(s)) return;
  const auto to = PlayerArg(c, s, 0);
  if (!to || *to < 0) return;
  GameMessage m{0, kPacketKindMessage, ArgInt(c, 1), Arg(c, 2)};
  if (SendMessage(s, static_cast<uint32_t>(*to), m, guaranteed)) r = 1.0;
}

void MessageSend(BuiltinCall& c, RValue& r) { Send(c, r, false); }
void MessageSendGuaranteed(BuiltinCall& c, RValue& r) { Send(c, r, true); }

// The sender argument of a reading built-in, after receiving; nothing when
// there is no session or the name is unknown.
std::optional<int64_t> Sender(BuiltinCall& c, MultiplayerState& s) {
  if (!InSession(s)) return std::nullopt;
  ReceivePending(s);
  return PlayerArg(c, s, 0);
}

void MessageReceive(BuiltinCall& c, RValue& r) {
  MultiplayerState& s = State(c);
  const auto from = Sender(c, s);
  if (from && s.queue.Take(*from, s.current)) r = 1.0;
}

void MessageCount(BuiltinCall& c, RValue& r) {
  MultiplayerState& s = State(c);
  if (const auto from = Sender(c, s)) r = static_cast<double>(s.queue.Count(*from));
}

void MessageClear(BuiltinCall& c, RValue&) {
  MultiplayerState& s = State(c);
  if (const auto from = Sender(c, s)) s.queue.Clear(*from);
}

void MessageId(BuiltinCall& c, RValue& r) { r = static_cast<double>(State(c).current.id); }
void MessageValue(BuiltinCall& c, RValue& r) { r = State(c).current.value; }
void MessagePlayer(BuiltinCall& c, RValue& r) { r = static_cast<double>(State(c).current.player); }

void MessageName(BuiltinCall& c, RValue& r) {
  MultiplayerState& s = State(c);
  FindPlayers(s);
  for (const PlayerInfo& p : s.found_players) {
    if (static_cast<int64_t>(p.id) == s.current.player) {
      ReturnText(r, p.name);
      return;
    }
  }
  ReturnText(r, msg::Text(msg::kUnknownPlayer));
}

constexpr BuiltinFunction kFunctions[] = {
    {"mplay_data_write", 2, DataWrite},
    {"mplay_data_read", 1, DataRead},
    {"mplay_data_mode", 1, DataMode},
    {"mplay_message_send", 3, MessageSend},
    {"mplay_message_send_guaranteed", 3, MessageSendGuaranteed},
    {"mplay_message_receive", 1, MessageReceive},
    {"mplay_message_id", 0, MessageId},
    {"mplay_message_value", 0, MessageValue},
    {"mplay_message_player", 0, MessagePlayer},
    {"mplay_message_name", 0, MessageName},
    {"mplay_message_count", 1, MessageCount},
    {"mplay_message_clear", 1, MessageClear},
};

}  // namespace

BuiltinFamily MultiplayerMessageFunctions() { return kFunctions; }

}  // namespace ludora
