/*
 * Ties the sound system to the game's life: opens it on an SDL device while the game loads, closes
 * it at the end, and plays a video's sound track on request. The track is held as a sample number
 * in the sound system, where a negative number means none.
 */
#include "sound/sound_hooks.h"

#include <exception>

#include "platform/sdl_audio.h"
#include "platform/video_sound.h"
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

void PlayVideoSound(GameContext& game, const std::string& file) {
  StopVideoSound(game);
  SoundLayer& layer = SoundOf(game).layer();
  if (!layer.IsOpen()) return;
  std::unique_ptr<VoiceSource> source = MakeVideoSoundSource(VideoSound::Open(file));
  if (source) SoundOf(game).video_sound = layer.PlayOwnVoice(std::move(source));
}

void StopVideoSound(GameContext& game) {
  if (!game.sound.Exists()) return;
  SoundSystem& sound = SoundOf(game);
  if (sound.video_sound < 0) return;
  sound.layer().FreeSample(sound.video_sound);
  // Forgetting the number keeps a second stop from freeing a slot that another sound may have
  // taken since.
  sound.video_sound = -1;
}

void WireSound(GameContext& game) {
  game.runtime.hooks.prepare_sounds = PrepareSounds;
  game.runtime.hooks.close_sound = CloseSounds;
}

}  // namespace ludora
