// ENet through dlopen: opened by the first multiplayer connection, so games
// that never play together do not load it.
#pragma once

#include <enet/enet.h>

#include "platform/shared_library.h"

namespace ludora {

#define LUDORA_ENET_FUNCTIONS(X)                                                                          \
  X(enet_initialize) X(enet_host_create) X(enet_host_destroy) X(enet_host_connect) X(enet_host_service)   \
  X(enet_host_flush) X(enet_peer_send) X(enet_peer_disconnect) X(enet_peer_disconnect_now)               \
  X(enet_peer_disconnect_later) X(enet_peer_reset) X(enet_peer_timeout) X(enet_peer_throttle_configure) X(enet_packet_create) X(enet_packet_destroy)                   \
  X(enet_socket_get_address)

struct EnetLibrary {
  LUDORA_ENET_FUNCTIONS(LUDORA_LIBRARY_POINTER)
};

// The functions, loaded and initialised on first use; null when the library
// cannot be loaded or does not start.
const EnetLibrary* Enet();

}  // namespace ludora
