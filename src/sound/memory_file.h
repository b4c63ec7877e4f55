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

// Opens `file` for reading (it must outlive the handle); null when libsndfile
// does not recognise it.
SNDFILE* OpenMemoryFile(MemoryFile& file, SF_INFO& info);

}  // namespace ludora
