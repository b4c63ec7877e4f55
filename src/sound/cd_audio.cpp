/*
 * Drives the CD by sending command strings and reading the replies as words or digits. The
 * device's time format is state shared by all these functions: each one that depends on it sets it
 * before use, and those that switch to milliseconds go back to tmsf afterwards. CdPresent opens
 * the device before asking, so functions that start with it need no open command of their own.
 */
#include "sound/cd_audio.h"

#include <algorithm>
#include <string>

namespace ludora {
namespace {

// Counts the terminating zero, so at most 19 characters of a reply are kept.
constexpr size_t kReplyBuffer = 20;
constexpr const char* kTrackFormat = "set cdaudio time format tmsf wait";
constexpr const char* kMillisecondFormat = "set cdaudio time format milliseconds wait";

std::string Send(MciInterpreter& mci, std::string_view command) { return SendMci(mci, command, kReplyBuffer); }

std::string Text(int64_t n) { return std::to_string(n); }

}  // namespace

std::unique_ptr<MciInterpreter> MakeNoMci() {
  class NoMci final : public MciInterpreter {
   public:
    // An empty reply never equals "true", so CdPresent is false and the queries answer 0 or false.
    std::string Send(std::string_view) override { return {}; }
  };
  return std::make_unique<NoMci>();
}

std::string SendMci(MciInterpreter& mci, std::string_view command, size_t buffer) {
  std::string reply = mci.Send(command);
  // A buffer of 0 means no limit; testing it first also keeps buffer - 1 from wrapping around.
  if (buffer > 0 && reply.size() > buffer - 1) reply.resize(buffer - 1);
  return reply;
}

// Separators are skipped and do not end the number: "03:01" gives 301. Callers therefore cut out a
// single field first.
double DigitsOf(std::string_view reply) {
  double n = 0;
  for (char c : reply)
    if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
  return n;
}

void CdInit(MciInterpreter& mci) {
  Send(mci, "close cdaudio");
  Send(mci, "open cdaudio");
}

bool CdPresent(MciInterpreter& mci) {
  Send(mci, "open cdaudio");
  return Send(mci, "status cdaudio media present") == "true";
}

double CdNumber(MciInterpreter& mci) {
  Send(mci, "open cdaudio");
  return CdPresent(mci) ? DigitsOf(Send(mci, "status cdaudio number of tracks")) : 0;
}

bool CdPlaying(MciInterpreter& mci) {
  Send(mci, "open cdaudio");
  return CdPresent(mci) && Send(mci, "status cdaudio mode") == "playing";
}

bool CdPaused(MciInterpreter& mci) {
  Send(mci, "open cdaudio");
  if (!CdPresent(mci)) return false;
  const std::string mode = Send(mci, "status cdaudio mode");
  return mode == "paused" || mode == "stopped";
}

double CdTrack(MciInterpreter& mci) {
  Send(mci, "open cdaudio");
  Send(mci, kTrackFormat);
  // In tmsf the position starts with the track, so "03:01:20:00" gives "03" and the result 3.
  return CdPresent(mci) ? DigitsOf(Send(mci, "status cdaudio position").substr(0, 2)) : 0;
}

double CdLength(MciInterpreter& mci) {
  Send(mci, "open cdaudio");
  Send(mci, "set cdaudio time format ms wait");
  const double length = CdPresent(mci) ? DigitsOf(Send(mci, "status cdaudio length wait")) : 0;
  Send(mci, kTrackFormat);
  return length;
}

double CdTrackLength(MciInterpreter& mci, int64_t track) {
  Send(mci, "open cdaudio");
  // Without a CD the track count is 0, so this test rejects every track number.
  if (track < 1 || static_cast<double>(track) > CdNumber(mci)) return 0;
  Send(mci, kMillisecondFormat);
  const double length = CdPresent(mci) ? DigitsOf(Send(mci, "status cdaudio length track " + Text(track))) : 0;
  Send(mci, kTrackFormat);
  return length;
}

double CdPosition(MciInterpreter& mci) {
  Send(mci, "open cdaudio");
  Send(mci, kMillisecondFormat);
  const double position = CdPresent(mci) ? DigitsOf(Send(mci, "status cdaudio position")) : 0;
  Send(mci, kTrackFormat);
  return position;
}

// The position reads "tt:mm:ss:ff".
double CdTrackPosition(MciInterpreter& mci) {
  Send(mci, "open cdaudio");
  Send(mci, kTrackFormat);
  if (!CdPresent(mci)) return 0;
  const std::string position = Send(mci, "status cdaudio position");
  // substr throws when it starts past the end, so a short reply yields an empty field, which
  // counts as 0.
  auto part = [&position](size_t from) { return from < position.size() ? position.substr(from, 2) : std::string(); };
  // "03:01:20:00" gives 1 * 60000 + 20 * 1000 = 80000; the frames are dropped.
  return DigitsOf(part(3)) * 60000 + DigitsOf(part(6)) * 1000;
}

void CdPlay(MciInterpreter& mci, int64_t first, int64_t last) {
  if (!CdPresent(mci)) return;
  Send(mci, kTrackFormat);
  first = std::max<int64_t>(first, 1);
  if (last < first) return;
  // Playback stops where the "to" track begins, hence last + 1: tracks 2 to 3 of 10 send "from 2
  // to 4". The final track has no successor, so "to" is left out and the CD plays to its end.
  if (static_cast<double>(last) < CdNumber(mci)) {
    Send(mci, "play cdaudio from " + Text(first) + " to " + Text(last + 1));
  } else {
    Send(mci, "play cdaudio from " + Text(first));
  }
}

void CdStop(MciInterpreter& mci) {
  if (CdPresent(mci)) Send(mci, "stop cdaudio");
}
void CdPause(MciInterpreter& mci) {
  if (CdPresent(mci)) Send(mci, "pause cdaudio");
}
void CdResume(MciInterpreter& mci) {
  if (CdPresent(mci)) Send(mci, "play cdaudio");
}

void CdSetPosition(MciInterpreter& mci, int64_t ms) {
  if (!CdPresent(mci)) return;
  Send(mci, kMillisecondFormat);
  // A playing CD goes on from the new place, while any other is only moved there.
  Send(mci, (CdPlaying(mci) ? "play cdaudio from " : "seek cdaudio to ") + Text(ms));
  Send(mci, "set cdaudio time format tmsf");
}

void CdSetTrackPosition(MciInterpreter& mci, int64_t ms) {
  if (!CdPresent(mci)) return;
  const double track = CdTrack(mci);
  if (track < 1) return;
  // With track 3 and ms 80500 this gives "3:1:20"; the part below a second is lost.
  const std::string at = Text(static_cast<int64_t>(track)) + ":" + Text(ms / 60000) + ":" + Text(ms % 60000 / 1000);
  Send(mci, kTrackFormat);
  Send(mci, (CdPlaying(mci) ? "play cdaudio from " : "seek cdaudio to ") + at);
  Send(mci, "set cdaudio time format tmsf");
}

void CdOpenDoor(MciInterpreter& mci) {
  Send(mci, "open cdaudio");
  Send(mci, "set cdaudio door open");
}

void CdCloseDoor(MciInterpreter& mci) { Send(mci, "set cdaudio door closed"); }

}  // namespace ludora
