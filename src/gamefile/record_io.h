// Readers and writers of every stored record. A reader resets its record to
// the defaults, checks the version and reads the fields in stored order; it
// returns false on a wrong version or a value the runner cannot hold (more
// than 8 action arguments, an event type above 11, ...), and throws
// StreamError when the data runs short or is corrupt. Each writer produces
// exactly what its reader reads.
#pragma once

#include <string_view>

#include "gamefile/game_resources.h"
#include "base/stream.h"

namespace ludora {

// The most one stored block may inflate to: a file the game carries (a
// sound, an included file, an extension file), and any other record (a
// sprite with all its images, a room, the settings, ...). A block that
// claims more is corrupt data.
inline constexpr size_t kMaxStoredFileBytes = size_t{512} << 20;
inline constexpr size_t kMaxRecordBytes = size_t{1} << 30;
// What all the compressed data of one game file may unpack to together: at
// least this, else this many times the file's size.
inline constexpr uint64_t kMaxGameInflateBytes = uint64_t{1} << 30;
inline constexpr uint32_t kGameInflateRatio = 256;
// Room for the fields around a stored file in its record.
inline constexpr size_t kStoredFileRecordRoom = size_t{1} << 20;

// Bitmap: version 800, width, height, pixel block (only when w * h > 0).
bool ReadBitmap(CStream& s, TBitmap32& out);
void WriteBitmap(CStream& s, const TBitmap32& bmp);
// Image: a bool, then a compressed Windows bitmap file. An undecodable
// bitmap reads as none; a corrupt compressed block, or one that inflates
// past the size its headers state, throws.
std::optional<TBitmap32> ReadImage(CStream& s);
void WriteImage(CStream& s, const std::optional<TBitmap32>& image);

bool ReadMask(CStream& s, TMask& out);
void WriteMask(CStream& s, const TMask& mask);

bool ReadSprite(CStream& s, CSprite& out);
void WriteSprite(CStream& s, const CSprite& sprite);
bool ReadBackground(CStream& s, CBackground& out);
void WriteBackground(CStream& s, const CBackground& bg);
bool ReadPath(CStream& s, CPath& out);
void WritePath(CStream& s, const CPath& path);
bool ReadScript(CStream& s, CScript& out);
void WriteScript(CStream& s, const CScript& script);
bool ReadFont(CStream& s, CFont& out);
void WriteFont(CStream& s, const CFont& font);
bool ReadTimeLine(CStream& s, CTimeLine& out);
void WriteTimeLine(CStream& s, const CTimeLine& tl);
bool ReadTrigger(CStream& s, CTrigger& out);
void WriteTrigger(CStream& s, const CTrigger& trigger);
bool ReadSound(CStream& s, CSound& out);
void WriteSound(CStream& s, const CSound& sound);

bool ReadAction(CStream& s, CAction& out);
void WriteAction(CStream& s, const CAction& action);
bool ReadEvent(CStream& s, CEvent& out);
void WriteEvent(CStream& s, const CEvent& event);
bool ReadObject(CStream& s, CObject& out);
void WriteObject(CStream& s, const CObject& object);
// `backgrounds` is consulted for the stretch scales of the layers.
bool ReadRoom(CStream& s, CRoom& out, const ResourceTable<CBackground>& backgrounds);
void WriteRoom(CStream& s, const CRoom& room);

// A package's folder name and its files' names become paths under the
// temporary directory: true unless the name is "." or ".." or holds "/",
// "\" or a NUL byte. (A file name must not be empty either.)
bool IsPlainStoredName(std::string_view name);
bool ReadExtensionPackage(CStream& s, CExtensionPackage& out);
void WriteExtensionPackage(CStream& s, const CExtensionPackage& pkg);
bool ReadDataFile(CStream& s, CDataFile& out);
void WriteDataFile(CStream& s, const CDataFile& file);
bool ReadGameInfo(CStream& s, GameInfo& out);
void WriteGameInfo(CStream& s, const GameInfo& info);

}  // namespace ludora
