/*
 * Reads and writes the whole game data: header, settings, a graphics library block, then a
 * scrambled body of sections. Reading finds the magic, descrambles the body and walks kSections in
 * order, filling one GameFile and stopping at the first failure; writing emits the same sequence
 * through WriteSections. Sections store no length of their own, so a reader must consume exactly
 * what its writer produced or the later sections are read from the wrong place. Failures reach the
 * caller as a GameFileResult, with stream and memory exceptions turned into kCorrupt.
 */
#include "gamefile/game_file.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <random>

#include "gamefile/field_io.h"
#include "base/inflate_budget.h"
#include "base/scramble.h"

namespace ludora {

using record_io::ReadCount;
using record_io::ReadFields;
using record_io::WriteCount;
using record_io::WriteFields;

namespace {

// The section readers accept only these exact numbers, and the writers store the same constants.
constexpr int32_t kSectionVersion = 800;
constexpr int32_t kExtensionsVersion = 700;
constexpr int32_t kLibraryInitVersion = 500;
constexpr int32_t kRoomOrderVersion = 700;
constexpr size_t kGuidBytes = 16;
constexpr size_t kMinSlotBytes = 4;
constexpr const char* kDefaultGraphicsLibrary = "d3dx8.dll";

// ---- readers ---------------------------------------------------------------

// Slots of a named section: a compressed block each, holding exists and,
// when set, the name and the record. Empty slots keep their index.
template <class T, class ReadRecord>
bool ReadNamedSection(CStream& body, ResourceTable<T>& table, ReadRecord read,
                      size_t limit = kMaxRecordBytes) {
  // Emptied first, so reading into a used table does not append to the old items.
  table.Clear();
  if (ReadInt(body) != kSectionVersion) return false;
  int32_t count = ReadCount(body, kMinSlotBytes);
  for (int32_t i = 0; i < count; ++i) {
    // Each slot is read from a stream of its own, so bytes a record leaves unread in its block do
    // not shift the next slot.
    CStream block = ReadCompressedBlock(body, limit);
    if (!ReadBool(block)) {
      table.AddEmpty();
      continue;
    }
    std::string name = ReadString(block);
    // The record is filled in place, so one that is refused stays in the table partly read; the
    // caller then gives up the whole read.
    if (!read(block, table.Add(std::move(name)))) return false;
  }
  return true;
}

// Packages lie directly in the body, without an exists flag or a block around each. A package
// reader that takes too few or too many bytes therefore misplaces the packages and sections after
// it.
bool ReadExtensions(CStream& body, GameResources& res) {
  res.extensions.clear();
  if (ReadInt(body) != kExtensionsVersion) return false;
  int32_t count = ReadCount(body, kMinSlotBytes);
  for (int32_t i = 0; i < count; ++i)
    if (!ReadExtensionPackage(body, res.extensions.emplace_back())) return false;
  return true;
}

// Slots work as in a named section, but hold no name.
bool ReadTriggers(CStream& body, GameResources& res) {
  res.triggers.clear();
  if (ReadInt(body) != kSectionVersion) return false;
  int32_t count = ReadCount(body, kMinSlotBytes);
  for (int32_t i = 0; i < count; ++i) {
    CStream block = ReadCompressedBlock(body, kMaxRecordBytes);
    std::optional<CTrigger>& slot = res.triggers.emplace_back();
    // The slot was already added, so an unused trigger stays as an empty optional and the later
    // ones keep their index.
    if (!ReadBool(block)) continue;
    if (!ReadTrigger(block, slot.emplace())) return false;
  }
  return true;
}

// Constants are bare fields in the body, with neither blocks nor exists flags.
bool ReadConstants(CStream& body, GameResources& res) {
  res.constants.clear();
  if (ReadInt(body) != kSectionVersion) return false;
  int32_t count = ReadCount(body, 2 * 4);
  for (int32_t i = 0; i < count; ++i) ReadFields(body, res.constants.emplace_back());
  return true;
}

bool ReadSounds(CStream& body, GameResources& res) {
  // A sound may carry a stored file, so its block gets the larger limit that included files also
  // use instead of the default one.
  return ReadNamedSection(body, res.sounds, ReadSound, kMaxStoredFileBytes + kStoredFileRecordRoom);
}
bool ReadSprites(CStream& body, GameResources& res) {
  return ReadNamedSection(body, res.sprites, ReadSprite);
}
bool ReadBackgrounds(CStream& body, GameResources& res) {
  return ReadNamedSection(body, res.backgrounds, ReadBackground);
}
bool ReadPaths(CStream& body, GameResources& res) {
  return ReadNamedSection(body, res.paths, ReadPath);
}
bool ReadScripts(CStream& body, GameResources& res) {
  return ReadNamedSection(body, res.scripts, ReadScript);
}
bool ReadFonts(CStream& body, GameResources& res) {
  return ReadNamedSection(body, res.fonts, ReadFont);
}
bool ReadTimeLines(CStream& body, GameResources& res) {
  return ReadNamedSection(body, res.timelines, ReadTimeLine);
}
bool ReadObjects(CStream& body, GameResources& res) {
  return ReadNamedSection(body, res.objects, ReadObject);
}

// The rooms, then the last instance and tile ids that follow them.
bool ReadRooms(CStream& body, GameResources& res) {
  // ReadNamedSection passes a reader only the stream and the record, so the lambda adds the
  // background table that ReadRoom needs. That table must already be filled, which is why the
  // backgrounds section has to come before the rooms.
  const ResourceTable<CBackground>& backgrounds = res.backgrounds;
  auto read_room = [&backgrounds](CStream& s, CRoom& room) {
    return ReadRoom(s, room, backgrounds);
  };
  if (!ReadNamedSection(body, res.rooms, read_room)) return false;
  // These two ids stand in the body itself, after the last room's block.
  res.last_instance_id = ReadInt(body);
  res.last_tile_id = ReadInt(body);
  return true;
}

// Included files have no exists flag: each counted block holds a record.
bool ReadIncludedFiles(CStream& body, GameResources& res) {
  res.included_files.clear();
  if (ReadInt(body) != kSectionVersion) return false;
  int32_t count = ReadCount(body, kMinSlotBytes);
  for (int32_t i = 0; i < count; ++i) {
    CStream block = ReadCompressedBlock(body, kMaxStoredFileBytes + kStoredFileRecordRoom);
    if (!ReadDataFile(block, res.included_files.emplace_back())) return false;
  }
  return true;
}

// A single block follows the version, without a count. The defaults are restored first, so nothing
// of an earlier game's information remains.
bool ReadHelp(CStream& body, GameResources& res) {
  res.game_info = GameInfo{};
  if (ReadInt(body) != kSectionVersion) return false;
  CStream block = ReadCompressedBlock(body, kMaxRecordBytes);
  return ReadGameInfo(block, res.game_info);
}

bool ReadLibraryInitCode(CStream& body, GameResources& res) {
  res.library_init_code.clear();
  if (ReadInt(body) != kLibraryInitVersion) return false;
  int32_t count = ReadCount(body, 4);
  for (int32_t i = 0; i < count; ++i) res.library_init_code.push_back(ReadString(body));
  return true;
}

bool ReadRoomOrder(CStream& body, GameResources& res) {
  res.room_order.clear();
  if (ReadInt(body) != kRoomOrderVersion) return false;
  int32_t count = ReadInt(body);
  if (count <= 0) return false;  // a game needs a room to start in
  // Checks that the ids are there before reserving memory for them, so a corrupt count ends as a
  // stream error and not a huge allocation. The product is 64-bit because a count of 1073741824
  // times 4 would wrap to 0 in 32 bits.
  body.Require(uint64_t(count) * 4);
  res.room_order.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) res.room_order.push_back(ReadInt(body));
  return true;
}

// The order is the stored order and must match WriteSections. The array lives as long as the
// program, so the section pointer in a GameFileResult stays valid after reading.
const BodySection kSections[] = {
    {0, "Loading extension packages", ReadExtensions},
    {5, "Loading triggers", ReadTriggers},
    {6, "Loading constants", ReadConstants},
    {7, "Loading sounds", ReadSounds},
    {10, "Loading sprites", ReadSprites},
    {23, "Loading backgrounds", ReadBackgrounds},
    {30, "Loading paths", ReadPaths},
    {32, "Loading scripts", ReadScripts},
    {34, "Loading fonts", ReadFonts},
    {36, "Loading time lines", ReadTimeLines},
    {38, "Loading objects", ReadObjects},
    {40, "Loading rooms", ReadRooms},
    {43, "Loading included files", ReadIncludedFiles},
    {45, "Loading help", ReadHelp},
    {47, "Loading library init code", ReadLibraryInitCode},
    {49, "Loading room order", ReadRoomOrder},
};

// ---- writers ---------------------------------------------------------------

template <class T, class WriteRecord>
void WriteNamedSection(CStream& out, const ResourceTable<T>& table, WriteRecord write) {
  WriteInt(out, kSectionVersion);
  WriteCount(out, table.items.size());
  for (size_t i = 0; i < table.items.size(); ++i) {
    // An empty slot is still written as a block, holding only the false flag, because the reader
    // expects one block for each counted slot.
    CStream block;
    const T* item = table.items[i].get();
    WriteBool(block, item != nullptr);
    if (item != nullptr) {
      // The name list may be shorter than the items; a missing name is stored as an empty string.
      WriteString(block, i < table.names.size() ? table.names[i] : std::string());
      write(block, *item);
    }
    WriteCompressedBlock(out, block);
  }
}

// Written straight into the body, as ReadExtensions reads them.
void WriteExtensions(CStream& out, const GameResources& res) {
  WriteInt(out, kExtensionsVersion);
  WriteCount(out, res.extensions.size());
  for (const CExtensionPackage& pkg : res.extensions) WriteExtensionPackage(out, pkg);
}

void WriteTriggers(CStream& out, const GameResources& res) {
  WriteInt(out, kSectionVersion);
  WriteCount(out, res.triggers.size());
  for (const std::optional<CTrigger>& trigger : res.triggers) {
    CStream block;
    // The flag is stored for unused triggers too, which keeps the index of those that follow.
    WriteBool(block, trigger.has_value());
    if (trigger) WriteTrigger(block, *trigger);
    WriteCompressedBlock(out, block);
  }
}

void WriteConstants(CStream& out, const GameResources& res) {
  WriteInt(out, kSectionVersion);
  WriteCount(out, res.constants.size());
  for (const GameConstant& c : res.constants) WriteFields(out, c);
}

// Each file gets a fresh block without an exists flag, since ReadIncludedFiles looks for none.
void WriteIncludedFiles(CStream& out, const GameResources& res) {
  WriteInt(out, kSectionVersion);
  WriteCount(out, res.included_files.size());
  for (const CDataFile& file : res.included_files) {
    CStream block;
    WriteDataFile(block, file);
    WriteCompressedBlock(out, block);
  }
}

void WriteHelp(CStream& out, const GameResources& res) {
  WriteInt(out, kSectionVersion);
  CStream block;
  WriteGameInfo(block, res.game_info);
  WriteCompressedBlock(out, block);
}

void WriteLibraryInitCode(CStream& out, const GameResources& res) {
  WriteInt(out, kLibraryInitVersion);
  WriteCount(out, res.library_init_code.size());
  for (const std::string& code : res.library_init_code) WriteString(out, code);
}

// Needs at least one room for the file to be readable again: an empty order is stored as count 0,
// which ReadRoomOrder refuses.
void WriteRoomOrder(CStream& out, const GameResources& res) {
  WriteInt(out, kRoomOrderVersion);
  WriteCount(out, res.room_order.size());
  for (int32_t room : res.room_order) WriteInt(out, room);
}

// Must keep the order of kSections. Adding or moving a section means changing both, and its reader
// and writer together.
void WriteSections(CStream& out, const GameResources& res) {
  WriteExtensions(out, res);
  WriteTriggers(out, res);
  WriteConstants(out, res);
  WriteNamedSection(out, res.sounds, WriteSound);
  WriteNamedSection(out, res.sprites, WriteSprite);
  WriteNamedSection(out, res.backgrounds, WriteBackground);
  WriteNamedSection(out, res.paths, WritePath);
  WriteNamedSection(out, res.scripts, WriteScript);
  WriteNamedSection(out, res.fonts, WriteFont);
  WriteNamedSection(out, res.timelines, WriteTimeLine);
  WriteNamedSection(out, res.objects, WriteObject);
  WriteNamedSection(out, res.rooms, WriteRoom);
  // ReadRooms takes these two ids as the end of its section, so nothing may be written between
  // them and the rooms.
  WriteInt(out, res.last_instance_id);
  WriteInt(out, res.last_tile_id);
  WriteIncludedFiles(out, res);
  WriteHelp(out, res);
  WriteLibraryInitCode(out, res);
  WriteRoomOrder(out, res);
}

// A permutation of the byte values drawn from the seed, so the same seed
// always gives the same file.
ByteTable ScrambleTable(uint32_t seed) {
  ByteTable table;
  for (int k = 0; k < 256; ++k) table[k] = static_cast<uint8_t>(k);
  std::mt19937 rng(seed);
  // Shuffles from the top down by swapping, so each byte value stays in the table exactly once and
  // the scrambling can be undone. At k = 255 the partner is any of 0..255, at k = 1 it is 0 or 1.
  for (int k = 255; k > 0; --k) {
    // The plain remainder is deliberate in effect: the output of mt19937 is fixed by the C++
    // standard while that of the standard distributions is not, so a seed gives the same table
    // with any standard library.
    int j = static_cast<int>(rng() % static_cast<uint32_t>(k + 1));
    std::swap(table[k], table[j]);
  }
  return table;
}

// Version, debug flag and settings; false with the reason in `result`.
bool ReadGameHeaderFields(CStream& s, GameFile& out, GameFileResult& result) {
  // Checked before anything is stored in `out`, so a file of another version leaves it untouched.
  if (ReadInt(s) != kGameVersion) {
    result.error = GameFileError::kWrongVersion;
    return false;
  }
  out.header.debug_mode = ReadBool(s);
  if (!ReadSettings(s, out.settings)) {
    result.error = GameFileError::kBadSettings;
    return false;
  }
  return true;
}

// The section's version, read ahead without consuming it.
int32_t PeekInt(CStream& s) {
  const size_t start = s.Position();
  const int32_t value = ReadInt(s);
  s.Seek(start);
  return value;
}

// The version is peeked before the reader runs, because the reader consumes it. An extension
// section of version 700 that fails is thus kBadPackage, one of version 701 kBadSection.
// Exceptions pass through to ReadGameData and leave result.section null.
bool ReadOneSection(CStream& body, const BodySection& section, GameResources& res, GameFileResult& result) {
  // A package that fails, rather than the section's version, is told apart:
  // the runner shows its own message for it.
  const bool package_may_fail = section.read == ReadExtensions && PeekInt(body) == kExtensionsVersion;
  if (section.read(body, res)) return true;
  result.error = package_may_fail ? GameFileError::kBadPackage : GameFileError::kBadSection;
  result.section = &section;
  return false;
}

}  // namespace

const BodySection* BodySections(size_t* count) {
  if (count != nullptr) *count = std::size(kSections);
  return kSections;
}

void ReadBodyPrologue(CStream& body, GameHeader& header) {
  // The filler is counted in four-byte units, so 3 skips 12 bytes.
  int32_t filler = ReadInt(body);
  if (filler > 0) body.Skip(static_cast<size_t>(filler) * 4);  // a negative count skips nothing
  header.reserved = ReadBool(body);
  header.game_id = ReadInt(body);
  body.ReadRaw(header.guid.data(), kGuidBytes);
}

std::optional<size_t> FindGameData(std::span<const uint8_t> bytes, size_t start, size_t step) {
  // The first test keeps the unsigned subtraction from wrapping when the start lies beyond the
  // end: with 1000 bytes and the default start the loop ends at once. By default the offsets tried
  // are 1896448, 1906448 and so on. `step` must not be 0, or the search would stay at `start`.
  for (size_t p = start; p <= bytes.size() && bytes.size() - p >= 4; p += step) {
    int32_t v = 0;
    std::memcpy(&v, bytes.data() + p, 4);  // little-endian hosts only, as the whole stream
    if (v == kGameMagic) return p;
  }
  return std::nullopt;
}

// Fills `out` as it goes, so after a failure it holds whatever was read up to that point. Use it
// only when the result is ok.
GameFileResult ReadGameData(CStream& s, GameFile& out, GameFileObserver* observer) {
  GameFileResult result;
  // Its callbacks do nothing, so the code below needs no null checks when there is no observer.
  GameFileObserver quiet;
  GameFileObserver& watch = observer ? *observer : quiet;
  // Each record has a limit of its own; together they may unpack to no more
  // than a generous multiple of the data (real games compress far less).
  InflateBudget budget(std::max<uint64_t>(kMaxGameInflateBytes, uint64_t{kGameInflateRatio} * s.Remaining()));
  try {
    if (!ReadGameHeaderFields(s, out, result)) return result;
    // At this point only the debug flag and the settings of `out` come from this file; the rest of
    // the header and the resources follow later.
    watch.SettingsRead(out);
    // The stored library belongs to another platform: step over it without
    // inflating it (it may inflate to gigabytes), never write it (its name
    // comes from the file).
    out.header.graphics_library_name = ReadString(s);
    SkipBlock(s);
    CStream body = TakeDescrambledGameData(s);
    // The prologue is part of the scrambled body, so it can be read only after descrambling, and
    // it must be consumed before the first section.
    ReadBodyPrologue(body, out.header);
    for (const BodySection& section : kSections) {
      // A section that fails has been announced here but gets no SectionRead, so an observer must
      // not count on the two calls coming in pairs.
      watch.SectionStarting(section);
      if (!ReadOneSection(body, section, out.res, result)) return result;
      watch.SectionRead(section, out);
    }
  } catch (const StreamError& e) {
    // No section is recorded for corrupt data; an observer can tell where it happened from the
    // last SectionStarting.
    result.error = GameFileError::kCorrupt;
    result.detail = e.what();
  } catch (const std::bad_alloc&) {
    result.error = GameFileError::kCorrupt;
    result.detail = "sizes beyond memory";
  }
  return result;
}

GameFileResult ReadGameFile(std::span<const uint8_t> bytes, GameFile& out, GameFileObserver* observer) {
  const std::optional<size_t> start = FindGameData(bytes);
  if (!start) return GameFileResult{GameFileError::kNoGameData, nullptr, {}};
  // FindGameData returns only offsets with 4 bytes left, so stepping over the magic cannot make
  // the length wrap.
  CStream s(bytes.data() + *start + 4, bytes.size() - *start - 4);
  return ReadGameData(s, out, observer);
}

GameFileResult ReadGameFile(std::vector<uint8_t>&& bytes, GameFile& out, GameFileObserver* observer) {
  const std::optional<size_t> start = FindGameData(bytes);
  if (!start) return GameFileResult{GameFileError::kNoGameData, nullptr, {}};
  // The search has to come before this move, which takes the bytes away. It gave an offset and not
  // a pointer, so the result still applies to the stream.
  CStream s(std::move(bytes));
  s.Seek(*start + 4);
  return ReadGameData(s, out, observer);
}

// Mirrors ReadBodyPrologue and then the sections; a field added to one must be added to the other
// at the same place.
void WriteGameBody(CStream& out, const GameFile& game) {
  WriteInt(out, 0);  // no filler
  WriteBool(out, game.header.reserved);
  WriteInt(out, game.header.game_id);
  out.WriteRaw(game.header.guid.data(), kGuidBytes);
  WriteSections(out, game.res);
}

void WriteGameData(CStream& out, const GameFile& game, uint32_t seed) {
  WriteInt(out, kGameMagic);
  WriteInt(out, kGameVersion);
  WriteBool(out, game.header.debug_mode);
  WriteSettings(out, game.settings);
  const std::string& library = game.header.graphics_library_name;
  // A game without a library name gets the default one, so reading the written file back gives
  // that name and not an empty string.
  WriteString(out, library.empty() ? kDefaultGraphicsLibrary : library);
  // The block is written even though it is empty, because ReadGameData steps over one here before
  // it takes the body.
  WriteCompressedBlock(out, CStream());  // the runner needs no library contents
  CStream body;
  // The body is built in a stream of its own, since it is scrambled as a whole while the header
  // and settings before it stay plain.
  WriteGameBody(body, game);
  ScrambleGameData(out, body, ScrambleTable(seed));
}

}  // namespace ludora
