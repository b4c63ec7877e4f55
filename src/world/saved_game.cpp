/*
 * Turns the running game into a stream of bytes and back. Saving runs the Write functions in a
 * fixed order and hands the bytes to WriteGameFile; loading runs Reader over the bytes into a
 * StagedGame, which Install then moves into the world and the loop. The stream has no field names,
 * so each Write function and its Reader counterpart must list the same fields in the same order
 * and width, and the smallest sizes below must follow them. A fault found while reading is thrown
 * as a StreamError and ends in LoadSavedGame, before Install has touched anything.
 */
#include "world/saved_game.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "base/file_bytes.h"
#include "base/stream.h"
#include "library/game_files.h"
#include "script/errors.h"
#include "script/messages.h"
#include "script/runtime.h"
#include "script/value_io.h"
#include "shell/context.h"
#include "world/instance_state.h"
#include "world/room.h"
#include "world/world.h"

namespace ludora {
namespace {

// The smallest stored sizes, so that a count can be checked against the
// bytes left before anything is made for it.
constexpr uint64_t kInt = 4, kReal = 8, kText = 4;
constexpr uint64_t kVariableListBytes = 2 * kInt;  // marker and count
// The terms follow WriteInstance field by field, with a flag counted as a full integer. An
// instance with an empty creation code and no variables comes to 320 bytes plus 4 for each alarm.
// A field added there must be added here as well: a sum that is too large would refuse sound
// files.
constexpr uint64_t kInstanceBytes = kInt * 2 + kReal * 6 + kInt * 2 + kReal * 14 + kInt * 4 + kInt * 3 + kInt +
                                    kInt * kAlarmCount + kInt * 2 + kInt + kReal * 5 + kInt + kReal * 2 + kInt +
                                    kReal * 2 + kInt * 2 + kText + kVariableListBytes;
// A tile has no part of varying length, so this is its exact size: 80 bytes. With 799 bytes left,
// a count of 10 tiles cannot be true.
constexpr uint64_t kTileBytes = kReal * 2 + kInt * 5 + kReal + kInt + kReal * 2 + kInt + kReal + kInt;
// A room without a live copy takes up just its presence flag, so this is the least a slot can
// need.
constexpr uint64_t kRoomPresentBytes = kInt;

// Throws the type that LoadSavedGame catches, so a fault found here ends the same way as one
// thrown by the stream. The text goes no further than that handler.
[[noreturn]] void Damaged(const char* what) { throw StreamError(what); }

// A marker carries no data. It shows that the reader stands where a record begins; after a slip of
// a few bytes the number would hardly match.
void ExpectMarker(CStream& s, int32_t marker) {
  if (ReadInt(s) != marker) Damaged("wrong marker");
}

// A resource index as a record holds it: none (negative) or a slot of the
// game's table. A slot since emptied is kept, as the running game may hold
// one too; an index past the table is not this game's.
template <class Table>
int32_t ReadResourceIndex(CStream& s, const Table& table) {
  const int32_t index = ReadInt(s);
  // Only the upper end is checked. With 10 slots, 9 passes, 10 is refused, and -1 passes as
  // "none".
  if (index >= table.Count()) Damaged("resource index out of range");
  return index;
}

// ---- the staging copy ----

struct StagedGame {
  // Reader::Rooms accepts only an index with a staged room behind it, which -1 never is.
  int32_t room = -1;
  int32_t transition_kind = 0;
  int32_t score = 0, lives = 0;
  double health = 0;
  int32_t cursor_sprite = -1;
  int32_t step_count = 0;
  bool automatic_draw = true;
  GlobalVariables globals;
  // Indexed by room number; null where the saved game had no live copy of that room.
  std::vector<std::unique_ptr<LiveRoom>> rooms;
  int32_t last_instance_id = 0;
  int32_t last_tile_id = 0;
};

// ---- writing, one function per record in the order of the format ----

void WriteHeader(CStream& s, GameContext& game) {
  World& world = WorldOf(game);
  LoopState& loop = LoopOf(game);
  // These two numbers are read back by LoadSavedGame itself, so that Reader::Header starts with
  // the room.
  WriteInt(s, kSavedGameFormat);
  WriteInt(s, game.header.game_id);
  WriteInt(s, loop.room);
  WriteInt(s, loop.transition_kind);
  WriteInt(s, world.score);
  WriteInt(s, world.lives);
  WriteDouble(s, world.health);
  WriteInt(s, loop.cursor_sprite);
  // The format has 32 bits for the step count, whatever the loop counts with.
  WriteInt(s, static_cast<int32_t>(loop.step_count));
  WriteBool(s, loop.automatic_draw);
}

void WriteGlobals(CStream& s, const GlobalVariables& globals) { globals.Save(s); }

void WriteRoomValues(CStream& s, const CRoom& room) {
  // Repeated in each room so that RoomValues can tell whether the previous record ended where it
  // should.
  WriteInt(s, kSavedGameFormat);
  WriteString(s, room.caption);
  WriteInt(s, room.width);
  WriteInt(s, room.height);
  WriteInt(s, room.speed);
  WriteBool(s, room.persistent);
  WriteInt(s, room.background_color);
  WriteBool(s, room.draw_background_color);
  WriteString(s, room.creation_code);
}

void WriteLayer(CStream& s, const CBack& b) {
  WriteBool(s, b.visible);
  WriteBool(s, b.foreground);
  WriteInt(s, b.background);
  WriteDouble(s, b.x);
  WriteDouble(s, b.y);
  WriteBool(s, b.tile_h);
  WriteBool(s, b.tile_v);
  WriteDouble(s, b.xscale);
  WriteDouble(s, b.yscale);
  WriteDouble(s, b.hspeed);
  WriteDouble(s, b.vspeed);
  WriteInt(s, b.blend);
  WriteDouble(s, b.alpha);
}

void WriteView(CStream& s, const CView& v) {
  WriteBool(s, v.visible);
  // The order within the braces is the order in the file; View in the reader has the same two
  // lists, split by the angle.
  for (int32_t n : {v.view_x, v.view_y, v.view_w, v.view_h, v.port_x, v.port_y, v.port_w, v.port_h}) WriteInt(s, n);
  WriteDouble(s, v.angle);
  for (int32_t n : {v.hborder, v.vborder, v.hspeed, v.vspeed, v.object}) WriteInt(s, n);
}

void WriteInstance(CStream& s, const GameContext& game, const CInstance& inst) {
  WriteInt(s, inst.id);
  WriteInt(s, inst.sprite_index);
  for (double d : {inst.image_index, inst.image_speed, inst.image_xscale, inst.image_yscale, inst.image_angle,
                   inst.image_alpha})
    WriteDouble(s, d);
  WriteInt(s, inst.image_blend);
  WriteInt(s, inst.mask_index);
  for (double d : {inst.depth, inst.x, inst.y, inst.xstart, inst.ystart, inst.xprevious, inst.yprevious,
                   inst.direction, inst.speed, inst.friction, inst.gravity_direction, inst.gravity, inst.hspeed,
                   inst.vspeed})
    WriteDouble(s, d);
  // Worked out afresh at saving. The reader skips these four numbers, but they must be written, as
  // they are part of the record's length.
  const Rect box = BoundingBox(game, inst);
  for (int32_t n : {box.left, box.right, box.top, box.bottom}) WriteInt(s, n);
  WriteBool(s, inst.visible);
  WriteBool(s, inst.solid);
  WriteBool(s, inst.persistent);
  WriteInt(s, inst.object_index);
  // No count goes in front: the reader takes as many numbers as its own array has alarms, so
  // changing kAlarmCount changes the format.
  for (int32_t alarm : inst.alarm) WriteInt(s, alarm);
  WriteBool(s, inst.marked);
  // Says the same as the list the instance is written in, which gives the reader something to
  // check.
  WriteBool(s, inst.deactivated);
  WriteInt(s, inst.path_index);
  for (double d : {inst.path_position, inst.path_positionprevious, inst.path_speed, inst.path_scale,
                   inst.path_orientation})
    WriteDouble(s, d);
  WriteInt(s, inst.path_endaction);
  WriteDouble(s, inst.path_xorigin);
  WriteDouble(s, inst.path_yorigin);
  WriteInt(s, inst.timeline_index);
  WriteDouble(s, inst.timeline_position);
  WriteDouble(s, inst.timeline_speed);
  WriteBool(s, inst.timeline_running);
  WriteBool(s, inst.timeline_loop);
  WriteString(s, inst.creation_code);
  inst.variables.Save(s);
}

void WriteTile(CStream& s, const CTile& t) {
  WriteDouble(s, t.x);
  WriteDouble(s, t.y);
  for (int32_t n : {t.background, t.left, t.top, t.width, t.height}) WriteInt(s, n);
  WriteDouble(s, t.depth);
  WriteInt(s, t.id);
  WriteDouble(s, t.xscale);
  WriteDouble(s, t.yscale);
  WriteInt(s, t.blend);
  WriteDouble(s, t.alpha);
  WriteBool(s, t.visible);
}

void WriteInstances(CStream& s, const GameContext& game, const std::vector<std::unique_ptr<CInstance>>& list) {
  // The count comes first because the reader sizes its list from it before it reads any instance.
  WriteInt(s, static_cast<int32_t>(list.size()));
  for (const auto& inst : list) WriteInstance(s, game, *inst);
}

// The current room's instances are the world's; any other room holds its own.
void WriteRoom(CStream& s, GameContext& game, const LiveRoom& room, bool current) {
  const CRoom& data = room.data;
  WriteRoomValues(s, data);
  // The number is fixed, yet it is stored, so that a file with another number of layers is refused
  // instead of being read out of step.
  WriteInt(s, kRoomBackgroundCount);
  for (const CBack& b : data.backgrounds) WriteLayer(s, b);
  WriteBool(s, data.views_enabled);
  WriteInt(s, kRoomViewCount);
  for (const CView& v : data.views) WriteView(s, v);
  const World& world = WorldOf(game);
  WriteInstances(s, game, current ? world.Active() : room.instances.active);
  WriteInstances(s, game, current ? world.Deactivated() : room.instances.deactivated);
  WriteInt(s, static_cast<int32_t>(data.tiles.size()));
  for (const CTile& t : data.tiles) WriteTile(s, t);
}

// Each slot gets a presence flag, used or not, so that a room's position in the file is its
// number. With three slots and only room 1 live, the stream holds 3, 0, 1, the room's record, 0.
void WriteRooms(CStream& s, GameContext& game) {
  LoopState& loop = LoopOf(game);
  WriteInt(s, static_cast<int32_t>(loop.rooms.size()));
  for (size_t i = 0; i < loop.rooms.size(); ++i) {
    WriteBool(s, loop.rooms[i] != nullptr);
    if (loop.rooms[i]) WriteRoom(s, game, *loop.rooms[i], static_cast<int>(i) == loop.room);
  }
}

// A world counter of 0, or tile ids not yet started, means that counting would begin from the
// game's own last ids, so those are written instead. The reader then needs no such case, and
// Install can set both counters directly.
void WriteCounters(CStream& s, GameContext& game) {
  LoopState& loop = LoopOf(game);
  // The counters as the next instance and tile would see them.
  WriteInt(s, WorldOf(game).LastId() != 0 ? WorldOf(game).LastId() : game.res.last_instance_id);
  WriteInt(s, loop.tile_ids_started ? loop.last_tile_id : game.res.last_tile_id);
}

// ---- reading into the staging copy, in the same order ----

class Reader {
 public:
  // Holds references only: the game and the stream must outlive the reader. Its public methods
  // must be called in the order LoadSavedGame uses, as each one starts where the last one stopped.
  Reader(const GameContext& game, CStream& s) : game_(game), s_(s) {}

  void Header(StagedGame& g) {
    // The format and the game id have been taken off the stream already.
    g.room = ReadInt(s_);
    g.transition_kind = ReadInt(s_);
    g.score = ReadInt(s_);
    g.lives = ReadInt(s_);
    g.health = ReadDouble(s_);
    g.cursor_sprite = ReadInt(s_);
    g.step_count = ReadInt(s_);
    g.automatic_draw = ReadBool(s_);
  }

  // The block checks its marker (700) and that of its list itself.
  void Globals(GlobalVariables& globals) {
    // Load reports a fault by its result, while the rest of the reader throws; this joins the two.
    if (!globals.Load(s_)) Damaged("global variables");
  }

  void Rooms(StagedGame& g) {
    // ReadCount gets the smallest size of a slot, so a wild count is stopped before resize asks
    // for memory.
    g.rooms.resize(static_cast<size_t>(ReadCount(s_, kRoomPresentBytes)));
    for (size_t i = 0; i < g.rooms.size(); ++i) {
      if (!ReadBool(s_)) continue;
      // Must come before Room, which dereferences the record the game has under this number.
      if (!game_.res.rooms.Exists(static_cast<int>(i))) Damaged("room the game lacks");
      g.rooms[i] = Room(static_cast<int>(i));
    }
    // The range is tested before the list is indexed. Install relies on this check, as it
    // dereferences the current room without asking again.
    if (g.room < 0 || g.room >= static_cast<int32_t>(g.rooms.size()) || !g.rooms[size_t(g.room)])
      Damaged("current room without a copy");
  }

  void Counters(StagedGame& g) {
    g.last_instance_id = ReadInt(s_);
    g.last_tile_id = ReadInt(s_);
  }

 private:
  // What the format leaves out (stretching, the placed instances) comes
  // from the room's record.
  std::unique_ptr<LiveRoom> Room(int index) {
    auto live = std::make_unique<LiveRoom>();
    CRoom& room = live->data;
    // The whole record is copied first and the stored values are laid over it, so a field the
    // format lacks keeps the value from the game's resources.
    room = *game_.res.rooms.Get(index);
    RoomValues(room);
    // The loop below reads as many layers as the array holds, so a different stored count would
    // put everything after it out of step.
    if (ReadInt(s_) != kRoomBackgroundCount) Damaged("layer count");
    for (CBack& b : room.backgrounds) Layer(b);
    room.views_enabled = ReadBool(s_);
    if (ReadInt(s_) != kRoomViewCount) Damaged("view count");
    for (CView& v : room.views) View(v);
    // In the staging copy the current room holds its own instances like any other; Install hands
    // them to the world.
    Instances(live->instances.active, false);
    Instances(live->instances.deactivated, true);
    room.tiles.resize(static_cast<size_t>(ReadCount(s_, kTileBytes)));
    for (CTile& t : room.tiles) Tile(t);
    return live;
  }

  void RoomValues(CRoom& room) {
    ExpectMarker(s_, kSavedGameFormat);
    room.caption = ReadString(s_);
    room.width = ReadInt(s_);
    room.height = ReadInt(s_);
    room.speed = ReadInt(s_);
    room.persistent = ReadBool(s_);
    room.background_color = ReadInt(s_);
    room.draw_background_color = ReadBool(s_);
    room.creation_code = ReadString(s_);
  }

  void Layer(CBack& b) {
    b.visible = ReadBool(s_);
    b.foreground = ReadBool(s_);
    b.background = ReadResourceIndex(s_, game_.res.backgrounds);
    b.x = ReadDouble(s_);
    b.y = ReadDouble(s_);
    b.tile_h = ReadBool(s_);
    b.tile_v = ReadBool(s_);
    b.xscale = ReadDouble(s_);
    b.yscale = ReadDouble(s_);
    b.hspeed = ReadDouble(s_);
    b.vspeed = ReadDouble(s_);
    b.blend = ReadInt(s_);
    b.alpha = ReadDouble(s_);
  }

  void View(CView& v) {
    v.visible = ReadBool(s_);
    for (int32_t* n : {&v.view_x, &v.view_y, &v.view_w, &v.view_h, &v.port_x, &v.port_y, &v.port_w, &v.port_h})
      *n = ReadInt(s_);
    v.angle = ReadDouble(s_);
    for (int32_t* n : {&v.hborder, &v.vborder, &v.hspeed, &v.vspeed, &v.object}) *n = ReadInt(s_);
  }

  // The stored flag must agree with the list the instance is in.
  void Instances(std::vector<std::unique_ptr<CInstance>>& list, bool deactivated) {
    // resize makes null pointers, filled one by one. If a record turns out to be damaged midway,
    // the half-filled list goes away with the staging copy.
    list.resize(static_cast<size_t>(ReadCount(s_, kInstanceBytes)));
    for (auto& inst : list) {
      inst = std::make_unique<CInstance>();
      Instance(*inst);
      if (inst->deactivated != deactivated) Damaged("instance in the wrong list");
    }
  }

  void Instance(CInstance& inst) {
    inst.id = ReadInt(s_);
    inst.sprite_index = ReadResourceIndex(s_, game_.res.sprites);
    for (double* d : {&inst.image_index, &inst.image_speed, &inst.image_xscale, &inst.image_yscale,
                      &inst.image_angle, &inst.image_alpha})
      *d = ReadDouble(s_);
    inst.image_blend = ReadInt(s_);
    inst.mask_index = ReadResourceIndex(s_, game_.res.sprites);
    for (double* d : {&inst.depth, &inst.x, &inst.y, &inst.xstart, &inst.ystart, &inst.xprevious, &inst.yprevious,
                      &inst.direction, &inst.speed, &inst.friction, &inst.gravity_direction, &inst.gravity,
                      &inst.hspeed, &inst.vspeed})
      *d = ReadDouble(s_);
    s_.Skip(4 * kInt);  // the box, which follows from the rest
    inst.visible = ReadBool(s_);
    inst.solid = ReadBool(s_);
    inst.persistent = ReadBool(s_);
    inst.object_index = ReadInt(s_);
    // Stricter than the check for sprites and backgrounds: neither "none" nor an emptied slot will
    // do, because an instance has to have an object.
    if (!game_.res.objects.Exists(inst.object_index)) Damaged("instance of an object the game lacks");
    for (int32_t& alarm : inst.alarm) alarm = ReadInt(s_);
    inst.marked = ReadBool(s_);
    inst.deactivated = ReadBool(s_);
    inst.path_index = ReadInt(s_);
    for (double* d : {&inst.path_position, &inst.path_positionprevious, &inst.path_speed, &inst.path_scale,
                      &inst.path_orientation})
      *d = ReadDouble(s_);
    inst.path_endaction = ReadInt(s_);
    inst.path_xorigin = ReadDouble(s_);
    inst.path_yorigin = ReadDouble(s_);
    inst.timeline_index = ReadInt(s_);
    inst.timeline_position = ReadDouble(s_);
    inst.timeline_speed = ReadDouble(s_);
    inst.timeline_running = ReadBool(s_);
    inst.timeline_loop = ReadBool(s_);
    inst.creation_code = ReadString(s_);
    // The variables close the record and have no fixed length, so the next instance begins
    // wherever Load stopped.
    if (!inst.variables.Load(s_)) Damaged("instance variables");
  }

  void Tile(CTile& t) {
    t.x = ReadDouble(s_);
    t.y = ReadDouble(s_);
    t.background = ReadResourceIndex(s_, game_.res.backgrounds);
    for (int32_t* n : {&t.left, &t.top, &t.width, &t.height}) *n = ReadInt(s_);
    t.depth = ReadDouble(s_);
    t.id = ReadInt(s_);
    t.xscale = ReadDouble(s_);
    t.yscale = ReadDouble(s_);
    t.blend = ReadInt(s_);
    t.alpha = ReadDouble(s_);
    t.visible = ReadBool(s_);
  }

  const GameContext& game_;
  CStream& s_;
};

// The staged game replaces the running one; nothing of it can fail now.
void Install(GameContext& game, StagedGame&& g) {
  World& world = WorldOf(game);
  LoopState& loop = LoopOf(game);
  // The old instances leave the world before the loaded ones are put in, so that the two sets
  // never mix.
  world.TakeInstances();
  loop.carried.clear();
  // Has to come before the reference to the current room is taken, as it replaces the vector that
  // the reference points into.
  loop.rooms = std::move(g.rooms);
  loop.room = g.room;
  LiveRoom& current = *loop.rooms[static_cast<size_t>(g.room)];
  world.PutInstances(std::move(current.instances));
  // While a room is current its instances belong to the world and its own lists stay empty, which
  // is the rule WriteRoom goes by. Moving from a list does not promise to leave it empty, so that
  // is done here.
  current.instances = {};
  loop.transition_kind = g.transition_kind;
  world.score = g.score;
  world.lives = g.lives;
  world.health = g.health;
  loop.cursor_sprite = g.cursor_sprite;
  loop.step_count = g.step_count;
  loop.automatic_draw = g.automatic_draw;
  game.script->globals = std::move(g.globals);
  world.SetLastId(g.last_instance_id);
  loop.last_tile_id = g.last_tile_id;
  // Makes the loaded counter the one in use. Left false, the next save would write the resources'
  // last tile id instead, as WriteCounters does.
  loop.tile_ids_started = true;
  // The list was in depth order when saved unless a depth had changed; a
  // stable sort of a sorted list changes nothing.
  world.depth_changed = true;
  // The world's instances have been exchanged as a whole, so what is kept for each object no
  // longer fits them.
  world.ObjectsChanged();
  // The hook is optional. It is called last, when the loop already names the loaded room that the
  // window is to fit.
  if (loop.hooks.fit_window) loop.hooks.fit_window(game);
}

void Report(GameContext& game, msg::Id id, std::string_view name) {
  ReportRuntimeError(game, msg::With(id, name), false);
}

}  // namespace

// The four parts must stay in the order in which LoadSavedGame calls the reader.
std::vector<uint8_t> SavedGameBytes(GameContext& game) {
  CStream s;
  WriteHeader(s, game);
  WriteGlobals(s, game.script->globals);
  WriteRooms(s, game);
  WriteCounters(s, game);
  return s.TakeBytes();
}

LoadOutcome LoadSavedGame(GameContext& game, const std::vector<uint8_t>& bytes) {
  CStream s(bytes);
  StagedGame staged;
  try {
    // Checked before all else, since the rest of the layout is only known for this version. An
    // early return is harmless here: only the local staging copy exists so far.
    if (ReadInt(s) != kSavedGameFormat) return LoadOutcome::kOtherVersion;
    if (ReadInt(s) != game.header.game_id) return LoadOutcome::kOtherGame;
    Reader reader(game, s);
    reader.Header(staged);
    reader.Globals(staged.globals);
    reader.Rooms(staged);
    reader.Counters(staged);
    // Bytes left over mean that the file and the reader disagree about the layout, even if each
    // value looked sound.
    if (s.Remaining() != 0) Damaged("bytes after the end");
  } catch (const StreamError&) {
    return LoadOutcome::kDamaged;
  }
  // Stands outside the try block: it is reached only when the whole stream has been read and
  // checked.
  Install(game, std::move(staged));
  return LoadOutcome::kLoaded;
}

void SaveGameToFile(GameContext& game, std::string_view name) {
  const std::vector<uint8_t> bytes = SavedGameBytes(game);
  switch (WriteGameFile(game, name, bytes)) {
    case GameWriteResult::kDone: return;
    case GameWriteResult::kRefused: return Report(game, msg::kSaveGameSecure, name);
    case GameWriteResult::kFailed: return Report(game, msg::kSaveGameFailed, name);
  }
}

void LoadGameFromFile(GameContext& game, std::string_view name) {
  const std::string path = HostPath(name);
  std::error_code ec;
  // The error code keeps exists from throwing. A path that cannot even be examined counts as
  // missing, so the call ends without a message.
  if (path.empty() || !std::filesystem::exists(path, ec)) return;
  std::vector<uint8_t> bytes;
  // The outcome if the bytes cannot be read: a file that exists but will not open gives the same
  // message as a damaged one.
  LoadOutcome outcome = LoadOutcome::kDamaged;
  if (ReadRegularFile(path, bytes)) outcome = LoadSavedGame(game, bytes);
  switch (outcome) {
    case LoadOutcome::kLoaded: return;
    case LoadOutcome::kOtherVersion: return ReportRuntimeError(game, msg::Text(msg::kLoadGameOtherVersion), false);
    case LoadOutcome::kOtherGame: return ReportRuntimeError(game, msg::Text(msg::kLoadGameOtherGame), false);
    case LoadOutcome::kDamaged: return Report(game, msg::kLoadGameFailed, name);
  }
}

}  // namespace ludora
