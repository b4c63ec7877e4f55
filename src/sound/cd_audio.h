// Audio CD control, all through command strings to the multimedia command
// interpreter. "Present" is asked anew for each check. Without a CD every
// function answers 0 or false and does nothing.
#pragma once

#include <cstdint>
#include <string_view>

#include "sound/mci.h"

namespace ludora {

// The number formed by the decimal digits of `reply`, 0 when it has none
// ("1a2" is 12).
double DigitsOf(std::string_view reply);

void CdInit(MciInterpreter& mci);
bool CdPresent(MciInterpreter& mci);
double CdNumber(MciInterpreter& mci);
bool CdPlaying(MciInterpreter& mci);
// A stopped CD counts as paused.
bool CdPaused(MciInterpreter& mci);
double CdTrack(MciInterpreter& mci);
double CdLength(MciInterpreter& mci);  // ms
double CdTrackLength(MciInterpreter& mci, int64_t track);
double CdPosition(MciInterpreter& mci);  // ms
double CdTrackPosition(MciInterpreter& mci);  // ms into the current track
// Plays tracks first..last (first raised to at least 1); nothing when last < first.
void CdPlay(MciInterpreter& mci, int64_t first, int64_t last);
void CdStop(MciInterpreter& mci);
void CdPause(MciInterpreter& mci);
void CdResume(MciInterpreter& mci);
void CdSetPosition(MciInterpreter& mci, int64_t ms);
void CdSetTrackPosition(MciInterpreter& mci, int64_t ms);
void CdOpenDoor(MciInterpreter& mci);
void CdCloseDoor(MciInterpreter& mci);

}  // namespace ludora
