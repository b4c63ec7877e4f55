// The sound system in the runner's start-up: opened on the sound card when
// there is one, on the null device when there is none, and the whole program
// on a machine without audio.
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "shell/shell_fixture.h"
#include "sound/sound_harness.h"
#include "sound/sound_hooks.h"
#include "support/test_support.h"

namespace ludora::test {
namespace {

constexpr const char* kNoDevice = "No sound device detected. Sounds might not play.";

// Sets an environment variable for a scope.
class ScopedEnv {
 public:
  // The old value is copied before setenv, which may invalidate the pointer getenv returned.
  // `name` is kept as a pointer and must outlive the object, as string literals do.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    // Unset and set-but-empty look the same here, and both end with the variable removed.
    if (old_.empty()) {
      unsetenv(name_);
    } else {
      setenv(name_, old_.c_str(), 1);
    }
  }

 private:
  const char* name_;
  std::string old_;
};

// Fills in the resource and leaves preparing to PrepareSounds, so `preload` takes effect when that
// runs.
void AddTone(GameContext& game, double seconds, bool preload) {
  CSound& s = game.res.sounds.Add("snd_" + std::to_string(game.res.sounds.Count()));
  s.file_type = ".wav";
  s.data = ToneWav({.seconds = seconds});
  s.has_data = true;
  s.preload = preload;
}

int Occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  // Moves on by one character, so overlapping matches count: "aa" occurs twice in "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(SoundStart, PreparingOpensTheCardAndPreparesPreloadedSounds) {
  // Declared before the harness and so destroyed after it: the driver choice holds for the
  // harness's whole life. SDL's dummy driver needs no hardware.
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  LibraryHarness h;
  AddTone(h.game, 0.1, true);
  AddTone(h.game, 0.1, false);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(PrepareSounds(h.game));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  SoundSystem& sound = SoundOf(h.game);
  EXPECT_GE(sound.SampleOf(0), 0);
  EXPECT_EQ(sound.SampleOf(1), -1);
  EXPECT_EQ(sound.layer().GlobalVolume(), 1000);
  // The card's thread mixes while the game plays and stops sounds.
  for (int i = 0; i < 20; ++i) {
    // Alternates between the preloaded sound 0 and sound 1, which had no sample yet.
    h.Call("sound_play", {i % 2});
    h.Call("sound_volume", {i % 2, 0.5});
    if (i % 5 == 0) h.Call("sound_stop_all");
  }
  h.Call("sound_play", {1});
  EXPECT_EQ(h.Call("sound_isplaying", {1}).Real(), 1);
  // The 0.1 s sound ends in real time (allowing a slow machine plenty).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Polls instead of sleeping a fixed time. The check after the loop tells an ended sound from an
  // expired deadline.
  while (h.Call("sound_isplaying", {1}).Real() != 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(h.Call("sound_isplaying", {1}).Real(), 0);
  CloseSounds(h.game);
  EXPECT_EQ(sound.SampleOf(0), -1);
}

TEST(SoundStart, WithoutACardItSaysSoOnceAndKeepsTime) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
  LibraryHarness h;
  AddTone(h.game, 0.1, true);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(PrepareSounds(h.game));
  // Both calls fall within one capture, so a second warning would show up as a second line.
  ASSERT_TRUE(PrepareSounds(h.game));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(kNoDevice) + "\n");
  h.Call("sound_play", {0});
  EXPECT_EQ(h.Call("sound_isplaying", {0}).Real(), 1);
  // Twice the length of the 0.1 s tone.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(h.Call("sound_isplaying", {0}).Real(), 0);  // the null device plays in real time
  EXPECT_EQ(h.LastError(), "");
  CloseSounds(h.game);
}

std::string RunLudora(const ScratchDir& dir, const std::string& audio_driver) {
  // Without the display variables the child finds no desktop session, and TMPDIR puts its
  // temporary files where the removal of the scratch directory takes them along.
  const std::string cmd = "cd '" + dir.path().string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY TMPDIR='" +
                          dir.path().string() + "' SDL_AUDIODRIVER=" + audio_driver + " '" + LUDORA_EXE +
                          "' --steps 1 --fast game.bin 2>stderr.txt >/dev/null";
  const int status = std::system(cmd.c_str());
  // std::system returns a wait status, so the exit code has a meaning only after WIFEXITED holds.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << audio_driver;
  return ReadFileText(dir / "stderr.txt");
}

TEST(SoundStart, AGameWithSoundRunsOnAMachineWithoutAudio) {
  ScratchDir dir("sound_start");
  auto game = MinimalGame();
  AddTone(*game, 0.2, true);
  AddTone(*game, 0.2, false);
  game->res.sounds.Get(1)->kind = 3;
  WriteBytes(dir / "game.bin", GameFileBytes(*game));
  EXPECT_EQ(Occurrences(RunLudora(dir, "no_such_driver"), kNoDevice), 1);
  EXPECT_EQ(Occurrences(RunLudora(dir, "dummy"), kNoDevice), 0);
}

}  // namespace
}  // namespace ludora::test
