// The record readers the fuzz target drives one at a time: the first byte
// of an input picks the reader, the rest is the record. Records inside the
// body sit in compressed blocks, where mutations rarely survive, so this
// mode reaches the record readers directly. The seed generator writes one
// record of each kind with its index first.
#pragma once

#include <cstdint>

#include "gamefile/record_io.h"

namespace ludora::fuzz {

using RecordReader = bool (*)(CStream&);

template <class T, bool (*Read)(CStream&, T&)>
bool ReadOne(CStream& s) {
  T out;
  return Read(s, out);
}

inline bool ReadRoomWithBackground(CStream& s) {
  ResourceTable<CBackground> backgrounds;
  backgrounds.Add("bg").image.Resize(3, 2);
  CRoom room;
  return ReadRoom(s, room, backgrounds);
}

inline bool ReadOneImage(CStream& s) { return ReadImage(s).has_value(); }

inline constexpr RecordReader kRecordReaders[] = {
    ReadOne<TBitmap32, ReadBitmap>,
    ReadOneImage,
    ReadOne<TMask, ReadMask>,
    ReadOne<CSprite, ReadSprite>,
    ReadOne<CBackground, ReadBackground>,
    ReadOne<CPath, ReadPath>,
    ReadOne<CScript, ReadScript>,
    ReadOne<CFont, ReadFont>,
    ReadOne<CTimeLine, ReadTimeLine>,
    ReadOne<CTrigger, ReadTrigger>,
    ReadOne<CSound, ReadSound>,
    ReadOne<CAction, ReadAction>,
    ReadOne<CEvent, ReadEvent>,
    ReadOne<CObject, ReadObject>,
    ReadRoomWithBackground,
    ReadOne<CExtensionPackage, ReadExtensionPackage>,
    ReadOne<CDataFile, ReadDataFile>,
    ReadOne<GameInfo, ReadGameInfo>,
};
inline constexpr size_t kRecordReaderCount = sizeof(kRecordReaders) / sizeof(kRecordReaders[0]);

// Indices of the kinds that have seeds.
enum RecordKind : uint8_t {
  kSpriteRecord = 3,
  kFontRecord = 7,
  kObjectRecord = 13,
  kRoomRecord = 14,
  kExtensionRecord = 15,
};

}  // namespace ludora::fuzz
