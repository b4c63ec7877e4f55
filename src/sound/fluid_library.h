// FluidSynth through dlopen: loaded by the first MIDI music played, so runs
// without any do not load it and the many libraries it pulls in.
#pragma once

#include <fluidsynth.h>

#include "platform/shared_library.h"

namespace ludora {

#define LUDORA_FLUID_FUNCTIONS(X)                                                                             \
  X(new_fluid_settings) X(delete_fluid_settings) X(fluid_settings_setint) X(fluid_settings_setnum)            \
  X(fluid_settings_setstr) X(new_fluid_synth) X(delete_fluid_synth) X(fluid_synth_sfload)                     \
  X(fluid_synth_system_reset) X(fluid_synth_write_float) X(fluid_synth_get_active_voice_count)                \
  X(fluid_set_log_function) X(new_fluid_player) X(delete_fluid_player) X(fluid_player_add_mem)                \
  X(fluid_player_play) X(fluid_player_stop) X(fluid_player_set_loop) X(fluid_player_set_tempo)                \
  X(fluid_player_get_status) X(fluid_player_get_total_ticks) X(fluid_player_get_current_tick)

struct FluidLibrary {
  LUDORA_FLUID_FUNCTIONS(LUDORA_LIBRARY_POINTER)
};

// The functions, loaded on first use; null when the library cannot be loaded.
const FluidLibrary* Fluid();

}  // namespace ludora
