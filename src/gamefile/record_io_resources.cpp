// Records of the small resources: paths, scripts, time lines, triggers,
// sounds, included files and the game information.
#include "gamefile/record_io.h"
#include "gamefile/record_io_internal.h"

namespace ludora {

using record_io::ReadCount;
using record_io::WriteCount;

namespace {

constexpr int32_t kPathVersion = 530;
constexpr int32_t kScriptVersion = 800;
constexpr int32_t kTimeLineVersion = 500;
constexpr int32_t kTriggerVersion = 800;
constexpr int32_t kSoundVersion = 800;
constexpr int32_t kDataFileVersion = 800;
constexpr size_t kPathPointBytes = 3 * 8;
constexpr size_t kMinMomentBytes = 8;  // step and the event's version

std::vector<uint8_t> ReadBlockBytes(CStream& s) { return ReadBlock(s).TakeBytes(); }

}  // namespace

bool ReadPath(CStream& s, CPath& out) {
  out = CPath{};
  if (ReadInt(s) != kPathVersion) return false;
  out.kind = ReadInt(s);
  out.closed = ReadBool(s);
  out.precision = ReadInt(s);
  int32_t n = ReadCount(s, kPathPointBytes);
  out.points.resize(static_cast<size_t>(n));
  for (PathPoint& p : out.points) {
    p.x = ReadDouble(s);
    p.y = ReadDouble(s);
    p.speed = ReadDouble(s);
  }
  return true;
}

void WritePath(CStream& s, const CPath& path) {
  WriteInt(s, kPathVersion);
  WriteInt(s, path.kind);
  WriteBool(s, path.closed);
  WriteInt(s, path.precision);
  WriteCount(s, path.points.size());
  for (const PathPoint& p : path.points) {
    WriteDouble(s, p.x);
    WriteDouble(s, p.y);
    WriteDouble(s, p.speed);
  }
}

bool ReadScript(CStream& s, CScript& out) {
  out = CScript{};
  if (ReadInt(s) != kScriptVersion) return false;
  out.code = ReadString(s);
  return true;
}

void WriteScript(CStream& s, const CScript& script) {
  WriteInt(s, kScriptVersion);
  WriteString(s, script.code);
}

bool ReadTimeLine(CStream& s, CTimeLine& out) {
  out = CTimeLine{};
  if (ReadInt(s) != kTimeLineVersion) return false;
  int32_t n = ReadCount(s, kMinMomentBytes);
  out.moments.resize(static_cast<size_t>(n));
  for (TimeLineMoment& m : out.moments) {
    m.step = ReadInt(s);
    if (!ReadEvent(s, m.event)) return false;
  }
  return true;
}

void WriteTimeLine(CStream& s, const CTimeLine& tl) {
  WriteInt(s, kTimeLineVersion);
  WriteCount(s, tl.moments.size());
  for (const TimeLineMoment& m : tl.moments) {
    WriteInt(s, m.step);
    WriteEvent(s, m.event);
  }
}

bool ReadTrigger(CStream& s, CTrigger& out) {
  out = CTrigger{};
  if (ReadInt(s) != kTriggerVersion) return false;
  out.name = ReadString(s);
  out.condition = ReadString(s);
  out.moment = ReadInt(s);
  out.constant_name = ReadString(s);
  return true;
}

void WriteTrigger(CStream& s, const CTrigger& trigger) {
  WriteInt(s, kTriggerVersion);
  WriteString(s, trigger.name);
  WriteString(s, trigger.condition);
  WriteInt(s, trigger.moment);
  WriteString(s, trigger.constant_name);
}

bool ReadSound(CStream& s, CSound& out) {
  out = CSound{};
  if (ReadInt(s) != kSoundVersion) return false;
  out.kind = ReadInt(s);
  out.file_type = ReadString(s);
  out.file_name = ReadString(s);
  out.has_data = ReadBool(s);
  if (out.has_data) out.data = ReadBlockBytes(s);
  out.effects = ReadInt(s);
  out.volume = ReadDouble(s);
  out.pan = ReadDouble(s);
  out.preload = ReadBool(s);
  return true;
}

void WriteSound(CStream& s, const CSound& sound) {
  WriteInt(s, kSoundVersion);
  WriteInt(s, sound.kind);
  WriteString(s, sound.file_type);
  WriteString(s, sound.file_name);
  WriteBool(s, sound.has_data);
  if (sound.has_data) WriteBlock(s, sound.data.data(), sound.data.size());
  WriteInt(s, sound.effects);
  WriteDouble(s, sound.volume);
  WriteDouble(s, sound.pan);
  WriteBool(s, sound.preload);
}

bool ReadDataFile(CStream& s, CDataFile& out) {
  out = CDataFile{};
  if (ReadInt(s) != kDataFileVersion) return false;
  out.file_name = ReadString(s);
  out.source_path = ReadString(s);
  bool stored = ReadBool(s);
  out.source_size = ReadInt(s);
  bool present = ReadBool(s);
  // Only data that is really there counts as stored, so the export never
  // meets a "stored" file without bytes.
  out.data_stored = stored && present;
  if (out.data_stored) out.data = ReadBlockBytes(s);
  out.export_mode = ReadInt(s);
  out.export_folder = ReadString(s);
  out.overwrite = ReadBool(s);
  out.free_after_export = ReadBool(s);
  out.remove_at_end = ReadBool(s);
  return true;
}

void WriteDataFile(CStream& s, const CDataFile& file) {
  WriteInt(s, kDataFileVersion);
  WriteString(s, file.file_name);
  WriteString(s, file.source_path);
  WriteBool(s, file.data_stored);
  WriteInt(s, file.source_size);
  WriteBool(s, file.data_stored);  // present
  if (file.data_stored) WriteBlock(s, file.data.data(), file.data.size());
  WriteInt(s, file.export_mode);
  WriteString(s, file.export_folder);
  WriteBool(s, file.overwrite);
  WriteBool(s, file.free_after_export);
  WriteBool(s, file.remove_at_end);
}

// The record has no version of its own: the section around it carries one.
bool ReadGameInfo(CStream& s, GameInfo& out) {
  out = GameInfo{};
  out.background_color = ReadInt(s);
  out.in_game_window = ReadBool(s);
  out.caption = ReadString(s);
  out.left = ReadInt(s);
  out.top = ReadInt(s);
  out.width = ReadInt(s);
  out.height = ReadInt(s);
  out.show_border = ReadBool(s);
  out.sizeable = ReadBool(s);
  out.stay_on_top = ReadBool(s);
  out.freeze_game = ReadBool(s);
  std::vector<uint8_t> rtf = ReadBlockBytes(s);
  out.rtf.assign(rtf.begin(), rtf.end());
  return true;
}

void WriteGameInfo(CStream& s, const GameInfo& info) {
  WriteInt(s, info.background_color);
  WriteBool(s, info.in_game_window);
  WriteString(s, info.caption);
  WriteInt(s, info.left);
  WriteInt(s, info.top);
  WriteInt(s, info.width);
  WriteInt(s, info.height);
  WriteBool(s, info.show_border);
  WriteBool(s, info.sizeable);
  WriteBool(s, info.stay_on_top);
  WriteBool(s, info.freeze_game);
  WriteBlock(s, reinterpret_cast<const uint8_t*>(info.rtf.data()), info.rtf.size());
}

}  // namespace ludora
