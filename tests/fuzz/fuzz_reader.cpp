// Feeds arbitrary bytes to the game data readers: once as a descrambled body
// through the prologue and every section in stored order, once as the
// settings and once as a single record (see record_kinds.h). Corrupt data
// may end in StreamError or a false return; anything else (a crash, a
// sanitizer report, a huge allocation) is a fault.
#include <cstddef>
#include <cstdint>

#include "fuzz/record_kinds.h"
#include "gamefile/game_file.h"
#include "gamefile/settings.h"
#include "base/stream.h"

namespace {

void ReadAsBody(const uint8_t* data, size_t size) {
  using namespace ludora;
  try {
    CStream body(data, size);
    GameHeader shell;
    ReadBodyPrologue(body, shell);
    GameResources res;
    size_t count = 0;
    const BodySection* sections = BodySections(&count);
    for (size_t i = 0; i < count; ++i)
      if (!sections[i].read(body, res)) return;
  } catch (const StreamError&) {
  }
}

void ReadAsSettings(const uint8_t* data, size_t size) {
  using namespace ludora;
  try {
    CStream stream(data, size);
    Settings settings;
    ReadSettings(stream, settings);
  } catch (const StreamError&) {
  }
}

void ReadAsRecord(const uint8_t* data, size_t size) {
  using namespace ludora;
  if (size == 0) return;
  try {
    CStream record(data + 1, size - 1);
    fuzz::kRecordReaders[data[0] % fuzz::kRecordReaderCount](record);
  } catch (const StreamError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadAsBody(data, size);
  ReadAsSettings(data, size);
  ReadAsRecord(data, size);
  return 0;
}
