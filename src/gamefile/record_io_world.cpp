// Records of objects, their events and actions, and rooms.
#include <algorithm>

#include "gamefile/record_io.h"
#include "gamefile/record_io_internal.h"

namespace ludora {

using record_io::ReadCount;
using record_io::StoredInt;
using record_io::WriteCount;

namespace {

constexpr int32_t kActionVersion = 440;
constexpr int32_t kEventVersion = 400;
constexpr int32_t kObjectVersion = 430;
constexpr int32_t kRoomVersion = 541;
constexpr int32_t kEndOfEventList = -1;
// Event numbers name key codes, mouse and other sub-events or object
// indices, all below the object index space; a larger number would only
// pad the list with empty events.
constexpr int32_t kMaxEventNumber = 99999;
constexpr size_t kInstanceMinBytes = 5 * 4;
constexpr size_t kTileBytes = 9 * 4;
constexpr size_t kBackLayerBytes = 10 * 4;
constexpr size_t kViewBytes = 14 * 4;

void ReadBackLayer(CStream& s, CBack& b, const CRoom& room,
                   const ResourceTable<CBackground>& backgrounds) {
  b.visible = ReadBool(s);
  b.foreground = ReadBool(s);
  b.background = ReadInt(s);
  b.x = ReadInt(s);
  b.y = ReadInt(s);
  b.tile_h = ReadBool(s);
  b.tile_v = ReadBool(s);
  b.hspeed = ReadInt(s);
  b.vspeed = ReadInt(s);
  b.stretch = ReadBool(s);
  b.blend = 0xFFFFFF;
  b.alpha = 1;
  b.xscale = b.yscale = 1;
  const CBackground* bg = backgrounds.Get(b.background);
  if (!b.stretch || bg == nullptr) return;
  if (bg->image.width > 0) b.xscale = double(room.width) / bg->image.width;
  if (bg->image.height > 0) b.yscale = double(room.height) / bg->image.height;
}

void WriteBackLayer(CStream& s, const CBack& b) {
  WriteBool(s, b.visible);
  WriteBool(s, b.foreground);
  WriteInt(s, b.background);
  WriteInt(s, StoredInt(b.x));
  WriteInt(s, StoredInt(b.y));
  WriteBool(s, b.tile_h);
  WriteBool(s, b.tile_v);
  WriteInt(s, StoredInt(b.hspeed));
  WriteInt(s, StoredInt(b.vspeed));
  WriteBool(s, b.stretch);
}

void ReadView(CStream& s, CView& v) {
  v.visible = ReadBool(s);
  v.view_x = ReadInt(s);
  v.view_y = ReadInt(s);
  v.view_w = ReadInt(s);
  v.view_h = ReadInt(s);
  v.port_x = ReadInt(s);
  v.port_y = ReadInt(s);
  v.port_w = ReadInt(s);
  v.port_h = ReadInt(s);
  v.hborder = ReadInt(s);
  v.vborder = ReadInt(s);
  v.hspeed = ReadInt(s);
  v.vspeed = ReadInt(s);
  v.object = ReadInt(s);
  v.angle = 0;
}

void WriteView(CStream& s, const CView& v) {
  WriteBool(s, v.visible);
  for (int32_t value : {v.view_x, v.view_y, v.view_w, v.view_h, v.port_x, v.port_y, v.port_w,
                        v.port_h, v.hborder, v.vborder, v.hspeed, v.vspeed, v.object})
    WriteInt(s, value);
}

void ReadTile(CStream& s, CTile& t) {
  t = CTile{};  // scale 1, white, opaque, visible
  t.x = ReadInt(s);
  t.y = ReadInt(s);
  t.background = ReadInt(s);
  t.left = ReadInt(s);
  t.top = ReadInt(s);
  t.width = ReadInt(s);
  t.height = ReadInt(s);
  t.depth = ReadInt(s);
  t.id = ReadInt(s);
}

void WriteTile(CStream& s, const CTile& t) {
  WriteInt(s, StoredInt(t.x));
  WriteInt(s, StoredInt(t.y));
  WriteInt(s, t.background);
  WriteInt(s, t.left);
  WriteInt(s, t.top);
  WriteInt(s, t.width);
  WriteInt(s, t.height);
  WriteInt(s, StoredInt(t.depth));
  WriteInt(s, t.id);
}

// One list of (number, event) pairs closed by -1; false on a number the
// runner cannot place.
bool ReadEventList(CStream& s, std::vector<CEvent>& events, std::vector<bool>& present) {
  for (;;) {
    int32_t number = ReadInt(s);
    if (number == kEndOfEventList) return true;
    if (number < 0 || number > kMaxEventNumber) return false;
    size_t n = static_cast<size_t>(number);
    if (events.size() <= n) {
      events.resize(n + 1);
      present.resize(n + 1, false);
    }
    present[n] = true;
    if (!ReadEvent(s, events[n])) return false;
  }
}

bool IsStored(const CObject& o, size_t type, size_t n) {
  const std::vector<bool>& present = o.present[type];
  return (n < present.size() && present[n]) || !o.events[type][n].actions.empty();
}

// The highest type written: the stored one, raised when a later type holds
// events so that none are lost.
int32_t LastTypeToWrite(const CObject& o) {
  int32_t last = std::min(o.last_event_type, kEventTypeCount - 1);
  for (int32_t type = kEventTypeCount - 1; type > last; --type)
    for (size_t n = 0; n < o.events[type].size(); ++n)
      if (IsStored(o, type, n)) return type;
  return last;
}

}  // namespace

bool ReadAction(CStream& s, CAction& out) {
  out = CAction{};
  if (ReadInt(s) != kActionVersion) return false;
  out.library_id = ReadInt(s);
  out.action_id = ReadInt(s);
  out.kind = ReadInt(s);
  out.may_be_relative = ReadBool(s);
  out.is_question = ReadBool(s);
  out.has_apply_to = ReadBool(s);
  out.execution_type = ReadInt(s);
  out.function_name = ReadString(s);
  out.code = ReadString(s);
  out.argument_count = ReadInt(s);
  if (out.argument_count < 0 || out.argument_count > kMaxActionArguments) return false;
  int32_t kinds = ReadCount(s, 4);
  if (kinds > kMaxActionArguments) return false;
  out.argument_kinds.resize(static_cast<size_t>(kinds));
  for (int32_t& kind : out.argument_kinds) kind = ReadInt(s);
  out.apply_to = ReadInt(s);
  out.relative = ReadBool(s);
  int32_t texts = ReadCount(s, 4);
  if (texts > kMaxActionArguments) return false;
  out.argument_texts.resize(static_cast<size_t>(texts));
  for (std::string& text : out.argument_texts) text = ReadString(s);
  out.is_not = ReadBool(s);
  return true;
}

void WriteAction(CStream& s, const CAction& a) {
  WriteInt(s, kActionVersion);
  WriteInt(s, a.library_id);
  WriteInt(s, a.action_id);
  WriteInt(s, a.kind);
  WriteBool(s, a.may_be_relative);
  WriteBool(s, a.is_question);
  WriteBool(s, a.has_apply_to);
  WriteInt(s, a.execution_type);
  WriteString(s, a.function_name);
  WriteString(s, a.code);
  WriteInt(s, a.argument_count);
  WriteCount(s, a.argument_kinds.size());
  for (int32_t kind : a.argument_kinds) WriteInt(s, kind);
  WriteInt(s, a.apply_to);
  WriteBool(s, a.relative);
  WriteCount(s, a.argument_texts.size());
  for (const std::string& text : a.argument_texts) WriteString(s, text);
  WriteBool(s, a.is_not);
}

bool ReadEvent(CStream& s, CEvent& out) {
  out = CEvent{};
  if (ReadInt(s) != kEventVersion) return false;
  int32_t n = ReadCount(s, 4);
  out.actions.resize(static_cast<size_t>(n));
  for (CAction& a : out.actions)
    if (!ReadAction(s, a)) return false;
  return true;
}

void WriteEvent(CStream& s, const CEvent& event) {
  WriteInt(s, kEventVersion);
  WriteCount(s, event.actions.size());
  for (const CAction& a : event.actions) WriteAction(s, a);
}

bool ReadObject(CStream& s, CObject& out) {
  out = CObject{};
  if (ReadInt(s) != kObjectVersion) return false;
  out.sprite = ReadInt(s);
  out.solid = ReadBool(s);
  out.visible = ReadBool(s);
  out.depth = ReadInt(s);
  out.persistent = ReadBool(s);
  out.parent = ReadInt(s);
  out.mask = ReadInt(s);
  out.last_event_type = ReadInt(s);
  if (out.last_event_type >= kEventTypeCount) return false;
  for (int32_t type = 0; type <= out.last_event_type; ++type)
    if (!ReadEventList(s, out.events[type], out.present[type])) return false;
  return true;
}

void WriteObject(CStream& s, const CObject& o) {
  WriteInt(s, kObjectVersion);
  WriteInt(s, o.sprite);
  WriteBool(s, o.solid);
  WriteBool(s, o.visible);
  WriteInt(s, o.depth);
  WriteBool(s, o.persistent);
  WriteInt(s, o.parent);
  WriteInt(s, o.mask);
  int32_t last = LastTypeToWrite(o);
  WriteInt(s, last);
  for (int32_t type = 0; type <= last; ++type) {
    const std::vector<CEvent>& events = o.events[type];
    for (size_t n = 0; n < events.size(); ++n) {
      if (!IsStored(o, type, n)) continue;
      WriteInt(s, static_cast<int32_t>(n));
      WriteEvent(s, events[n]);
    }
    WriteInt(s, kEndOfEventList);
  }
}

bool ReadRoom(CStream& s, CRoom& out, const ResourceTable<CBackground>& backgrounds) {
  out = CRoom{};
  if (ReadInt(s) != kRoomVersion) return false;
  out.caption = ReadString(s);
  out.width = ReadInt(s);
  out.height = ReadInt(s);
  out.speed = ReadInt(s);
  out.persistent = ReadBool(s);
  out.background_color = ReadInt(s);
  out.draw_background_color = ReadBool(s);
  out.creation_code = ReadString(s);
  out.stored_background_count = ReadCount(s, kBackLayerBytes);
  if (out.stored_background_count > kRoomBackgroundCount) return false;
  for (int32_t i = 0; i < out.stored_background_count; ++i)
    ReadBackLayer(s, out.backgrounds[i], out, backgrounds);
  out.views_enabled = ReadBool(s);
  out.stored_view_count = ReadCount(s, kViewBytes);
  if (out.stored_view_count > kRoomViewCount) return false;
  for (int32_t i = 0; i < out.stored_view_count; ++i) ReadView(s, out.views[i]);
  int32_t instances = ReadCount(s, kInstanceMinBytes);
  out.instances.resize(static_cast<size_t>(instances));
  for (RoomInstance& inst : out.instances) {
    inst.x = ReadInt(s);
    inst.y = ReadInt(s);
    inst.object = ReadInt(s);
    inst.id = ReadInt(s);
    inst.creation_code = ReadString(s);
  }
  int32_t tiles = ReadCount(s, kTileBytes);
  out.tiles.resize(static_cast<size_t>(tiles));
  for (CTile& tile : out.tiles) ReadTile(s, tile);
  return true;
}

void WriteRoom(CStream& s, const CRoom& room) {
  WriteInt(s, kRoomVersion);
  WriteString(s, room.caption);
  WriteInt(s, room.width);
  WriteInt(s, room.height);
  WriteInt(s, room.speed);
  WriteBool(s, room.persistent);
  WriteInt(s, room.background_color);
  WriteBool(s, room.draw_background_color);
  WriteString(s, room.creation_code);
  int32_t layers = std::clamp(room.stored_background_count, 0, kRoomBackgroundCount);
  WriteInt(s, layers);
  for (int32_t i = 0; i < layers; ++i) WriteBackLayer(s, room.backgrounds[i]);
  WriteBool(s, room.views_enabled);
  int32_t views = std::clamp(room.stored_view_count, 0, kRoomViewCount);
  WriteInt(s, views);
  for (int32_t i = 0; i < views; ++i) WriteView(s, room.views[i]);
  WriteCount(s, room.instances.size());
  for (const RoomInstance& inst : room.instances) {
    WriteInt(s, inst.x);
    WriteInt(s, inst.y);
    WriteInt(s, inst.object);
    WriteInt(s, inst.id);
    WriteString(s, inst.creation_code);
  }
  WriteCount(s, room.tiles.size());
  for (const CTile& tile : room.tiles) WriteTile(s, tile);
}

}  // namespace ludora
