#include "sound/sound_hooks.h"

#include <exception>

#include "platform/sdl_audio.h"
#include "shell/context.h"
#include "sound/sound_system.h"
#include "sound/wiring.h"

namespace ludora {

bool PrepareSounds(GameContext& game) {
  try {
    SoundSystem& sound = SoundOf(game);
    sound.Open(MakeSdlAudioDevice(), game.runtime.launch.quiet);
    sound.layer().SetGlobalVolume(1.0);
    for (int i = 0; i < game.res.sounds.Count(); ++i) sound.PrepareIfPreloaded(game, i);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void CloseSounds(GameContext& game) {
  if (game.sound.Exists()) game.sound->Close();
}

void WireSound(GameContext& game) {
  game.runtime.hooks.prepare_sounds = PrepareSounds;
  game.runtime.hooks.close_sound = CloseSounds;
}

}  // namespace ludora
