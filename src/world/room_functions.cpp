// Going from room to room and ending or restarting the game: each sets the
// room request, which the main loop carries out once the current event
// list and step are over. Going outside the rooms is a fatal error.
#include <string>

#include "script/errors.h"
#include "script/messages.h"
#include "shell/context.h"
#include "world/families.h"
#include "world/room.h"
#include "world/world.h"

namespace ludora {
namespace {

// Replaces any room asked for earlier in the step. EndRoom also preserves this value instead of
// restoring an older request.
void Fatal(GameContext& game, const std::string& message) {
  ReportRuntimeError(game, message, true);
  WorldOf(game).SetRoomRequest(kRoomRequestEndAfterError);
}

// With the order 4, 2, 7, room 2 and step +1 give position 2, room 7; room 7 and +1 give position
// 3, past the end, so -1. The test of `at` matters for an existing room that is not in the order:
// -1 + 1 would otherwise yield the first room.
int Neighbour(const GameContext& game, int room, int step) {
  if (!game.res.rooms.Exists(room)) return -1;
  const int at = RoomOrderPosition(game, room);
  const int next = at + step;
  if (at < 0 || next < 0 || next >= static_cast<int>(game.res.room_order.size())) return -1;
  return game.res.room_order[next];
}

void Goto(BuiltinCall& c, RValue&) { GoToRoom(c.game, ArgInt(c, 0)); }

void GotoPrevious(BuiltinCall& c, RValue&) { GoToPreviousRoom(c.game); }
void GotoNext(BuiltinCall& c, RValue&) { GoToNextRoom(c.game); }

// Only looks up the neighbour: at the end of the order the script gets -1, where
// room_goto_previous raises a fatal error.
void Previous(BuiltinCall& c, RValue& r) { r = static_cast<double>(RoomBefore(c.game, ArgInt(c, 0))); }
void Next(BuiltinCall& c, RValue& r) { r = static_cast<double>(RoomAfter(c.game, ArgInt(c, 0))); }

void Restart(BuiltinCall& c, RValue&) { RestartRoom(c.game); }
// Just records the request, so a later call in the same step that sets another one replaces it.
void GameEnd(BuiltinCall& c, RValue&) { WorldOf(c.game).SetRoomRequest(kRoomRequestEnd); }
void GameRestart(BuiltinCall& c, RValue&) { WorldOf(c.game).SetRoomRequest(kRoomRequestRestart); }

constexpr BuiltinFunction kFunctions[] = {
    {"room_goto", 1, Goto},
    {"room_goto_previous", 0, GotoPrevious},
    {"room_goto_next", 0, GotoNext},
    {"room_previous", 1, Previous},
    {"room_next", 1, Next},
    {"room_restart", 0, Restart},
    {"game_end", 0, GameEnd},
    {"game_restart", 0, GameRestart},
};

}  // namespace

// Room indexes and the special requests share one integer, so the index is checked before it is
// stored.
void GoToRoom(GameContext& game, int room) {
  if (!game.res.rooms.Exists(room)) return Fatal(game, msg::With(msg::kUnexistingRoom, std::to_string(room)));
  WorldOf(game).SetRoomRequest(room);
}

int RoomBefore(const GameContext& game, int room) { return Neighbour(game, room, -1); }
int RoomAfter(const GameContext& game, int room) { return Neighbour(game, room, +1); }

void GoToPreviousRoom(GameContext& game) {
  const int room = RoomBefore(game, LoopOf(game).room);
  if (room < 0) return Fatal(game, std::string(msg::Text(msg::kPreviousRoomBeforeFirst)));
  WorldOf(game).SetRoomRequest(room);
}

void GoToNextRoom(GameContext& game) {
  const int room = RoomAfter(game, LoopOf(game).room);
  if (room < 0) return Fatal(game, std::string(msg::Text(msg::kNextRoomAfterLast)));
  WorldOf(game).SetRoomRequest(room);
}

// Restarting goes through EndRoom and StartRoom like any change of room, so a persistent room is
// reopened with its kept instances and not rebuilt from its record.
void RestartRoom(GameContext& game) { WorldOf(game).SetRoomRequest(LoopOf(game).room); }

BuiltinFamily RoomFunctions() { return kFunctions; }

}  // namespace ludora
