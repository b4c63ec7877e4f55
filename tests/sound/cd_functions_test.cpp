/*
 * Calls the CD functions by name through the sound harness, with a scripted command interpreter
 * standing in for the drive. A test fills a table of replies, makes a call, and then checks the
 * number returned or the commands that were sent. The state of the disc exists only in that table,
 * so changing the mode reply in the middle of a test is what starts or pauses the CD. Commands
 * without an entry get an empty reply.
 */
#include <map>

#include "sound/cd_audio.h"
#include "sound/sound_harness.h"

namespace ludora::test {
namespace {

// Answers from a table and records every command.
class ScriptedMci final : public MciInterpreter {
 public:
  std::string Send(std::string_view command) override {
    sent.emplace_back(command);
    // Looks up the stored copy because a map with the default comparison cannot be searched by
    // string_view.
    auto it = replies.find(sent.back());
    return it == replies.end() ? "" : it->second;
  }
  bool Sent(const std::string& command) const {
    return std::find(sent.begin(), sent.end(), command) != sent.end();
  }
  std::map<std::string, std::string> replies;
  std::vector<std::string> sent;
};

class CdAudio : public ::testing::Test {
 protected:
  ScriptedMci& Cd(std::map<std::string, std::string> replies) {
    auto mci = std::make_unique<ScriptedMci>();
    mci->replies = std::move(replies);
    // Taken before ownership moves to the sound, so the test can still change replies and read
    // commands. It is good only as long as the sound keeps this interpreter.
    ScriptedMci& ref = *mci;
    h.sound().SetMci(std::move(mci));
    return ref;
  }
  static std::map<std::string, std::string> Disc(const std::string& tracks, const std::string& mode) {
    return {{"status cdaudio media present", "true"},
            {"status cdaudio number of tracks", tracks},
            {"status cdaudio mode", mode}};
  }
  double Call(const char* name, std::initializer_list<RValue> args = {}) { return h.Call(name, args).Real(); }
  SoundHarness h;
};

TEST_F(CdAudio, WithoutACdEverythingAnswersZeroAndPlaysNothing) {
  // No interpreter has been installed in this test. The functions must answer 0 without raising a
  // script error, so a game runs on where there is no CD.
  for (const char* f : {"cd_init", "cd_present", "cd_number", "cd_playing", "cd_paused", "cd_track", "cd_length",
                        "cd_position", "cd_track_position", "cd_stop", "cd_pause", "cd_resume", "cd_open_door",
                        "cd_close_door"}) {
    EXPECT_EQ(Call(f), 0) << f;
    EXPECT_EQ(h.LastError(), "") << f;
  }
  EXPECT_EQ(Call("cd_track_length", {1}), 0);
  EXPECT_EQ(Call("cd_play", {1, 5}), 0);
  EXPECT_EQ(Call("cd_set_position", {1000}), 0);
  EXPECT_EQ(h.Call("MCI_command", {S("status cdaudio mode")}).Text(), "");
}

TEST_F(CdAudio, QueriesParseTheirReplies) {
  // Only the digits of a reply count, so "1a2" means 12 tracks.
  ScriptedMci& mci = Cd(Disc("1a2", "stopped"));
  // Track, minutes, seconds and frames: track 1 at 2:03, which gives (2 * 60 + 3) * 1000 = 123000
  // milliseconds.
  mci.replies["status cdaudio position"] = "01:02:03:00";
  mci.replies["status cdaudio length wait"] = "3600000";
  mci.replies["status cdaudio length track 3"] = "180000";
  EXPECT_EQ(Call("cd_present"), 1);
  // The device is opened by the first query, before the question itself is sent.
  EXPECT_EQ(mci.sent, (std::vector<std::string>{"open cdaudio", "status cdaudio media present"}));
  EXPECT_EQ(Call("cd_number"), 12);
  EXPECT_EQ(Call("cd_paused"), 1);  // a stopped CD counts as paused
  EXPECT_EQ(Call("cd_playing"), 0);
  EXPECT_EQ(Call("cd_track"), 1);
  EXPECT_EQ(Call("cd_track_position"), 123000);
  mci.sent.clear();
  EXPECT_EQ(Call("cd_length"), 3600000);
  // Lengths are in milliseconds, but positions are parsed as track and time, so the format must be
  // back at tmsf after the query.
  EXPECT_EQ(mci.sent.back(), "set cdaudio time format tmsf wait");
  EXPECT_EQ(Call("cd_track_length", {3}), 180000);
  mci.sent.clear();
  // Track 13 of 12 is refused before anything is sent.
  EXPECT_EQ(Call("cd_track_length", {13}), 0);
  EXPECT_FALSE(mci.Sent("status cdaudio length track 13"));
  mci.replies["status cdaudio mode"] = "paused";
  EXPECT_EQ(Call("cd_paused"), 1);
  mci.replies["status cdaudio mode"] = "playing";
  EXPECT_EQ(Call("cd_paused"), 0);
  EXPECT_EQ(Call("cd_playing"), 1);
}

TEST_F(CdAudio, PlayChoosesItsRange) {
  struct Case {
    const char* tracks;
    int first, last;
    const char* expected;  // "" for no play command
  };
  // Playing stops at the start of the "to" track, so tracks 2 to 5 need "to 6". On a disc of 5
  // tracks there is no track 6 and the end is left out. A first track below 1 is raised to 1, so
  // -4 to 2 plays from 1 to 3, while 0 to 0 becomes an empty range and sends nothing.
  const Case cases[] = {
      {"10", 2, 5, "play cdaudio from 2 to 6"},
      {"5", 2, 5, "play cdaudio from 2"},
      {"10", 3, 1, ""},
      {"10", 0, 0, ""},
      {"10", -4, 2, "play cdaudio from 1 to 3"},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh interpreter, so a play command from an earlier one cannot be found
    // here.
    ScriptedMci& mci = Cd(Disc(c.tracks, "stopped"));
    Call("cd_play", {c.first, c.last});
    std::string play;
    for (const std::string& s : mci.sent)
      if (s.starts_with("play")) play = s;
    EXPECT_EQ(play, c.expected) << c.first << ".." << c.last;
  }
}

TEST_F(CdAudio, PositionsAreSoughtOrPlayedFrom) {
  ScriptedMci& mci = Cd(Disc("10", "stopped"));
  mci.replies["status cdaudio position"] = "01:00:00:00";
  // 125000 milliseconds are 2 minutes and 5 seconds, and the current track is 1, hence 1:2:5.
  Call("cd_set_track_position", {125000});
  EXPECT_TRUE(mci.Sent("seek cdaudio to 1:2:5"));
  EXPECT_EQ(mci.sent.back(), "set cdaudio time format tmsf");
  Call("cd_set_position", {5000});
  EXPECT_TRUE(mci.Sent("seek cdaudio to 5000"));
  // While the CD is playing, a new position is sent as a play command instead of a seek, so the
  // music goes on from there.
  mci.replies["status cdaudio mode"] = "playing";
  Call("cd_set_position", {7000});
  EXPECT_TRUE(mci.Sent("play cdaudio from 7000"));
  Call("cd_set_track_position", {61000});
  EXPECT_TRUE(mci.Sent("play cdaudio from 1:1:1"));
  for (auto [f, command] : {std::pair{"cd_stop", "stop cdaudio"}, {"cd_pause", "pause cdaudio"},
                            {"cd_resume", "play cdaudio"}, {"cd_open_door", "set cdaudio door open"},
                            {"cd_close_door", "set cdaudio door closed"}}) {
    mci.sent.clear();
    Call(f);
    EXPECT_EQ(mci.sent.back(), command) << f;
  }
}

TEST_F(CdAudio, RepliesAreCutToTheirBuffers) {
  // Thirty digits come back, but only the first 19 are used, and that number still fits in 64
  // bits.
  ScriptedMci& mci = Cd({{"status cdaudio media present", "true"}, {"status cdaudio number of tracks", std::string(30, '1')}});
  EXPECT_EQ(Call("cd_number"), 1111111111111111111.0);  // 19 characters
  mci.replies["info"] = std::string(300, 'x');
  EXPECT_EQ(h.Call("MCI_command", {S("info")}).Text(), std::string(255, 'x'));
  EXPECT_EQ(DigitsOf("no digits"), 0);
}

}  // namespace
}  // namespace ludora::test
