// The sound and CD actions: playing (once or looping) and stopping a sound,
// asking whether it plays, and the CD's tracks.
#include "shell/context.h"
#include "sound/cd_audio.h"
#include "sound/families.h"
#include "sound/sound_arguments.h"

namespace ludora {
namespace {

double Truth(bool b) { return b ? 1.0 : 0.0; }
SoundLayer& Layer(BuiltinCall& c) { return SoundOf(c.game).layer(); }
MciInterpreter& Mci(BuiltinCall& c) { return SoundOf(c.game).mci(); }

void Sound(BuiltinCall& c, RValue&) { Layer(c).Play(SampleArg(c), ArgBool(c, 1)); }
void EndSound(BuiltinCall& c, RValue&) { Layer(c).Stop(SampleArg(c)); }

// A sound that does not exist is not playing, quietly.
void IfSound(BuiltinCall& c, RValue& r) {
  const int index = ArgInt(c, 0);
  if (!c.game.res.sounds.Exists(index)) return;
  SoundSystem& sound = SoundOf(c.game);
  r = Truth(sound.layer().IsPlaying(sound.GetSample(c.game, index)));
}

void CdPlayAction(BuiltinCall& c, RValue&) { CdPlay(Mci(c), ArgInteger(c, 0), ArgInteger(c, 1)); }
void CdStopAction(BuiltinCall& c, RValue&) { CdStop(Mci(c)); }
void CdPauseAction(BuiltinCall& c, RValue&) { CdPause(Mci(c)); }
void CdResumeAction(BuiltinCall& c, RValue&) { CdResume(Mci(c)); }
void CdPresentAction(BuiltinCall& c, RValue& r) { r = Truth(CdPresent(Mci(c))); }
void CdPlayingAction(BuiltinCall& c, RValue& r) { r = Truth(CdPlaying(Mci(c))); }

constexpr BuiltinFunction kFunctions[] = {
    {"action_sound", 2, Sound},
    {"action_end_sound", 2, EndSound},
    {"action_if_sound", 1, IfSound},
    {"action_cd_play", 2, CdPlayAction},
    {"action_cd_stop", 0, CdStopAction},
    {"action_cd_pause", 0, CdPauseAction},
    {"action_cd_resume", 0, CdResumeAction},
    {"action_cd_present", 0, CdPresentAction},
    {"action_cd_playing", 0, CdPlayingAction},
};

}  // namespace

BuiltinFamily ActionSoundFunctions() { return kFunctions; }

}  // namespace ludora
