/*
 * Reads and writes the body of the game data, section by section, and writes the plain header in
 * front of it. A fixed table pairs each section's reader with its progress text, and the writers
 * emit the same sections in the same order. Sections carry a version number but no tag, so
 * position alone tells them apart. Most records sit in compressed blocks of their own. For a
 * complete file the body is first built in a separate stream and then scrambled with a table drawn
 * from a seed.
 */
#include "shell/game_file.h"

#include <iterator>
#include <random>

#include "shell/record_io.h"
#include "shell/record_io_internal.h"
#include "shell/scramble.h"

namespace ludora {

using record_io::ReadCount;
using record_io::WriteCount;

namespace {

// Readers and writers share these version numbers, so changing one changes both what is written
// and what is accepted.
constexpr int32_t kSectionVersion = 800;
constexpr int32_t kExtensionsVersion = 700;
constexpr int32_t kLibraryInitVersion = 500;
constexpr int32_t kRoomOrderVersion = 700;
constexpr size_t kGuidBytes = 16;
// The fewest bytes one entry can take in the stream, given to ReadCount along with the body.
constexpr size_t kMinSlotBytes = 4;
constexpr const char* kDefaultGraphicsLibrary = "d3dx8.dll";

// ---- readers ---------------------------------------------------------------

// Slots of a named section: a compressed block each, holding exists and,
// when set, the name and the record. Empty slots keep their index.
template <class T, class ReadRecord>
bool ReadNamedSection(CStream& body, ResourceTable<T>& table, ReadRecord read,
                      size_t limit = kMaxRecordBytes) {
  // The table is emptied before the version check, so a refused section leaves no records of an
  // earlier load behind.
  table.Clear();
  if (ReadInt(body) != kSectionVersion) return false;
  int32_t count = ReadCount(body, kMinSlotBytes);
  for (int32_t i = 0; i < count; ++i) {
    // Each slot is taken out of the body as a whole block, so a record reader that leaves bytes
    // unread does not shift the next slot.
    CStream block = ReadCompressedBlock(body, limit);
    if (!ReadBool(block)) {
      table.AddEmpty();
      continue;
    }
    std::string name = ReadString(block);
    // The slot joins the table before its record is read. On failure a partly filled entry stays
    // behind, so the caller must not use the table after false.
    if (!read(block, table.Add(std::move(name)))) return false;
  }
  return true;
}

// Packages lie directly in the body, not in blocks of their own. ReadExtensionPackage must
// therefore consume exactly one package, or everything after it is read from the wrong place.
bool ReadExtensions(CStream& body, GameResources& res) {
  res.extensions.clear();
  if (ReadInt(body) != kExtensionsVersion) return false;
  int32_t count = ReadCount(body, kMinSlotBytes);
  for (int32_t i = 0; i < count; ++i)
    if (!ReadExtensionPackage(body, res.extensions.emplace_back())) return false;
  return true;
}

bool ReadTriggers(CStream& body, GameResources& res) {
  res.triggers.clear();
  if (ReadInt(body) != kSectionVersion) return false;
  int32_t count = ReadCount(body, kMinSlotBytes);
  for (int32_t i = 0; i < count; ++i) {
    CStream block = ReadCompressedBlock(body, kMaxRecordBytes);
    // The slot is added before the exists flag is checked, so unused triggers keep their index:
    // flags 1, 0, 1 give three entries with the middle one empty.
    std::optional<CTrigger>& slot = res.triggers.emplace_back();
    if (!ReadBool(block)) continue;
    if (!ReadTrigger(block, slot.emplace())) return false;
  }
  return true;
}

bool ReadConstants(CStream& body, GameResources& res) {
  res.constants.clear();
  if (ReadInt(body) != kSectionVersion) return false;
  // A constant is two strings, each at least 4 bytes long in the stream, hence 8 bytes per entry.
  int32_t count = ReadCount(body, 2 * 4);
  for (int32_t i = 0; i < count; ++i) {
    GameConstant& c = res.constants.emplace_back();
    c.name = ReadString(body);
    c.value = ReadString(body);
  }
  return true;
}

bool ReadSounds(CStream& body, GameResources& res) {
  // A sound record can carry a whole stored file, so its block gets a larger limit than the
  // default for other records.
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
  // Reading a room needs the backgrounds, so their section has to be read first; the order of
  // kSections sees to that.
  const ResourceTable<CBackground>& backgrounds = res.backgrounds;
  auto read_room = [&backgrounds](CStream& s, CRoom& room) {
    return ReadRoom(s, room, backgrounds);
  };
  if (!ReadNamedSection(body, res.rooms, read_room)) return false;
  res.last_instance_id = ReadInt(body);
  res.last_tile_id = ReadInt(body);
  return true;
}

bool ReadIncludedFiles(CStream& body, GameResources& res) {
  res.included_files.clear();
  if (ReadInt(body) != kSectionVersion) return false;
  int32_t count = ReadCount(body, kMinSlotBytes);
  for (int32_t i = 0; i < count; ++i) {
    // Unlike the named sections, these blocks hold no exists flag: each one is a file.
    CStream block = ReadCompressedBlock(body, kMaxStoredFileBytes + kStoredFileRecordRoom);
    if (!ReadDataFile(block, res.included_files.emplace_back())) return false;
  }
  return true;
}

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
  // Zero and negative counts are refused here, which also makes the conversions to unsigned types
  // below valid.
  if (count <= 0) return false;  // a game needs a room to start in
  // Checks that the stream holds 4 bytes per room before memory is reserved, so a corrupt count
  // cannot cause a huge allocation. The product is taken in 64 bits: a count of 2,000,000,000 asks
  // for 8,000,000,000 bytes without overflow.
  body.Require(uint64_t(count) * 4);
  res.room_order.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) res.room_order.push_back(ReadInt(body));
  return true;
}

// The order is the stored order and must match WriteSections. Several neighbours share version
// 800, so two swapped entries would pass the version check and misread each other's data.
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
    CStream block;
    const T* item = table.items[i].get();
    // An empty slot still gets a block, holding just the false flag, so later records keep their
    // index when read back.
    WriteBool(block, item != nullptr);
    if (item != nullptr) {
      // The names list may be shorter than the items; a slot without a name is written with an
      // empty one.
      WriteString(block, i < table.names.size() ? table.names[i] : std::string());
      write(block, *item);
    }
    WriteCompressedBlock(out, block);
  }
}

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
    // The flag goes inside the block, where ReadTriggers looks for it after unpacking.
    WriteBool(block, trigger.has_value());
    if (trigger) WriteTrigger(block, *trigger);
    WriteCompressedBlock(out, block);
  }
}

void WriteConstants(CStream& out, const GameResources& res) {
  WriteInt(out, kSectionVersion);
  WriteCount(out, res.constants.size());
  for (const GameConstant& c : res.constants) {
    WriteString(out, c.name);
    WriteString(out, c.value);
  }
}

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

void WriteRoomOrder(CStream& out, const GameResources& res) {
  WriteInt(out, kRoomOrderVersion);
  WriteCount(out, res.room_order.size());
  for (int32_t room : res.room_order) WriteInt(out, room);
}

// Must keep the order of kSections. The two last ids belong directly after the rooms, because
// ReadRooms reads them as part of its own section.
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
  // The standard fixes the output sequence of mt19937 for a given seed. The plain remainder below
  // keeps the table the same on every platform, which std::uniform_int_distribution does not
  // promise.
  std::mt19937 rng(seed);
  // Shuffles from the top down: at k = 255 the partner j is 0 to 255, at k = 1 it is 0 or 1. Since
  // values are only swapped, each byte stays in the table exactly once and the mapping can be
  // reversed.
  for (int k = 255; k > 0; --k) {
    int j = static_cast<int>(rng() % static_cast<uint32_t>(k + 1));
    std::swap(table[k], table[j]);
  }
  return table;
}

}  // namespace

// The count may be null when the caller does not need it. The returned array is static and must
// not be freed.
const BodySection* BodySections(size_t* count) {
  if (count != nullptr) *count = std::size(kSections);
  return kSections;
}

void ReadBodyPrologue(CStream& body, ShellState& shell) {
  int32_t filler = ReadInt(body);
  // The filler is counted in 4-byte words: a value of 3 skips 12 bytes. Converting before the
  // multiplication keeps a large count from overflowing int32_t.
  if (filler > 0) body.Skip(static_cast<size_t>(filler) * 4);  // a negative count skips nothing
  shell.reserved = ReadBool(body);
  shell.game_id = ReadInt(body);
  body.ReadRaw(shell.guid.data(), kGuidBytes);
}

void WriteGameBody(CStream& out, const GameContext& game) {
  // ReadBodyPrologue takes this as a count of zero and goes straight on to the next field.
  WriteInt(out, 0);  // no filler
  WriteBool(out, game.shell.reserved);
  WriteInt(out, game.shell.game_id);
  out.WriteRaw(game.shell.guid.data(), kGuidBytes);
  WriteSections(out, game.res);
}

void WriteGameData(CStream& out, const GameContext& game, uint32_t seed) {
  WriteInt(out, kGameMagic);
  WriteInt(out, kGameVersion);
  WriteBool(out, game.shell.debug_mode);
  WriteSettings(out, game.settings);
  const std::string& library = game.shell.graphics_library_name;
  WriteString(out, library.empty() ? kDefaultGraphicsLibrary : library);
  WriteCompressedBlock(out, CStream());  // the runner needs no library contents
  // The body is completed in its own stream because scrambling takes it as a whole. What went to
  // out above stays plain, so the magic and version can be read without the table.
  CStream body;
  WriteGameBody(body, game);
  ScrambleGameData(out, body, ScrambleTable(seed));
}

}  // namespace ludora
