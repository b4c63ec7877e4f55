// libsndfile reading from a file held in memory. The library is opened by
// the first sound decoded (dlopen): a handle from OpenMemoryFile means it is
// loaded.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <span>

#include "platform/shared_library.h"

namespace ludora {

#define LUDORA_SNDFILE_FUNCTIONS(X) X(sf_open_virtual) X(sf_close) X(sf_readf_float) X(sf_seek)

struct SndfileLibrary {
  LUDORA_SNDFILE_FUNCTIONS(LUDORA_LIBRARY_POINTER)
};

// The functions, loaded on first use; null when the library cannot be loaded.
const SndfileLibrary* Sndfile();

struct MemoryFile {
  std::span<const uint8_t> data;
  sf_count_t position = 0;
};

// Beyond these a file is taken as corrupt: a stream reads rate / 44100
// frames of every channel for each frame it plays, so a header claiming
// millions of frames a second would keep the mixing thread busy for ever.
inline constexpr int kMaxSoundChannels = 64;
inline constexpr int kMaxSoundRate = 768000;

// Opens `file` for reading (it must outlive the handle); null when libsndfile
// does not recognise it or its channels or rate are out of range.
SNDFILE* OpenMemoryFile(MemoryFile& file, SF_INFO& info);

}  // namespace ludora
