// Saved games in-process: the stored layout walked field by field, a world
// saved, changed everywhere and loaded back compared through a dump of
// everything a game can observe, damaged and foreign files refused with
// the world untouched, the file functions with their messages, and the
// loop's keys and request.
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "script/runtime.h"
#include "script/value_io.h"
#include "support/test_support.h"
#include "world/collision_queries.h"
#include "world/event_codes.h"
#include "world/input.h"
#include "world/instance_state.h"
#include "world/motion_fixture.h"
#include "world/room.h"
#include "world/saved_game.h"
#include "world/step.h"

namespace ludora::test {
namespace {

namespace fs = std::filesystem;

// ---- the world as a game could observe it ----

void DumpValue(std::ostream& o, const RValue& v) {
  // Text is quoted so that the number 1 and the string "1" give different dumps.
  if (v.IsReal()) o << v.Real();
  else o << '"' << v.TextCopy() << '"';
}

void DumpList(std::ostream& o, const CVariableList& list) {
  o << " vars{";
  // Variables are printed in list order, so a load that restored the right values in another order
  // would also be noticed.
  for (int i = 0; i < list.Count(); ++i) {
    const RVariable& v = list.At(i);
    o << v.id << '=';
    DumpValue(o, v.value);
    // Each row opens with its own bar, so an empty row still shows and rows of different lengths
    // cannot be confused with one another.
    for (const auto& row : v.rows) {
      o << '|';
      for (const RValue& e : row) DumpValue(o, e), o << ',';
    }
    o << ' ';
  }
  o << '}';
}

void DumpInstance(std::ostream& o, const GameContext& game, const CInstance& i) {
  // The box is asked of the engine rather than read from a field, so an out-of-date box after a
  // load makes the dumps differ.
  const Rect box = BoundingBox(game, i);
  o << "\n  inst " << i.id << " obj" << i.object_index << " spr" << i.sprite_index << " mask" << i.mask_index
    << " img" << i.image_index << ',' << i.image_speed << ',' << i.image_xscale << ',' << i.image_yscale << ','
    << i.image_angle << ',' << i.image_alpha << ',' << i.image_blend << " depth" << i.depth << " at" << i.x << ','
    << i.y << " start" << i.xstart << ',' << i.ystart << " prev" << i.xprevious << ',' << i.yprevious << " motion"
    << i.direction << ',' << i.speed << ',' << i.friction << ',' << i.gravity_direction << ',' << i.gravity << ','
    << i.hspeed << ',' << i.vspeed << " box" << box.left << ',' << box.top << ',' << box.right << ',' << box.bottom
    << " flags" << i.visible << i.solid << i.persistent << i.marked << i.deactivated << " alarms";
  for (int a : i.alarm) o << a << ',';
  o << " path" << i.path_index << '@' << i.path_position << ',' << i.path_positionprevious << ',' << i.path_speed
    << ',' << i.path_scale << ',' << i.path_orientation << ',' << i.path_endaction << ',' << i.path_xorigin << ','
    << i.path_yorigin << " tl" << i.timeline_index << '@' << i.timeline_position << ',' << i.timeline_speed << ','
    << i.timeline_running << i.timeline_loop << " code:" << i.creation_code;
  DumpList(o, i.variables);
}

void DumpRoom(std::ostream& o, const CRoom& r) {
  o << " '" << r.caption << "' " << r.width << 'x' << r.height << " speed" << r.speed << " pers" << r.persistent
    << " colour" << r.background_color << r.draw_background_color << " code:" << r.creation_code << " views"
    << r.views_enabled;
  for (const CBack& b : r.backgrounds)
    o << "\n  layer " << b.visible << b.foreground << ' ' << b.background << ' ' << b.x << ',' << b.y << ' '
      << b.tile_h << b.tile_v << ' ' << b.xscale << ',' << b.yscale << ' ' << b.hspeed << ',' << b.vspeed << ' '
      << b.blend << ' ' << b.alpha;
  for (const CView& v : r.views)
    o << "\n  view " << v.visible << ' ' << v.view_x << ',' << v.view_y << ',' << v.view_w << ',' << v.view_h << ' '
      << v.port_x << ',' << v.port_y << ',' << v.port_w << ',' << v.port_h << ' ' << v.angle << ' ' << v.hborder
      << ',' << v.vborder << ',' << v.hspeed << ',' << v.vspeed << ',' << v.object;
  for (const CTile& t : r.tiles)
    o << "\n  tile " << t.id << ' ' << t.x << ',' << t.y << ' ' << t.background << ' ' << t.left << ',' << t.top
      << ',' << t.width << ',' << t.height << ' ' << t.depth << ' ' << t.xscale << ',' << t.yscale << ' ' << t.blend
      << ' ' << t.alpha << ' ' << t.visible;
}

// Everything the format keeps, and what the world derives from it: the
// look-ups by id, the per-object lists and counts, and what the spatial
// index answers at each instance's place.
std::string Dump(GameContext& game) {
  World& world = WorldOf(game);
  LoopState& loop = LoopOf(game);
  std::ostringstream o;
  // Seventeen significant digits tell any two doubles apart. The default of six would print 42.5
  // and 42.5000001 alike and hide a loss of precision.
  o.precision(17);
  o << "room" << loop.room << " transition" << loop.transition_kind << " score" << world.score << " lives"
    << world.lives << " health" << world.health << " cursor" << loop.cursor_sprite << " step" << loop.step_count
    << " draw" << loop.automatic_draw << " last_id" << world.LastId() << " last_tile" << loop.last_tile_id;
  o << "\nglobals";
  DumpList(o, game.script->globals.List());
  // Being declared is separate from having a value, so it is asked for by id. The first 50 user
  // ids are enough for the few names these tests use.
  for (int id = kFirstUserVariable; id < kFirstUserVariable + 50; ++id)
    if (game.script->globals.IsDeclared(id)) o << " declared" << id;
  o << "\nrooms " << loop.rooms.size();
  for (size_t r = 0; r < loop.rooms.size(); ++r) {
    // A room without a live copy has nothing to print, but the number of slots above and the index
    // below still show which rooms have one.
    if (!loop.rooms[r]) continue;
    o << "\nroom " << r;
    DumpRoom(o, loop.rooms[r]->data);
    // The instances of the room being played are held by the world, while those of a room that was
    // left stay in its stored copy. Reading the wrong side would miss the instances that matter.
    const bool current = static_cast<int>(r) == loop.room;
    const auto& active = current ? world.Active() : loop.rooms[r]->instances.active;
    const auto& deactivated = current ? world.Deactivated() : loop.rooms[r]->instances.deactivated;
    for (const auto& inst : active) DumpInstance(o, game, *inst);
    o << "\n  deactivated:";
    for (const auto& inst : deactivated) DumpInstance(o, game, *inst);
  }
  o << "\nderived alive" << world.CountAlive(kAll);
  // These lists and counts have no field of their own in the stored layout, so after a load they
  // are right only if they were rebuilt from the instances.
  for (int obj = 0; obj < game.res.objects.Count(); ++obj)
    o << " obj" << obj << ':' << world.Direct(obj).size() << '/' << world.Family(obj).size() << '/'
      << world.CountAlive(obj);
  for (const auto& inst : world.Active()) {
    const CInstance* found = world.FindInstance(inst->id);
    // A point query at the instance's own position goes through the collision search, so a search
    // structure still describing the world before the load would give other answers. Zero stands
    // for no hit.
    const CInstance* met = FirstMeeting(world, ShapeQuery{Shape::kPoint, inst->x, inst->y}, Targets{kAll});
    o << " find" << inst->id << '=' << (found != nullptr ? found->id : 0) << " meets" << (met ? met->id : 0);
  }
  return o.str();
}

// ---- the stored layout, walked by its description ----

// Reads a saved game field by field in the documented order, noting where
// each named field starts, and fails the test when it does not end exactly
// at the end of the bytes.
class Layout {
 public:
  // The whole walk happens on construction, so merely creating a Layout checks the structure.
  // Afterwards the object answers by field name where a field starts and, for integers, what it
  // held.
  explicit Layout(const std::vector<uint8_t>& bytes) : s_(bytes) {
    Walk();
    EXPECT_EQ(s_.Remaining(), 0u) << "bytes left after the layout";
  }
  size_t At(const std::string& name) const {
    auto it = at_.find(name);
    EXPECT_NE(it, at_.end()) << name;
    // EXPECT_NE records the failure but does not stop, so an unknown name must still return
    // something instead of reading through the end iterator.
    return it == at_.end() ? 0 : it->second;
  }
  // Only integers are kept by value. Asking for a real, a text or an unknown name throws out of
  // the map.
  int32_t Int(const std::string& name) const { return values_.at(name); }

 private:
  int32_t I(const std::string& name) {
    // The position is noted before reading, so it is the offset of the field's first byte, which
    // WithInt needs to overwrite it. The value is returned as well because counts steer the loops
    // below.
    at_[name] = s_.Position();
    return values_[name] = ReadInt(s_);
  }
  void R(const std::string& name) {
    at_[name] = s_.Position();
    // Reading moves the stream past the real. Its value is dropped, so just its offset can be
    // asked for later.
    ReadDouble(s_);
  }
  void S(const std::string& name) {
    at_[name] = s_.Position();
    ReadString(s_);
  }
  void Ints(const std::string& prefix, int n) {
    // The index is appended without a dot: a prefix of "room0.size" with n = 3 gives room0.size0
    // to room0.size2.
    for (int k = 0; k < n; ++k) I(prefix + std::to_string(k));
  }
  void Reals(const std::string& prefix, int n) {
    for (int k = 0; k < n; ++k) R(prefix + std::to_string(k));
  }
  void Value(const std::string& p) {
    // Kind, real and text are stored for both kinds of value, so a number is followed by a text
    // field too and the reader needs no branch on the kind.
    I(p + ".kind");
    R(p + ".real");
    S(p + ".text");
  }
  void List(const std::string& p) {
    I(p + ".marker");
    const int n = I(p + ".count");
    for (int k = 0; k < n; ++k) {
      const std::string v = p + "." + std::to_string(k);
      I(v + ".id");
      // The value's parts are named directly under the variable, so the kind of an instance's
      // first variable is found as "vars.0.kind".
      Value(v);
      const int rows = I(v + ".rows");
      // Each row carries its own length, which allows ragged arrays. Element 3 of row 2 in
      // variable 0 is named "0.row2.3" after the list's prefix.
      for (int r = 0; r < rows; ++r) {
        const int len = I(v + ".row" + std::to_string(r));
        for (int e = 0; e < len; ++e) Value(v + ".row" + std::to_string(r) + "." + std::to_string(e));
      }
    }
  }
  void Instance(const std::string& p) {
    // The calls from here on must follow the byte order of the format exactly. One field too many
    // or too few shifts what comes after it, which usually ends in an absurd count or in bytes
    // left over.
    I(p + ".id");
    I(p + ".sprite");
    Reals(p + ".image", 6);
    I(p + ".blend");
    I(p + ".mask");
    Reals(p + ".place", 14);
    // The derived box is stored as four integers, although the dump obtains it from the engine.
    Ints(p + ".box", 4);
    Ints(p + ".flags", 3);
    I(p + ".object");
    Ints(p + ".alarm", 12);
    I(p + ".marked");
    I(p + ".deactivated");
    I(p + ".path");
    Reals(p + ".path_values", 5);
    I(p + ".path_end");
    Reals(p + ".path_origin", 2);
    I(p + ".timeline");
    Reals(p + ".timeline_values", 2);
    Ints(p + ".timeline_flags", 2);
    S(p + ".code");
    List(p + ".vars");
  }
  void Room(const std::string& p) {
    I(p + ".marker");
    S(p + ".caption");
    Ints(p + ".size", 3);
    I(p + ".persistent");
    I(p + ".colour");
    I(p + ".show_colour");
    S(p + ".code");
    // The count is read from the file and used for the loop, so a test can check it against 8 or
    // damage it without changing this walk.
    const int layers = I(p + ".layer_count");
    for (int k = 0; k < layers; ++k) {
      const std::string l = p + ".layer" + std::to_string(k);
      Ints(l + ".flags", 2);
      I(l + ".background");
      Reals(l + ".at", 2);
      Ints(l + ".tiling", 2);
      Reals(l + ".scale_speed", 4);
      I(l + ".blend");
      R(l + ".alpha");
    }
    I(p + ".views_enabled");
    const int views = I(p + ".view_count");
    for (int k = 0; k < views; ++k) {
      const std::string v = p + ".view" + std::to_string(k);
      I(v + ".visible");
      Ints(v + ".rects", 8);
      R(v + ".angle");
      // The last of these five integers is the followed object, so "follow4" of a view names it.
      Ints(v + ".follow", 5);
    }
    // Active and deactivated instances have the same form and differ by the list they stand in.
    // The names become, for example, "room0.active_count" and "room0.active0.id".
    for (const char* list : {".active", ".deactivated"}) {
      const int n = I(p + list + "_count");
      for (int k = 0; k < n; ++k) Instance(p + list + std::to_string(k));
    }
    const int tiles = I(p + ".tile_count");
    for (int k = 0; k < tiles; ++k) {
      const std::string t = p + ".tile" + std::to_string(k);
      Reals(t + ".at", 2);
      I(t + ".background");
      Ints(t + ".part", 4);
      // The depth is a real here, unlike the integers around it, and would be misread as two of
      // them.
      R(t + ".depth");
      I(t + ".id");
      Reals(t + ".scale", 2);
      I(t + ".blend");
      R(t + ".alpha");
      I(t + ".visible");
    }
  }
  void Walk() {
    I("version");
    I("game_id");
    I("room");
    I("transition");
    I("score");
    I("lives");
    R("health");
    I("cursor");
    I("step");
    I("draw");
    I("globals.marker");
    List("globals.list");
    const int flags = I("globals.flag_count");
    // The flags of declared globals are read past without names, since no test looks one up. They
    // still have to be consumed to reach the room count.
    for (int k = 0; k < flags; ++k) ReadInt(s_);
    // There is one slot per room index. A positive mark is followed by the room's copy, and
    // otherwise the next slot follows at once, so the room names keep their true indices even with
    // gaps.
    const int rooms = I("rooms.count");
    for (int r = 0; r < rooms; ++r)
      if (I("rooms.present" + std::to_string(r)) > 0) Room("room" + std::to_string(r));
    I("last_id");
    I("last_tile");
  }

  CStream s_;
  // Both maps are filled during the walk and not changed afterwards. Names must be unique, because
  // a repeated one would overwrite the earlier offset.
  std::map<std::string, size_t> at_;
  std::map<std::string, int32_t> values_;
};

// The bytes are taken by value, so the caller's file stays intact and each damaged variant differs
// from it in one integer. The length does not change, which keeps offsets from a Layout valid.
std::vector<uint8_t> WithInt(std::vector<uint8_t> bytes, size_t at, int32_t value) {
  CStream s(std::move(bytes));
  s.Seek(at);
  WriteInt(s, value);
  return s.TakeBytes();
}

// ---- the game ----

class SavedGameTest : public MotionTest {
 protected:
  SavedGameTest() {
    game->header.game_id = 77;
    // Without this setting the F5 and F6 test at the end would have no special keys to press.
    game->settings.F5SaveF6Load = true;
    game->res.library_init_code = {"global.trace = ''"};
    LoopOf(*game).clock = &clock;
    const int block = AddBlockSprite(8, 8);
    // This background has index 0, used by layer 3 and by the tile. The damage test relies on
    // there being no index 1.
    game->res.backgrounds.Add("bg");
    obj_a = AddObjectWithSprite("obj_a", block, true);
    // obj_b is a child of obj_a, so code that addresses obj_a also reaches instances of obj_b.
    obj_b = AddObjectWithSprite("obj_b", block, false, obj_a);
    // Every event records itself outside what a saved game holds.
    for (int type : {kEventCreate, kEventDestroy})
      On(obj_a, type, 0, {Code("ds_list_add(0, " + std::to_string(type) + ")")});
    On(obj_a, kEventAlarm, 0, {Code("ds_list_add(0, 'alarm')")});
    On(obj_a, kEventOther, kOtherRoomStart, {Code("ds_list_add(0, 'rs')")});
    rm0 = AddRoom("rm0", true, {Placed(obj_a, 100001, 10, 10)});
    rm1 = AddRoom("rm1", true, {Placed(obj_b, 100002, 30, 30)});
    rm2 = AddRoom("rm2", false, {Placed(obj_a, 100003, 50, 50)});
    // The counter is set to the highest placed id, so that instances created later get new numbers
    // and do not repeat one of the three above.
    game->res.last_instance_id = 100003;
  }

  int AddRoom(const std::string& name, bool persistent, std::vector<RoomInstance> instances) {
    CRoom& room = game->res.rooms.Add(name);
    room.persistent = persistent;
    room.instances = std::move(instances);
    // Rooms join the order as they are added, so order and index agree, and the returned index is
    // the one the scripts use.
    game->res.room_order.push_back(game->res.rooms.Count() - 1);
    return game->res.rooms.Count() - 1;
  }
  static RoomInstance Placed(int object, int id, int x, int y) {
    RoomInstance r;
    r.object = object, r.id = id, r.x = x, r.y = y;
    return r;
  }
  // Changes room as the loop does, and ends the step there.
  void GoTo(int room) {
    // GoToRoom merely records the request and HandleRoomRequest carries it out. Removing marked
    // instances stands for the end of the step; marks set before a GoTo are therefore gone from
    // the new current room.
    GoToRoom(*game, room);
    HandleRoomRequest(*game);
    world.RemoveMarked();
  }
  std::string A() const { return std::to_string(obj_a); }
  std::string B() const { return std::to_string(obj_b); }
  // The events that ran, as the game recorded them.
  std::string Events() { return Text("return ds_list_write(0)"); }

  // A world with something in every part of the format: globals with
  // arrays and awkward strings, declared globals, every instance field
  // distinct, variables with 2-D arrays, marked and deactivated
  // instances, tiles, changed layers and views, and a persistent room
  // left with its own instances and state.
  void BuildState() {
    // A failed ASSERT leaves BuildState early but not the test that called it, so later failures
    // there can be mere consequences.
    ASSERT_TRUE(Prepare());
    // The list is made before the world starts because the create events of the first room already
    // write to it. The id is checked since the events assume 0.
    ASSERT_EQ(Number("return ds_list_create()"), 0);
    ASSERT_TRUE(StartGameWorld(*game));
    // The text holds a line feed, a zero byte and a carriage return, which would be damaged by
    // storage that stops at zero or translates line ends. The grid leaves gaps between its
    // elements to give rows of different lengths.
    Run("score = 12; lives = 3; health = 42.5; global.text = 'a' + chr(10) + chr(0) + 'b' + chr(13);"
        "global.grid[2, 3] = 5; global.grid[0, 1] = 'x'; globalvar gv; gv = 8; room_caption = 'saved caption';");
    Run("tile_add(0, 1, 2, 3, 4, 5.5, 6.5, 7)");
    CRoom& data = CurrentRoom(*game).data;
    // The numbers differ from field to field, so two fields swapped between saving and loading
    // cannot cancel out unnoticed.
    data.backgrounds[3] = CBack{true, true, 0, 1.5, 2.5, false, true, 3.5, 4.5, false, 5.5, 6.5, 0x123456, 0.25};
    data.views_enabled = true;
    data.views[2] = CView{true, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, obj_a, 13.5};

    CInstance& a = *world.FindInstance(100001);
    int k = 0;
    // The 23 fields get 1.125, 2.125 and so on up to 23.125. Distinct values expose swapped
    // fields, and the fraction exposes a field stored as an integer. An eighth is exact in binary,
    // so no rounding enters.
    for (double* d : {&a.image_index, &a.image_speed, &a.image_xscale, &a.image_yscale, &a.image_angle,
                      &a.image_alpha, &a.depth, &a.xstart, &a.ystart, &a.xprevious, &a.yprevious, &a.friction,
                      &a.gravity_direction, &a.gravity, &a.path_position, &a.path_positionprevious, &a.path_speed,
                      &a.path_scale, &a.path_orientation, &a.path_xorigin, &a.path_yorigin, &a.timeline_position,
                      &a.timeline_speed})
      *d = 0.125 + ++k;
    // Speed and direction go through their setters rather than the loop above, so that the
    // horizontal and vertical speeds agree with them.
    SetSpeed(a, 3);
    SetDirection(a, 30);
    a.image_blend = 0xABCDEF, a.path_index = 4, a.path_endaction = 2, a.timeline_index = 6;
    a.timeline_running = true, a.timeline_loop = true, a.visible = false, a.persistent = true;
    a.alarm = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    a.creation_code = "x = 1;\r\nline two";
    Run("v = 'text'; w[4] = 2; w[3, 1] = 'deep';", &a);

    GoTo(rm1);  // a is persistent: it comes along, and rm0 keeps the rest
    // These two values exist in rm1's stored copy alone once the room is left. They show later
    // whether a room that is not being played was saved and restored.
    Run("with (100002) { q = 7; alarm[0] = 9; }");
    GoTo(rm0);
    LoopOf(*game).cursor_sprite = 0;
    LoopOf(*game).transition_kind = 4;
    // This comes after the last GoTo because GoTo removes marked instances. Marked here, the
    // instance is still present when the game is saved.
    CInstance& marked = Make(obj_b, 60, 60);
    world.Mark(marked);
    Make(obj_a, 70, 70);
    Run("instance_deactivate_object(" + std::to_string(Make(obj_b, 80, 80).id) + ")");
  }

  // Changes every part the load must bring back.
  void ChangeEverything() {
    // Besides changed values this adds a global and a declared name that the save does not know,
    // so a load has to remove things as well as overwrite them.
    Run("score = 1; lives = 0; health = 1; global.text = 'changed'; global.grid[2, 3] = 'changed';"
        "global.more = 1; globalvar gw; gw = 1; room_caption = 'changed';");
    Run("with (" + A() + ") instance_destroy(); instance_create(5, 5, " + B() + "); instance_activate_all()");
    Run("tile_add(0, 9, 9, 9, 9, 9, 9, 9)");
    GoTo(rm1);
    // The stored room is altered too: q goes from 7 to 99 and an extra instance appears, neither
    // of which may survive the load.
    Run("with (100002) q = 99; instance_create(1, 1, " + A() + ")");
    GoTo(rm2);  // a room that had no copy when the game was saved
    // A step count far from the saved one makes sure that the counter itself is restored.
    LoopOf(*game).step_count = 1000;
  }

  LoadOutcome Load(const std::vector<uint8_t>& bytes) { return LoadSavedGame(*game, bytes); }

  int obj_a = -1, obj_b = -1, rm0 = -1, rm1 = -1, rm2 = -1;
  ManualClock clock;
};

TEST_F(SavedGameTest, TheLayoutHoldsTheWorldFieldByField) {
  BuildState();
  const std::vector<uint8_t> bytes = SavedGameBytes(*game);
  const Layout layout(bytes);
  EXPECT_EQ(layout.Int("version"), 540);
  EXPECT_EQ(layout.Int("game_id"), 77);
  EXPECT_EQ(layout.Int("room"), rm0);
  EXPECT_EQ(layout.Int("transition"), 4);
  EXPECT_EQ(layout.Int("score"), 12);
  EXPECT_EQ(layout.Int("lives"), 3);
  EXPECT_EQ(layout.Int("cursor"), 0);
  EXPECT_EQ(layout.Int("draw"), 1);
  EXPECT_EQ(layout.Int("globals.marker"), 700);
  EXPECT_EQ(layout.Int("globals.list.marker") , 440);
  // Only rm0 and rm1 have been entered so far, so the file has two room slots although the game
  // has three rooms.
  EXPECT_EQ(layout.Int("rooms.count"), 2);
  EXPECT_EQ(layout.Int("room0.marker"), 540);
  EXPECT_EQ(layout.Int("room0.layer_count"), 8);
  EXPECT_EQ(layout.Int("room0.view_count"), 8);
  EXPECT_EQ(layout.Int("room0.layer3.background"), 0);
  EXPECT_EQ(layout.Int("room0.layer3.blend"), 0x123456);
  EXPECT_EQ(layout.Int("room0.view2.follow4"), obj_a);
  // The current room's instances: 100001 (carried back), the unmarked new
  // one and the marked one; the deactivated one apart.
  EXPECT_EQ(layout.Int("room0.active_count"), 3);
  EXPECT_EQ(layout.Int("room0.deactivated_count"), 1);
  // The flag repeats what the list already says. The damage test uses this by making the two
  // disagree.
  EXPECT_EQ(layout.Int("room0.deactivated0.deactivated"), 1);
  EXPECT_EQ(layout.Int("room0.active1.marked"), 1);
  EXPECT_EQ(layout.Int("room0.tile_count"), 1);
  EXPECT_EQ(layout.Int("room0.tile0.background"), 0);
  // rm1 keeps its own instance and the copy of 100001 marked as it left,
  // drawn first (its depth is the larger) since the room was drawn.
  EXPECT_EQ(layout.Int("room1.active_count"), 2);
  EXPECT_EQ(layout.Int("room1.active0.marked"), 1);
  EXPECT_EQ(layout.Int("room1.active1.alarm0"), 9);
  EXPECT_EQ(layout.Int("last_id"), world.LastId());
  // The persistent instance carried through rm1 and back is 100001.
  const std::string a = "room0.active0";
  EXPECT_EQ(layout.Int(a + ".id"), 100001);
  EXPECT_EQ(layout.Int(a + ".blend"), 0xABCDEF);
  EXPECT_EQ(layout.Int(a + ".object"), obj_a);
  EXPECT_EQ(layout.Int(a + ".alarm11"), 12);
  EXPECT_EQ(layout.Int(a + ".path"), 4);
  EXPECT_EQ(layout.Int(a + ".path_end"), 2);
  EXPECT_EQ(layout.Int(a + ".timeline"), 6);
  EXPECT_EQ(layout.Int(a + ".flags0"), 0);  // visible
  EXPECT_EQ(layout.Int(a + ".flags1"), 1);  // solid
  // The box is stored left, right, top, bottom.
  const Rect box = BoundingBox(*game, *world.FindInstance(100001));
  EXPECT_EQ(layout.Int(a + ".box1"), box.right);
  EXPECT_EQ(layout.Int(a + ".box2"), box.top);
}

TEST_F(SavedGameTest, ALoadedGameIsExactlyTheSavedOneAndRunsNoEvent) {
  BuildState();
  // The expected dump is taken before saving, so a save that disturbed the running world would
  // show up in the comparison after the load.
  const std::string saved = Dump(*game);
  const std::vector<uint8_t> bytes = SavedGameBytes(*game);
  ChangeEverything();
  // This guards the test itself: if the changes had no effect, the equality after the load would
  // prove nothing.
  ASSERT_NE(Dump(*game), saved);
  // The list of events is not part of a saved game and is not rolled back. An event run by the
  // load would therefore stay in it and make the later comparison fail.
  const std::string events = Events();

  ASSERT_EQ(Load(bytes), LoadOutcome::kLoaded);
  EXPECT_EQ(Dump(*game), saved);
  // Saving again must give the same bytes, which also covers stored fields that the dump does not
  // print.
  EXPECT_EQ(SavedGameBytes(*game), bytes);
  EXPECT_EQ(Events(), events);
  // The zero byte is added as a character, because a plain literal converted to a string would end
  // there.
  EXPECT_EQ(Text("return global.text"), std::string("a\n") + '\0' + "b\r");

  // The game goes on from there: ids continue from the saved counter, the
  // marked instance goes at the end of the step, rm1 comes back as saved.
  const int next = world.LastId() + 1;
  EXPECT_EQ(Number("return instance_create(0, 0, " + B() + ")"), next);
  world.RemoveMarked();
  // Three obj_b instances are in the room, but the marked one has just been removed and the
  // deactivated one is not counted. That leaves the one created above.
  EXPECT_EQ(Number("return instance_number(" + B() + ")"), 1);
  GoTo(rm1);
  EXPECT_EQ(Number("var r; with (100002) r = q; return r"), 7);
  // 100002 (of obj_a's child) and 100001, carried along.
  EXPECT_EQ(Number("return instance_number(" + A() + ")"), 2);
}

// A file that is cut short, belongs to another game, is noise, or is
// damaged anywhere inside is refused, and the running game stays exactly
// as it was.
TEST_F(SavedGameTest, DamagedAndForeignFilesLeaveTheGameUntouched) {
  BuildState();
  const std::vector<uint8_t> bytes = SavedGameBytes(*game);
  // The running world must differ from the saved one here. Otherwise a load that failed halfway,
  // after replacing part of it, could pass as untouched.
  ChangeEverything();
  const std::string running = Dump(*game);
  auto refused = [&](const std::vector<uint8_t>& file, LoadOutcome expected, const std::string& what) {
    EXPECT_EQ(Load(file), expected) << what;
    EXPECT_EQ(Dump(*game), running) << what;
  };

  // The first 64 cuts are one byte apart, then the stride grows with the position: 2 from byte 64,
  // 11 at byte 640. The header is tried densely, including the empty file, and the number of loads
  // stays small.
  for (size_t cut = 0; cut < bytes.size(); cut += 1 + cut / 64)
    refused({bytes.begin(), bytes.begin() + static_cast<long>(cut)}, LoadOutcome::kDamaged,
            "cut at " + std::to_string(cut));
  // The growing stride can jump over the last byte, so this cut is tried by itself.
  refused({bytes.begin(), bytes.end() - 1}, LoadOutcome::kDamaged, "last byte missing");
  std::vector<uint8_t> longer = bytes;
  longer.push_back(0);
  refused(longer, LoadOutcome::kDamaged, "a byte too many");
  // The version fills bytes 0 to 3 and the game id bytes 4 to 7, so both can be changed without a
  // Layout.
  refused(WithInt(bytes, 4, 78), LoadOutcome::kOtherGame, "another game");
  refused(WithInt(bytes, 0, 541), LoadOutcome::kOtherVersion, "another version");

  // A fixed seed gives the same noise on each run, so a failure can be repeated.
  std::mt19937 random(5);
  std::vector<uint8_t> noise(4096);
  for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
  refused(noise, LoadOutcome::kOtherVersion, "noise");
  // With a valid version and game id in front, the noise gets past the header checks and reaches
  // the reading of the body.
  std::copy(bytes.begin(), bytes.begin() + 8, noise.begin());
  refused(noise, LoadOutcome::kDamaged, "noise after a sound header");

  const Layout layout(bytes);
  // Each entry damages one field of a good file. Some give indices of things the game lacks, some
  // contradict another part of the file, and the huge counts must be refused because the remaining
  // bytes could not hold so many items.
  const struct {
    const char* field;
    int32_t value;
  } kDamage[] = {
      {"globals.marker", 701},
      {"globals.list.marker", 441},
      {"globals.flag_count", 1 << 30},
      {"rooms.count", -1},
      {"rooms.count", 1 << 30},
      {"room", 5},                 // no such room copy
      {"room", 2},                 // a room that has no copy in the file
      {"rooms.present0", 0},       // the current room without a copy
      {"room0.marker", 541},
      {"room0.caption", 1 << 30},  // a string longer than the file
      {"room0.layer_count", 9},
      {"room0.layer_count", 7},
      {"room0.view_count", 9},
      {"room0.layer3.background", 1},  // a background the game lacks
      {"room0.active_count", 1 << 29},
      {"room0.active_count", -2},
      {"room0.active0.object", 99},
      {"room0.active0.object", -1},
      {"room0.active0.sprite", 1},
      {"room0.active0.mask", 1000},
      {"room0.active0.deactivated", 1},  // in the active list
      {"room0.deactivated0.deactivated", 0},
      {"room0.active0.vars.marker", 441},
      {"room0.active0.vars.0.kind", 2},
      {"room0.active0.vars.0.rows", 1 << 30},
      {"room0.tile0.background", 3},
      {"room0.tile_count", 1 << 28},
  };
  for (const auto& d : kDamage)
    refused(WithInt(bytes, layout.At(d.field), d.value), LoadOutcome::kDamaged,
            std::string(d.field) + " = " + std::to_string(d.value));
  // No sprite at all is sound.
  EXPECT_EQ(Load(WithInt(bytes, layout.At("room0.active0.sprite"), -1)), LoadOutcome::kLoaded);
}

// ---- the file functions ----

class SavedGameFileTest : public SavedGameTest {
 protected:
  SavedGameFileTest() : dir_("saved_game_files") {
    // The scripts use bare file names, which resolve against the working directory. The old one is
    // remembered before switching so that it can be restored.
    old_ = fs::current_path();
    fs::current_path(dir_.path());
  }
  // The destructor body runs before the members are destroyed, so the process has left the scratch
  // directory by the time dir_ goes away.
  ~SavedGameFileTest() override { fs::current_path(old_); }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_.path())) names.push_back(e.path().filename().string());
    // A directory iterator gives names in no fixed order, so they are sorted before being compared
    // with a list.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<uint8_t> Bytes(const std::string& name) const {
    const std::string text = ReadFileText(dir_ / name);
    return {text.begin(), text.end()};
  }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    // Building the string from a range keeps zero bytes, which are frequent in these files.
    WriteFileText(dir_ / name, std::string(bytes.begin(), bytes.end()));
  }
  // Carries out a load request as the loop does between steps.
  void LoadRequested(const std::string& name) {
    // The error is cleared first so that a message found afterwards belongs to this load.
    ClearError();
    Run("game_load('" + name + "')");
    EXPECT_EQ(world.RoomRequest(), kRoomRequestLoad);
    HandleRoomRequest(*game);
    // The request is cleared even when the load fails, so the loop would not try the same file
    // again on each pass.
    EXPECT_EQ(world.RoomRequest(), kRoomRequestNone);
  }

  ScratchDir dir_;
  fs::path old_;
};

TEST_F(SavedGameFileTest, SaveWritesTheWholeFileAtOnceAndLoadWaitsForTheRequest) {
  BuildState();
  const std::string saved = Dump(*game);
  ClearError();
  Run("game_save('slot.sav')");
  EXPECT_EQ(LastError(), "");
  EXPECT_EQ(Files(), std::vector<std::string>{"slot.sav"});  // nothing left beside it
  // The file holds exactly the bytes made in memory, with nothing added around them, so offsets
  // from a Layout hold for files as well.
  EXPECT_EQ(Bytes("slot.sav"), SavedGameBytes(*game));
  Run("game_save('slot.sav')");  // replacing a save
  EXPECT_EQ(Files(), std::vector<std::string>{"slot.sav"});

  ChangeEverything();
  Run("game_load('slot.sav')");
  EXPECT_NE(Dump(*game), saved);  // not yet: the loop loads after the step
  InputOf(*game).key = 'A';
  HandleRoomRequest(*game);
  EXPECT_EQ(Dump(*game), saved);
  EXPECT_EQ(InputOf(*game).key, 0);  // the request clears the input first
}

TEST_F(SavedGameFileTest, FailuresReportTheirMessagesAndChangeNothing) {
  BuildState();
  Run("game_save('good.sav')");
  const std::vector<uint8_t> good = Bytes("good.sav");
  ChangeEverything();
  const std::string running = Dump(*game);

  // A missing file is the one failure without a message. The directory further down does exist
  // under its name and is reported.
  LoadRequested("missing.sav");  // silently nothing
  EXPECT_EQ(LastError(), "");
  // The short file keeps a valid header and fails in the body, whereas the next two change just
  // the game id or the version. That is why each gets its own message, with the file name given
  // for damage alone.
  const struct {
    const char* file;
    std::vector<uint8_t> bytes;
    const char* message;
  } kCases[] = {
      {"short.sav", {good.begin(), good.begin() + 100}, "Failed to load game from file short.sav"},
      {"other.sav", WithInt(good, 4, 5), "This is a save file for a different game!"},
      {"old.sav", WithInt(good, 0, 530), "Cannot load game saved with other version."},
      {"empty.sav", {}, "Failed to load game from file empty.sav"},
  };
  for (const auto& c : kCases) {
    Write(c.file, c.bytes);
    LoadRequested(c.file);
    EXPECT_EQ(LastError(), c.message);
    EXPECT_EQ(Dump(*game), running) << c.file;
  }
  fs::create_directory(dir_ / "folder.sav");
  LoadRequested("folder.sav");
  EXPECT_EQ(LastError(), "Failed to load game from file folder.sav");

  ClearError();
  // The parent folder does not exist, and saving reports that instead of creating it.
  Run("game_save('no/such/dir.sav')");
  EXPECT_EQ(LastError(), "Failed to save game to file no/such/dir.sav");
  ClearError();
  Run("game_save('folder.sav')");  // a directory is never replaced
  EXPECT_EQ(LastError(), "Failed to save game to file folder.sav");
  EXPECT_TRUE(fs::is_directory(dir_ / "folder.sav"));
}

TEST_F(SavedGameFileTest, SecureModeRefusesNamesWithAFolder) {
  BuildState();
  game->runtime.secure_mode = true;
  fs::create_directory(dir_ / "sub");
  // Both kinds of slash count as a folder separator, whatever the platform's own is. The message
  // repeats the name as the script gave it.
  for (const char* name : {"sub/a.sav", "sub\\a.sav"}) {
    ClearError();
    Run(std::string("game_save('") + name + "')");
    EXPECT_EQ(LastError(), std::string("In secure mode you cannot save game to file ") + name);
  }
  EXPECT_TRUE(fs::is_empty(dir_ / "sub"));
  ClearError();
  // A bare name is still accepted in secure mode, so the restriction concerns folders and not
  // saving as such.
  Run("game_save('bare.sav')");
  EXPECT_EQ(LastError(), "");
  EXPECT_TRUE(fs::exists(dir_ / "bare.sav"));
}

TEST_F(SavedGameFileTest, F5SavesAndF6LoadsAtOnce) {
  BuildState();
  const std::string saved = Dump(*game);
  InputOf(*game).lastkey = kKeyF5;
  HandleSpecialKeys(*game);
  // The name is built from the game id, 77 in this fixture.
  EXPECT_TRUE(fs::exists(dir_ / "_save77.sav"));
  ChangeEverything();
  InputOf(*game).lastkey = kKeyF6;
  // Unlike game_load, the key loads within this call. No HandleRoomRequest follows, and the dump
  // already equals the saved one.
  HandleSpecialKeys(*game);
  EXPECT_EQ(InputOf(*game).lastkey, 0);
  EXPECT_EQ(Dump(*game), saved);
}

}  // namespace
}  // namespace ludora::test
