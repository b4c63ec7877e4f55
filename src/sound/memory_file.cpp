/*
 * Lets libsndfile decode a sound from bytes in memory. OpenMemoryFile passes the MemoryFile as the
 * user pointer of the callbacks, which share its position: a seek sets it, a read moves it on.
 */
#include "sound/memory_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace ludora {
namespace {

sf_count_t Length(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->data.size()); }

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(f->data.size());
  sf_count_t target = offset;
  if (whence == SEEK_CUR) target = f->position + offset;
  if (whence == SEEK_END) target = size + offset;
  // The end itself is a valid target; a refused seek leaves the position where it was.
  if (target < 0 || target > size) return -1;
  f->position = target;
  return target;
}

sf_count_t Read(void* out, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(f->data.size());
  // The smaller of what is left and what is asked: at position 8 of 10 bytes a count of 5 reads 2,
  // and at the end 0.
  const sf_count_t n = std::clamp<sf_count_t>(size - f->position, 0, std::max<sf_count_t>(count, 0));
  if (n > 0) std::memcpy(out, f->data.data() + f->position, static_cast<size_t>(n));
  f->position += n;
  return n;
}

sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
sf_count_t Tell(void* user) { return static_cast<MemoryFile*>(user)->position; }

}  // namespace

LUDORA_LIBRARY_ACCESSOR(SndfileLibrary, Sndfile, LUDORA_SNDFILE_FUNCTIONS, LUDORA_LIBRARY_LOAD, "libsndfile.so.1",
                        "libsndfile.so")

SNDFILE* OpenMemoryFile(MemoryFile& file, SF_INFO& info) {
  if (file.data.empty() || Sndfile() == nullptr) return nullptr;
  static SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
  // When reading, libsndfile needs a format of 0 to detect it.
  info = SF_INFO{};
  SNDFILE* sf = Sndfile()->sf_open_virtual(&io, SFM_READ, &info, &file);
  if (sf && (info.channels <= 0 || info.channels > kMaxSoundChannels || info.samplerate <= 0 ||
             info.samplerate > kMaxSoundRate)) {
    // The caller gets null and could not close the handle.
    Sndfile()->sf_close(sf);
    return nullptr;
  }
  return sf;
}

}  // namespace ludora
