// libFuzzer target: the rich-text reader over any bytes. It must never
// crash, never keep more text than its cap, and give the same result when
// the same bytes are read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "dialogs/rich_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ludora;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const RichText first = ReadRichText(bytes);
  const std::string plain = first.Plain();
  if (plain.size() > kRichTextLimit + first.paragraphs.size()) std::abort();
  if (ReadRichText(bytes).paragraphs != first.paragraphs) std::abort();
  return 0;
}
