// libsndfile reading from a file held in memory.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <span>

namespace ludora {

struct MemoryFile {
  std::span<const uint8_t> data;
  sf_count_t position = 0;
};

// Opens `file` for reading (it must outlive the handle); null when libsndfile
// does not recognise it.
SNDFILE* OpenMemoryFile(MemoryFile& file, SF_INFO& info);

}  // namespace ludora
