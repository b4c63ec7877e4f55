// A splash video's sound: the track decoded to stereo at the mixing rate,
// and played through the game's mixer on a path of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/bitmap32.h"
#include "platform/video_file.h"
#include "platform/video_sound.h"
#include "sound/sound_harness.h"
#include "sound/sound_hooks.h"
#include "support/test_support.h"

namespace ludora::test {
namespace {

// Little-endian writing of the RIFF chunks of an AVI file.
class Riff {
 public:
  void Tag(const char* four) { bytes.append(four, 4); }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
  }
  void U16(uint16_t v) {
    bytes += static_cast<char>(v & 0xFF);
    bytes += static_cast<char>(v >> 8);
  }
  // Opens a chunk (or a LIST with its type) whose size is filled in by End.
  size_t Begin(const char* four, const char* list_type = nullptr) {
    Tag(four);
    const size_t at = bytes.size();
    U32(0);
    if (list_type != nullptr) Tag(list_type);
    return at;
  }
  void End(size_t at) {
    if (bytes.size() % 2 != 0) bytes += '\0';
    const auto size = static_cast<uint32_t>(bytes.size() - at - 4);
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
  }
  std::string bytes;
};

struct TestVideo {
  int frames = 10;      // 8 x 8 grey pictures at 10 a second
  int rate = 22050;     // mono 16-bit sound
  double frequency = 660;
  double amplitude = 0.5;
};

// An uncompressed AVI: grey pictures and a sine tone lasting as long as them,
// interleaved a picture and its tenth of a second of sound at a time.
std::string AviBytes(const TestVideo& v) {
  constexpr int kSide = 8;
  const int per_frame = v.rate / 10;
  Riff r;
  const size_t riff = r.Begin("RIFF", "AVI ");
  const size_t hdrl = r.Begin("LIST", "hdrl");
  const size_t avih = r.Begin("avih");
  for (uint32_t x : {100000u, 0u, 0u, 0u, static_cast<uint32_t>(v.frames), 0u, 2u, 0u, uint32_t{kSide},
                     uint32_t{kSide}, 0u, 0u, 0u, 0u})
    r.U32(x);
  r.End(avih);
  // The picture stream.
  size_t strl = r.Begin("LIST", "strl");
  size_t strh = r.Begin("strh");
  r.Tag("vids");
  r.Tag("DIB ");
  for (uint32_t x : {0u, 0u, 0u, 1u, 10u, 0u, static_cast<uint32_t>(v.frames), 0u, 0xFFFFFFFFu, 0u}) r.U32(x);
  for (int i = 0; i < 4; ++i) r.U16(i < 2 ? 0 : kSide);
  r.End(strh);
  size_t strf = r.Begin("strf");
  for (uint32_t x : {40u, uint32_t{kSide}, uint32_t{kSide}}) r.U32(x);
  r.U16(1);
  r.U16(24);
  for (uint32_t x : {0u, static_cast<uint32_t>(kSide * kSide * 3), 0u, 0u, 0u, 0u}) r.U32(x);
  r.End(strf);
  r.End(strl);
  // The sound stream.
  strl = r.Begin("LIST", "strl");
  strh = r.Begin("strh");
  r.Tag("auds");
  r.U32(0);
  for (uint32_t x : {0u, 0u, 0u, 2u, static_cast<uint32_t>(v.rate * 2), 0u,
                     static_cast<uint32_t>(v.frames * per_frame), 0u, 0xFFFFFFFFu, 2u})
    r.U32(x);
  for (int i = 0; i < 4; ++i) r.U16(0);
  r.End(strh);
  strf = r.Begin("strf");
  r.U16(1);  // PCM
  r.U16(1);
  r.U32(static_cast<uint32_t>(v.rate));
  r.U32(static_cast<uint32_t>(v.rate * 2));
  r.U16(2);
  r.U16(16);
  r.U16(0);
  r.End(strf);
  r.End(strl);
  r.End(hdrl);
  const size_t movi = r.Begin("LIST", "movi");
  for (int f = 0; f < v.frames; ++f) {
    const size_t picture = r.Begin("00db");
    r.bytes.append(kSide * kSide * 3, '\x80');
    r.End(picture);
    const size_t sound = r.Begin("01wb");
    for (int i = 0; i < per_frame; ++i) {
      const double t = static_cast<double>(f * per_frame + i) / v.rate;
      const double wave = v.amplitude * std::sin(2 * M_PI * v.frequency * t);
      r.U16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(32767 * wave))));
    }
    r.End(sound);
  }
  r.End(movi);
  r.End(riff);
  return r.bytes;
}

std::vector<float> ReadAll(VideoSound& sound) {
  std::vector<float> out;
  std::vector<float> chunk(2 * 1000);
  for (;;) {
    const int got = sound.Read(chunk.data(), 1000);
    out.insert(out.end(), chunk.begin(), chunk.begin() + 2 * got);
    if (got < 1000) return out;
  }
}

class VideoSoundTest : public ::testing::Test {
 protected:
  VideoSoundTest() { WriteFileText(dir / "tone.avi", AviBytes({})); }
  std::string File() const { return (dir / "tone.avi").string(); }
  ScratchDir dir{"video_sound"};
  SoundHarness h;
};

// The track comes out as the tone it holds, on both sides, for as long as it
// lasts, at the mixing rate; after a rewind it starts over.
TEST_F(VideoSoundTest, TheTrackDecodesToItsTone) {
  const std::unique_ptr<VideoFile> video = VideoFile::Open(File());
  ASSERT_TRUE(video) << "the file's pictures play too";
  EXPECT_EQ(video->width(), 8);
  const std::unique_ptr<VideoSound> sound = VideoSound::Open(File());
  ASSERT_TRUE(sound);
  const std::vector<float> all = ReadAll(*sound);
  EXPECT_NEAR(static_cast<double>(all.size()) / 2 / kMixRate, 1.0, 0.01);
  for (int channel : {0, 1}) {
    EXPECT_NEAR(FrequencyOf(all, channel, 0.1, 0.9), 660, 2) << channel;
    EXPECT_NEAR(Rms(all, channel, 0.1, 0.9), SineRms(0.5), 0.01) << channel;
  }
  ASSERT_TRUE(sound->Rewind());
  const std::vector<float> again = ReadAll(*sound);
  ASSERT_EQ(again.size(), all.size());
  EXPECT_NEAR(again[2000], all[2000], 1e-4);
}

// A file without sound, or none at all, gives no track.
TEST_F(VideoSoundTest, NoTrackWithoutSound) {
  std::string y4m = "YUV4MPEG2 W16 H8 F10:1 Ip A1:1 C420jpeg\n";
  for (int i = 0; i < 3; ++i) y4m += "FRAME\n" + std::string(16 * 8, '\xFF') + std::string(2 * 8 * 4, '\x80');
  WriteFileText(dir / "silent.y4m", y4m);
  WriteFileText(dir / "junk.avi", "RIFF not really");
  for (const char* name : {"silent.y4m", "junk.avi", "absent.avi"})
    EXPECT_FALSE(VideoSound::Open((dir / name).string())) << name;
}

// Through the game's mixer: the tone plays from the start beside the game's
// music, stops when the splash stops it, and a file without sound plays
// nothing.
TEST_F(VideoSoundTest, TheGamePlaysAndStopsTheTrack) {
  const int music = h.Sample(h.AddSound(ToneWav({.frequency = 220, .amplitude = 0.01, .seconds = 5}), kSoundBackground));
  h.layer().Play(music, true);
  PlayVideoSound(h.game, File());
  EXPECT_TRUE(h.layer().IsPlaying(music));
  const std::vector<float> playing = h.Render(0.5);
  EXPECT_NEAR(FrequencyOf(playing, 0, 0.05, 0.45), 660, 3);
  EXPECT_GT(Rms(playing, 0, 0.05, 0.45), 0.1);
  StopVideoSound(h.game);
  EXPECT_LT(Peak(h.Render(0.2), 0, 0.05, 0.2), 0.02) << "only the music";
  EXPECT_TRUE(h.layer().IsPlaying(music));
  h.layer().Stop(music);
  EXPECT_EQ(h.layer().PlayingVoices(), 0);

  PlayVideoSound(h.game, (dir / "absent.avi").string());
  EXPECT_EQ(h.layer().PlayingVoices(), 0);
  StopVideoSound(h.game);
}

// With the sound output closed (a run without sound) nothing plays.
TEST_F(VideoSoundTest, NothingPlaysWithoutAnOutput) {
  h.sound().Close();
  PlayVideoSound(h.game, File());
  EXPECT_EQ(h.layer().PlayingVoices(), 0);
  StopVideoSound(h.game);
}

}  // namespace
}  // namespace ludora::test
