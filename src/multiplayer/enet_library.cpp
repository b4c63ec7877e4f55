#include "multiplayer/enet_library.h"

namespace ludora {
namespace {

LUDORA_LIBRARY_ACCESSOR(EnetLibrary, LoadEnet, LUDORA_ENET_FUNCTIONS, LUDORA_LIBRARY_LOAD, "libenet.so.7", "libenet.so")

}  // namespace

// The static is initialised once, so a failure is kept as well: after a null result, later calls
// return null without trying again.
const EnetLibrary* Enet() {
  static const EnetLibrary* const library = [] {
    const EnetLibrary* loaded = LoadEnet();
    return loaded != nullptr && loaded->enet_initialize() == 0 ? loaded : nullptr;
  }();
  return library;
}

}  // namespace ludora
