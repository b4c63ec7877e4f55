// Connections, sessions and players. Failures answer 0 or the empty text
// and show nothing. Only the TCP/IP kind of connection exists here: IPX,
// modem and serial connections always fail.
#include "multiplayer/enet_library.h"
#include "multiplayer/families.h"
#include "multiplayer/multiplayer_state.h"
#include "shell/context.h"

namespace ludora {
namespace {

// How long a search of the local network listens for answers; a search of a
// named host ends with its answer.
constexpr int kBroadcastSearchMs = 500;
constexpr int kHostSearchMs = 1000;

MultiplayerState& State(BuiltinCall& c) { return MultiplayerOf(c.game); }

// Writes no result. Other functions here fail the same way, by returning before they set r.
void Unsupported(BuiltinCall&, RValue&) {}

// Opens nothing yet: it checks and stores the address that later calls use. Since it fails without
// ENet, SessionCreate and SessionJoin can use *Enet() once they have seen kTcpIp. A second call
// fails until End has run.
void InitTcpIp(BuiltinCall& c, RValue& r) {
  MultiplayerState& s = State(c);
  if (s.connection != kNoConnection || Enet() == nullptr) return;
  const auto address = ParseConnectionAddress(ArgText(c, 0));
  if (!address) return;
  s.connection = kTcpIp;
  s.address = *address;
  r = 1.0;
}

void ConnectStatus(BuiltinCall& c, RValue& r) { r = static_cast<double>(State(c).connection); }

// The session is ended while the connection still counts as open. The found sessions go too, so an
// old number cannot be joined through a later connection.
void End(BuiltinCall& c, RValue&) {
  MultiplayerState& s = State(c);
  if (s.connection == kNoConnection) return;
  EndSession(s);
  s.found_sessions.clear();
  s.connection = kNoConnection;
}

void IpAddress(BuiltinCall&, RValue& r) { ReturnText(r, OwnIPv4Address()); }

// Kept in the state and read by SessionCreate, so it has to be called before the session is made;
// a running session keeps its setting.
void SessionMode(BuiltinCall& c, RValue&) { State(c).migrate_host = ArgInt(c, 0) != 0; }

void SessionCreate(BuiltinCall& c, RValue& r) {
  MultiplayerState& s = State(c);
  if (s.connection != kTcpIp || s.session_status != kNoSession) return;
  SessionSettings settings;
  settings.game = c.game.header.guid;
  settings.name = ArgText(c, 0);
  // Negative numbers become 0, which means no maximum. Cast directly, -1 would turn into
  // 4294967295.
  settings.max_players = static_cast<uint32_t>(std::max(ArgInt(c, 1), 0));
  settings.migrate = s.migrate_host;
  settings.player_name = ArgText(c, 2);
  settings.bind.port = s.address.port;
  // A session named on a loopback address serves only this computer.
  if (const auto ip = ResolveIPv4(s.address.host); ip && IsLoopback(*ip)) settings.bind.ip = *ip;
  s.session = NetSession::Create(*Enet(), settings);
  // The status is still kNoSession here, so the game may try again, for example after a port was
  // taken.
  if (!s.session) return;
  s.session_status = kSessionCreated;
  r = 1.0;
}

void SessionFind(BuiltinCall& c, RValue& r) {
  MultiplayerState& s = State(c);
  // Cleared before anything can fail, so a failed search does not leave entries from an earlier
  // one to be joined.
  s.found_sessions.clear();
  if (s.connection != kTcpIp) return;
  // Without a host name the search goes to the broadcast address; with one, that name has to
  // resolve or the search ends without a result.
  const bool broadcast = s.address.host.empty();
  const auto ip = broadcast ? DiscoveryBroadcastAddress() : ResolveIPv4(s.address.host);
  if (!ip) return;
  s.found_sessions = FindSessions({*ip, s.address.port}, broadcast, c.game.header.guid,
                                  broadcast ? kBroadcastSearchMs : kHostSearchMs);
  r = static_cast<double>(s.found_sessions.size());
}

// The entry `numb` of a found list, or null.
template <class List>
auto Entry(BuiltinCall& c, List& list) -> decltype(&list[0]) {
  // Numbers start at 0, so a list of three takes 0 to 2. The sign is tested before the cast, which
  // would turn -1 into a huge index. The pointer holds only until the list is filled anew.
  const int numb = ArgInt(c, 0);
  return numb >= 0 && static_cast<size_t>(numb) < list.size() ? &list[static_cast<size_t>(numb)] : nullptr;
}

void SessionName(BuiltinCall& c, RValue& r) {
  const FoundSession* found = Entry(c, State(c).found_sessions);
  ReturnText(r, found != nullptr ? std::string_view(found->name) : std::string_view());
}

void SessionJoin(BuiltinCall& c, RValue& r) {
  MultiplayerState& s = State(c);
  const FoundSession* found = Entry(c, s.found_sessions);
  if (s.connection != kTcpIp || s.session_status != kNoSession || found == nullptr) return;
  // The game stands still during this call, for up to about 3 seconds when the host does not
  // answer.
  s.session = NetSession::Join(*Enet(), c.game.header.guid, *found, std::string(ArgText(c, 1)));
  if (!s.session) return;
  s.session_status = kSessionJoined;
  r = 1.0;
}

void SessionStatus(BuiltinCall& c, RValue& r) { r = static_cast<double>(State(c).session_status); }

// Unlike End, this leaves the connection status and the found sessions as they are, so another
// session can be joined without a new search.
void SessionEnd(BuiltinCall& c, RValue&) { EndSession(State(c)); }

// PlayerName and PlayerId take their numbers from this same list, from 0 up to one less than the
// count returned here.
void PlayerFind(BuiltinCall& c, RValue& r) {
  MultiplayerState& s = State(c);
  FindPlayers(s);
  r = static_cast<double>(s.found_players.size());
}

void PlayerName(BuiltinCall& c, RValue& r) {
  const PlayerInfo* p = Entry(c, State(c).found_players);
  ReturnText(r, p != nullptr ? std::string_view(p->name) : std::string_view());
}

// A number outside the list leaves r unset. Player ids start at 1, so an answer of 0 cannot be
// mistaken for a player.
void PlayerId(BuiltinCall& c, RValue& r) {
  const PlayerInfo* p = Entry(c, State(c).found_players);
  if (p != nullptr) r = static_cast<double>(p->id);
}

// The number is how many arguments the game passes, and it has to cover the highest index the
// function reads: SessionCreate reads 0 to 2 and so takes 3.
constexpr BuiltinFunction kFunctions[] = {
    {"mplay_init_ipx", 0, Unsupported},
    {"mplay_init_tcpip", 1, InitTcpIp},
    {"mplay_init_modem", 2, Unsupported},
    {"mplay_init_serial", 5, Unsupported},
    {"mplay_connect_status", 0, ConnectStatus},
    {"mplay_end", 0, End},
    {"mplay_ipaddress", 0, IpAddress},
    {"mplay_session_mode", 1, SessionMode},
    {"mplay_session_create", 3, SessionCreate},
    {"mplay_session_find", 0, SessionFind},
    {"mplay_session_name", 1, SessionName},
    {"mplay_session_join", 2, SessionJoin},
    {"mplay_session_status", 0, SessionStatus},
    {"mplay_session_end", 0, SessionEnd},
    {"mplay_player_find", 0, PlayerFind},
    {"mplay_player_name", 1, PlayerName},
    {"mplay_player_id", 1, PlayerId},
};

}  // namespace

BuiltinFamily MultiplayerSessionFunctions() { return kFunctions; }

}  // namespace ludora
