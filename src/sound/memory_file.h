// libsndfile reading from a file held in memory. The library is opened by
// the first sound decoded (dlopen): a handle from OpenMemoryFile means it is
// loaded.
#pragma once

#include <sndfile.h>

#include <algorithm>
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
// Float files may hold NaN, infinities or huge values, which would spread
// through the effects and the limiter into the whole mix: such a sample is
// silence, and others are kept within a generous headroom.
namespace sound_detail {
inline float PlayableSample(float x) { return x == x ? std::clamp(x, -16.0f, 16.0f) : 0.0f; }
}  // namespace sound_detail
inline constexpr int kMaxSoundRate = 768000;

// Opens `file` for reading (it must outlive the handle); null when libsndfile
// does not recognise it or its channels or rate are out of range.
SNDFILE* OpenMemoryFile(MemoryFile& file, SF_INFO& info);

}  // namespace ludora
