// Feeds arbitrary bytes to the readers of the files a game loads at run
// time: the sprite file, the background file and the picture loader (PNG,
// BMP, JPEG, ICO, GIF with all frames). The first byte picks the reader.
// A refusal is the only allowed outcome for bad data; a crash, a sanitizer
// report or an allocation beyond the image limit is a fault.
#include <cstddef>
#include <cstdint>

#include "resources/background.h"
#include "resources/image_loader.h"
#include "resources/resource_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ludora;
  if (size < 1) return 0;
  const uint8_t* bytes = data + 1;
  const size_t n = size - 1;
  switch (data[0] % 3) {
    case 0: {
      CSprite sprite;
      DecodeSpriteFile(bytes, n, sprite);
      break;
    }
    case 1: {
      CBackground background;
      DecodeBackgroundFile(bytes, n, background);
      break;
    }
    default:
      DecodePicture(bytes, n, kMaxImagePixels);
      break;
  }
  return 0;
}
