// Records of objects, their events and actions, and rooms.
#include <algorithm>

#include "gamefile/field_io.h"

namespace ludora {

using record_io::FieldReader;
using record_io::FieldWriter;
using record_io::ReadCount;
using record_io::ReadFields;
using record_io::WriteCount;
using record_io::WriteFields;

namespace {

// Each of the four record kinds opens with its version number, and the reader refuses a record
// with any other value before it reads further.
constexpr int32_t kActionVersion = 440;
constexpr int32_t kEventVersion = 400;
constexpr int32_t kObjectVersion = 430;
constexpr int32_t kRoomVersion = 541;
constexpr int32_t kEndOfEventList = -1;
// Event numbers name key codes, mouse and other sub-events or object
// indices, all below the object index space; a larger number would only
// pad the list with empty events.
constexpr int32_t kMaxEventNumber = 99999;
// Sizes handed to ReadCount, one 4-byte unit for each entry in the matching field list: 9 for a
// tile, 10 for a layer, 14 for a view. An instance also holds text, so its 5 units are only a
// minimum. Change these together with the field lists.
constexpr size_t kInstanceMinBytes = 5 * 4;
constexpr size_t kTileBytes = 9 * 4;
constexpr size_t kBackLayerBytes = 10 * 4;
constexpr size_t kViewBytes = 14 * 4;

// The stretch scales follow from the room's size and the background's.
void ReadBackLayer(CStream& s, CBack& b, const CRoom& room,
                   const ResourceTable<CBackground>& backgrounds) {
  // Only the stored fields come from the stream; the run-time values below are set here on each
  // read.
  ReadFields(s, b);
  b.blend = 0xFFFFFF;
  b.alpha = 1;
  b.xscale = b.yscale = 1;
  const CBackground* bg = backgrounds.Get(b.background);
  if (!b.stretch || bg == nullptr) return;
  // A room 640 wide over an image 320 wide gives a scale of 2. The cast keeps the fraction, and an
  // empty image leaves the scale at 1.
  if (bg->image.width > 0) b.xscale = double(room.width) / bg->image.width;
  if (bg->image.height > 0) b.yscale = double(room.height) / bg->image.height;
}

// One list of (number, event) pairs closed by -1; false on a number the
// runner cannot place.
bool ReadEventList(CStream& s, std::vector<CEvent>& events, std::vector<bool>& present) {
  for (;;) {
    int32_t number = ReadInt(s);
    if (number == kEndOfEventList) return true;
    // Checked before the resize, since the number decides how long the list becomes.
    if (number < 0 || number > kMaxEventNumber) return false;
    size_t n = static_cast<size_t>(number);
    // Number 3 in an empty list makes four entries, of which 0 to 2 are padding. Both vectors grow
    // together so that the same index fits each.
    if (events.size() <= n) {
      events.resize(n + 1);
      present.resize(n + 1, false);
    }
    present[n] = true;
    // ReadEvent clears its target first, so a repeated number replaces the earlier event.
    if (!ReadEvent(s, events[n])) return false;
  }
}

// An event counts when it was read from a file, even without actions, or when it has actions now.
// Present may be shorter than events if events were added in memory, hence the bounds check.
bool IsStored(const CObject& o, size_t type, size_t n) {
  const std::vector<bool>& present = o.present[type];
  return (n < present.size() && present[n]) || !o.events[type][n].actions.empty();
}

// The highest type written: the stored one, raised when a later type holds
// events so that none are lost. A stored type below -1 also means no lists.
int32_t LastTypeToWrite(const CObject& o) {
  int32_t last = std::min(o.last_event_type, kEventTypeCount - 1);
  // Searches from the highest type down, so with a stored type of 3 and actions under type 7 the
  // result is 7. The lower bound of -1 keeps the index from going negative.
  for (int32_t type = kEventTypeCount - 1; type > std::max(last, -1); --type)
    for (size_t n = 0; n < o.events[type].size(); ++n)
      if (IsStored(o, type, n)) return type;
  return last;
}

}  // namespace

// Starting from a fresh CAction also puts function_index back to -1, as the stream does not carry
// it.
bool ReadAction(CStream& s, CAction& out) {
  out = CAction{};
  if (ReadInt(s) != kActionVersion) return false;
  return ReadFields(s, out);
}

void WriteAction(CStream& s, const CAction& a) {
  WriteInt(s, kActionVersion);
  WriteFields(s, a);
}

bool ReadEvent(CStream& s, CEvent& out) {
  out = CEvent{};
  if (ReadInt(s) != kEventVersion) return false;
  // An action begins with its version integer, so none takes fewer than 4 bytes.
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
  ReadFields(s, out);
  out.last_event_type = ReadInt(s);
  // The type indexes arrays of kEventTypeCount entries, so 11 is the highest accepted. A negative
  // value passes and the loop below reads no lists.
  if (out.last_event_type >= kEventTypeCount) return false;
  for (int32_t type = 0; type <= out.last_event_type; ++type)
    if (!ReadEventList(s, out.events[type], out.present[type])) return false;
  return true;
}

void WriteObject(CStream& s, const CObject& o) {
  WriteInt(s, kObjectVersion);
  WriteFields(s, o);
  int32_t last = LastTypeToWrite(o);
  WriteInt(s, last);
  // Types up to the last one without events still get their closing -1, because ReadObject expects
  // a list for each.
  for (int32_t type = 0; type <= last; ++type) {
    const std::vector<CEvent>& events = o.events[type];
    for (size_t n = 0; n < events.size(); ++n) {
      // Skipping padding keeps it from coming back as stored events; the number written before
      // each event restores its place.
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
  FieldReader reader(s);
  // Must come before the layers, whose stretch scales use the room's width and height.
  Fields(reader, out);
  out.stored_background_count = ReadCount(s, kBackLayerBytes);
  // Backgrounds is a fixed array, so a larger count has to be refused before the loop indexes it.
  if (out.stored_background_count > kRoomBackgroundCount) return false;
  for (int32_t i = 0; i < out.stored_background_count; ++i)
    ReadBackLayer(s, out.backgrounds[i], out, backgrounds);
  out.views_enabled = ReadBool(s);
  out.stored_view_count = ReadCount(s, kViewBytes);
  if (out.stored_view_count > kRoomViewCount) return false;
  for (int32_t i = 0; i < out.stored_view_count; ++i) Fields(reader, out.views[i]);
  int32_t instances = ReadCount(s, kInstanceMinBytes);
  out.instances.resize(static_cast<size_t>(instances));
  for (RoomInstance& inst : out.instances) Fields(reader, inst);
  int32_t tiles = ReadCount(s, kTileBytes);
  out.tiles.resize(static_cast<size_t>(tiles));  // scale 1, white, opaque, visible
  for (CTile& tile : out.tiles) Fields(reader, tile);
  return true;
}

void WriteRoom(CStream& s, const CRoom& room) {
  WriteInt(s, kRoomVersion);
  FieldWriter writer(s);
  Fields(writer, room);
  // A count of 12 is written as 8 and one of -1 as 0, so the number in the file matches the layers
  // that follow and the loop stays inside the array.
  int32_t layers = std::clamp(room.stored_background_count, 0, kRoomBackgroundCount);
  WriteInt(s, layers);
  for (int32_t i = 0; i < layers; ++i) Fields(writer, room.backgrounds[i]);
  WriteBool(s, room.views_enabled);
  int32_t views = std::clamp(room.stored_view_count, 0, kRoomViewCount);
  WriteInt(s, views);
  for (int32_t i = 0; i < views; ++i) Fields(writer, room.views[i]);
  WriteCount(s, room.instances.size());
  for (const RoomInstance& inst : room.instances) Fields(writer, inst);
  WriteCount(s, room.tiles.size());
  for (const CTile& tile : room.tiles) Fields(writer, tile);
}

}  // namespace ludora
