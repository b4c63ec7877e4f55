// Records of the small resources: paths, scripts, time lines, triggers,
// sounds, included files and the game information.
#include "gamefile/field_io.h"

namespace ludora {

using record_io::FieldReader;
using record_io::FieldWriter;
using record_io::ReadCount;
using record_io::ReadFields;
using record_io::WriteCount;
using record_io::WriteFields;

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
  FieldReader reader(s);
  Fields(reader, out);
  // A point takes 24 bytes, so with 100 left a count above 100 / 24 = 4 throws before points is
  // resized.
  int32_t n = ReadCount(s, kPathPointBytes);
  out.points.resize(static_cast<size_t>(n));
  for (PathPoint& p : out.points) Fields(reader, p);
  return true;
}

// Mirrors ReadPath step by step; the count has to stand before the points because the reader sizes
// its list from it.
void WritePath(CStream& s, const CPath& path) {
  WriteInt(s, kPathVersion);
  FieldWriter writer(s);
  Fields(writer, path);
  WriteCount(s, path.points.size());
  for (const PathPoint& p : path.points) Fields(writer, p);
}

bool ReadScript(CStream& s, CScript& out) {
  out = CScript{};
  // On a wrong version only the version int has been taken and out holds its defaults.
  if (ReadInt(s) != kScriptVersion) return false;
  return ReadFields(s, out);
}

void WriteScript(CStream& s, const CScript& script) {
  WriteInt(s, kScriptVersion);
  WriteFields(s, script);
}

bool ReadTimeLine(CStream& s, CTimeLine& out) {
  out = CTimeLine{};
  if (ReadInt(s) != kTimeLineVersion) return false;
  int32_t n = ReadCount(s, kMinMomentBytes);
  out.moments.resize(static_cast<size_t>(n));
  for (TimeLineMoment& m : out.moments) {
    m.step = ReadInt(s);
    // A refused event ends the reading at once; the moments after it keep their defaults, and the
    // steps are not checked for order or duplicates.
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

// Reads a trigger that exists; the empty slots of GameResources::triggers have no form here.
bool ReadTrigger(CStream& s, CTrigger& out) {
  out = CTrigger{};
  if (ReadInt(s) != kTriggerVersion) return false;
  return ReadFields(s, out);
}

void WriteTrigger(CStream& s, const CTrigger& trigger) {
  WriteInt(s, kTriggerVersion);
  WriteFields(s, trigger);
}

bool ReadSound(CStream& s, CSound& out) {
  out = CSound{};
  if (ReadInt(s) != kSoundVersion) return false;
  // The Fields list takes data only when has_data was read as true; otherwise effects follows the
  // flag directly.
  return ReadFields(s, out);
}

void WriteSound(CStream& s, const CSound& sound) {
  WriteInt(s, kSoundVersion);
  WriteFields(s, sound);
}

bool ReadDataFile(CStream& s, CDataFile& out) {
  out = CDataFile{};
  if (ReadInt(s) != kDataFileVersion) return false;
  // source_size lies between the data_stored flag and the contents, which are read only if the
  // flag still holds after Confirm.
  return ReadFields(s, out);
}

void WriteDataFile(CStream& s, const CDataFile& file) {
  WriteInt(s, kDataFileVersion);
  WriteFields(s, file);
}

// The record has no version of its own: the section around it carries one.
bool ReadGameInfo(CStream& s, GameInfo& out) {
  out = GameInfo{};
  ReadFields(s, out);
  std::vector<uint8_t> rtf = ReadBlockBytes(s);
  // Copied by length, so a zero byte inside the text does not cut it short.
  out.rtf.assign(rtf.begin(), rtf.end());
  return true;
}

void WriteGameInfo(CStream& s, const GameInfo& info) {
  // The fields come first because ReadGameInfo takes the text block from where they end.
  WriteFields(s, info);
  WriteBlock(s, reinterpret_cast<const uint8_t*>(info.rtf.data()), info.rtf.size());
}

}  // namespace ludora
