// Playing sounds and the levels of the whole performance.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "script/number.h"
#include "shell/context.h"
#include "sound/families.h"
#include "sound/sound_arguments.h"

namespace ludora {

// A NaN argument fails v == v and is reported as missing, whatever integer ArgInt makes of it.
bool SoundExists(BuiltinCall& c) {
  const double v = ArgReal(c, 0);
  const int index = ArgInt(c, 0);
  if (v == v && c.game.res.sounds.Exists(index)) return true;
  ReportRunError(c, msg::kSoundMissing);
  return false;
}

// The existence check comes first, so GetSample is not asked for an index without a sound.
int SampleArg(BuiltinCall& c) {
  if (!SoundExists(c)) return -1;
  return SoundOf(c.game).GetSample(c.game, ArgInt(c, 0));
}

namespace {

SoundLayer& Layer(BuiltinCall& c) { return SoundOf(c.game).layer(); }

// A missing sound reaches the layer as -1, which is no live sample, so after the report nothing
// more happens.
void Play(BuiltinCall& c, RValue&) { Layer(c).Play(SampleArg(c), false); }
void Loop(BuiltinCall& c, RValue&) { Layer(c).Play(SampleArg(c), true); }
void Stop(BuiltinCall& c, RValue&) { Layer(c).Stop(SampleArg(c)); }
void StopAll(BuiltinCall& c, RValue&) { Layer(c).StopAll(); }

// The one function that answers quietly for a sound that does not exist.
void IsPlaying(BuiltinCall& c, RValue& r) {
  const int index = ArgInt(c, 0);
  // Leaves r untouched, so the answer is whatever the caller put there beforehand.
  if (!c.game.res.sounds.Exists(index)) return;
  SoundSystem& sound = SoundOf(c.game);
  r = sound.layer().IsPlaying(sound.GetSample(c.game, index)) ? 1.0 : 0.0;
}

void Volume(BuiltinCall& c, RValue&) { Layer(c).SetVolume(SampleArg(c), 0, ArgReal(c, 1)); }
// The script gives volume before time, the layer takes time first: sound_fade(s, 0.5, 2000)
// becomes SetVolume(sample, 2000, 0.5).
void Fade(BuiltinCall& c, RValue&) { Layer(c).SetVolume(SampleArg(c), ArgInt(c, 2), ArgReal(c, 1)); }
void Pan(BuiltinCall& c, RValue&) { Layer(c).SetPan(SampleArg(c), ArgReal(c, 1)); }
void Tempo(BuiltinCall& c, RValue&) { Layer(c).SetMusicTempo(ArgReal(c, 0)); }
void GlobalVolume(BuiltinCall& c, RValue&) { Layer(c).SetGlobalVolume(ArgReal(c, 0)); }
void SearchDirectory(BuiltinCall& c, RValue&) { Layer(c).SetSearchDirectory(std::string(ArgText(c, 0))); }

// Each row holds the script name, the argument count and the handler; the count must cover the
// highest argument the handler reads, as 3 does for Fade's arguments 0 to 2.
constexpr BuiltinFunction kFunctions[] = {
    {"sound_play", 1, Play},
    {"sound_loop", 1, Loop},
    {"sound_stop", 1, Stop},
    {"sound_stop_all", 0, StopAll},
    {"sound_isplaying", 1, IsPlaying},
    {"sound_volume", 2, Volume},
    {"sound_fade", 3, Fade},
    {"sound_pan", 2, Pan},
    {"sound_background_tempo", 1, Tempo},
    {"sound_global_volume", 1, GlobalVolume},
    {"sound_set_search_directory", 1, SearchDirectory},
};

}  // namespace

BuiltinFamily SoundFunctions() { return kFunctions; }

}  // namespace ludora
