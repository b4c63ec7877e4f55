// The multimedia command interpreter and audio CD control. These never raise
// errors: without a CD they answer 0 and do nothing.
#include "sound/cd_audio.h"
#include "sound/families.h"
#include "sound/sound_arguments.h"

namespace ludora {
namespace {

// Leaves 255 characters for a script's own command, far more than the CD functions keep of their
// replies.
constexpr size_t kCommandReply = 256;

MciInterpreter& Mci(BuiltinCall& c) { return SoundOf(c.game).mci(); }
// Scripts receive yes and no as the numbers 1 and 0.
double Truth(bool b) { return b ? 1.0 : 0.0; }

// The script's text goes out unchanged and may switch the time format; the CD functions that
// depend on the format set it again themselves.
void Command(BuiltinCall& c, RValue& r) { r = RValue(SendMci(Mci(c), ArgText(c, 0), kCommandReply)); }
// Handlers with an unnamed result parameter leave the result as the caller prepared it.
void Init(BuiltinCall& c, RValue&) { CdInit(Mci(c)); }
void Present(BuiltinCall& c, RValue& r) { r = Truth(CdPresent(Mci(c))); }
void Number(BuiltinCall& c, RValue& r) { r = CdNumber(Mci(c)); }
void Playing(BuiltinCall& c, RValue& r) { r = Truth(CdPlaying(Mci(c))); }
void Paused(BuiltinCall& c, RValue& r) { r = Truth(CdPaused(Mci(c))); }
void Track(BuiltinCall& c, RValue& r) { r = CdTrack(Mci(c)); }
void Length(BuiltinCall& c, RValue& r) { r = CdLength(Mci(c)); }
// The track number is passed on unchecked, because CdTrackLength answers 0 for one outside the CD.
void TrackLength(BuiltinCall& c, RValue& r) { r = CdTrackLength(Mci(c), ArgInt(c, 0)); }
void Position(BuiltinCall& c, RValue& r) { r = CdPosition(Mci(c)); }
void TrackPosition(BuiltinCall& c, RValue& r) { r = CdTrackPosition(Mci(c)); }
void Play(BuiltinCall& c, RValue&) { CdPlay(Mci(c), ArgInt(c, 0), ArgInt(c, 1)); }
void Stop(BuiltinCall& c, RValue&) { CdStop(Mci(c)); }
void Pause(BuiltinCall& c, RValue&) { CdPause(Mci(c)); }
void Resume(BuiltinCall& c, RValue&) { CdResume(Mci(c)); }
void SetPosition(BuiltinCall& c, RValue&) { CdSetPosition(Mci(c), ArgInt(c, 0)); }
void SetTrackPosition(BuiltinCall& c, RValue&) { CdSetTrackPosition(Mci(c), ArgInt(c, 0)); }
void OpenDoor(BuiltinCall& c, RValue&) { CdOpenDoor(Mci(c)); }
void CloseDoor(BuiltinCall& c, RValue&) { CdCloseDoor(Mci(c)); }

// Each row holds the script name, the argument count and the handler. The count has to cover the
// highest argument index the handler reads: Play reads 0 and 1, so its row says 2.
constexpr BuiltinFunction kFunctions[] = {
    {"MCI_command", 1, Command},
    {"cd_init", 0, Init},
    {"cd_present", 0, Present},
    {"cd_number", 0, Number},
    {"cd_playing", 0, Playing},
    {"cd_paused", 0, Paused},
    {"cd_track", 0, Track},
    {"cd_length", 0, Length},
    {"cd_track_length", 1, TrackLength},
    {"cd_position", 0, Position},
    {"cd_track_position", 0, TrackPosition},
    {"cd_play", 2, Play},
    {"cd_stop", 0, Stop},
    {"cd_pause", 0, Pause},
    {"cd_resume", 0, Resume},
    {"cd_set_position", 1, SetPosition},
    {"cd_set_track_position", 1, SetTrackPosition},
    {"cd_open_door", 0, OpenDoor},
    {"cd_close_door", 0, CloseDoor},
};

}  // namespace

// The table has static storage, so it stays valid for as long as the program runs.
BuiltinFamily CdFunctions() { return kFunctions; }

}  // namespace ludora
