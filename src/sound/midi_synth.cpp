/*
 * Plays MIDI files through FluidSynth as voices of the mixer. MakeMidiSource takes a synthesizer
 * from the pool, wraps it in a source with a player of its own and starts it; Mix then adds the
 * rendered audio to the output until the piece is over, and the source's destructor hands the
 * synthesizer back for the next piece. Acquire loads the library and the sound font only when no
 * synthesizer is idle. Sources hold a reference to their pool, so it must outlive them.
 */
#include "sound/midi_synth.h"

#include <filesystem>
#include <mutex>

#include "platform/audio_device.h"
#include "sound/fluid_library.h"
#include "sound/midi_scan.h"

namespace ludora {

LUDORA_LIBRARY_ACCESSOR(FluidLibrary, Fluid, LUDORA_FLUID_FUNCTIONS, LUDORA_LIBRARY_LOAD, "libfluidsynth.so.3",
                        "libfluidsynth.so")

namespace {
// The library, once a synthesizer exists (which needs it).
const FluidLibrary& Fl() { return *Fluid(); }
}  // namespace

class MidiSynth {
 public:
  MidiSynth() {
    settings_ = Fl().new_fluid_settings();
    if (!settings_) return;
    Fl().fluid_settings_setnum(settings_, "synth.sample-rate", kMixRate);
    Fl().fluid_settings_setint(settings_, "synth.lock-memory", 0);
    // The player advances with the audio it renders, so music keeps time
    // with the mixer whether or not a sound card is behind it.
    Fl().fluid_settings_setstr(settings_, "player.timing-source", "sample");
    Fl().fluid_settings_setint(settings_, "player.reset-synth", 1);
    synth_ = Fl().new_fluid_synth(settings_);
  }
  ~MidiSynth() {
    // The synthesizer goes first, since it uses the settings until it is deleted.
    if (synth_) Fl().delete_fluid_synth(synth_);
    if (settings_) Fl().delete_fluid_settings(settings_);
  }
  MidiSynth(const MidiSynth&) = delete;
  MidiSynth& operator=(const MidiSynth&) = delete;

  bool Load(const std::string& font) {
    // An empty name, which FindSoundFont returns when it finds no font, fails here, as does a
    // synthesizer that could not be made.
    return synth_ && !font.empty() && Fl().fluid_synth_sfload(synth_, font.c_str(), 1) != FLUID_FAILED;
  }
  fluid_synth_t* synth() const { return synth_; }

 private:
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
};

namespace {

constexpr size_t kMaxIdle = 4;
constexpr int kMaxBlock = 1024;
constexpr int kRingOut = 3 * kMixRate;

// FluidSynth reports missing presets and the like on standard error; the
// game cannot act on them.
void QuietLibrary() {
  static std::once_flag once;
  // The log handlers belong to the whole library, so setting them once serves every synthesizer.
  std::call_once(once, [] {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      Fl().fluid_set_log_function(level, nullptr, nullptr);
  });
}

class MidiSource final : public VoiceSource {
 public:
  MidiSource(MidiSynthPool& pool, std::unique_ptr<MidiSynth> synth)
      : pool_(pool), synth_(std::move(synth)), player_(Fl().new_fluid_player(synth_->synth())) {}

  ~MidiSource() override {
    // The player drives the synthesizer, so it must be gone before the pool can lend that to
    // another source.
    if (player_) {
      Fl().fluid_player_stop(player_);
      Fl().delete_fluid_player(player_);
    }
    pool_.Release(std::move(synth_));
  }

  bool Start(const std::vector<uint8_t>& midi, bool loop, double tempo) {
    // FluidSynth copies the bytes, so the source need not keep the file alive.
    if (!player_ || Fl().fluid_player_add_mem(player_, midi.data(), midi.size()) != FLUID_OK) return false;
    loop_ = loop;
    // -1 repeats without end, 1 plays the file once.
    Fl().fluid_player_set_loop(player_, loop ? -1 : 1);
    SetTempo(tempo);
    return Fl().fluid_player_play(player_) == FLUID_OK;
  }

  // The notes still sounding at the end of the file ring out, for at most a
  // few seconds.
  bool Mix(float* out, int frames, double) override {
    if (Fl().fluid_player_get_status(player_) == FLUID_PLAYER_DONE) return false;
    if (!Playing()) {
      // Ends early once no voice sounds. The budget is tested before it is reduced, so the last
      // block may overrun it: with 100 frames left, a block of 512 still plays in full.
      if (Fl().fluid_synth_get_active_voice_count(synth_->synth()) == 0 || ring_left_ <= 0) return false;
      ring_left_ -= frames;
    }
    for (int done = 0; done < frames;) {
      // The side buffers hold kMaxBlock frames, so a request for 2500 is rendered as 1024, 1024
      // and 452.
      const int n = std::min(frames - done, kMaxBlock);
      Fl().fluid_synth_write_float(synth_->synth(), n, left_, 0, 1, right_, 0, 1);
      for (int i = 0; i < n; ++i) {
        out[2 * (done + i)] += left_[i];
        out[2 * (done + i) + 1] += right_[i];
      }
      done += n;
    }
    return true;
  }

  // Until the file's last tick; the length is known once the player has
  // read the file in its first step.
  bool Playing() const override {
    if (Fl().fluid_player_get_status(player_) == FLUID_PLAYER_DONE) return false;
    const int total = Fl().fluid_player_get_total_ticks(player_);
    return loop_ || total == 0 || Fl().fluid_player_get_current_tick(player_) < total;
  }

  void SetTempo(double factor) override {
    Fl().fluid_player_set_tempo(player_, FLUID_PLAYER_TEMPO_INTERNAL, factor);
  }

 private:
  MidiSynthPool& pool_;
  // Must stay declared before player_, whose initializer uses it.
  std::unique_ptr<MidiSynth> synth_;
  fluid_player_t* player_;
  bool loop_ = false;
  int ring_left_ = kRingOut;
  float left_[kMaxBlock];
  float right_[kMaxBlock];
};

// A looping file that lasts no time, or that the player cannot read, plays
// silence until it is stopped.
class SilentSource final : public VoiceSource {
 public:
  bool Mix(float*, int, double) override { return true; }
};

}  // namespace

// Defined here, where MidiSynth is complete, because destroying the idle synthesizers needs its
// destructor.
MidiSynthPool::MidiSynthPool() = default;
MidiSynthPool::~MidiSynthPool() = default;

std::string FindSoundFont() {
  for (const char* path : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                           "/usr/share/sounds/sf2/FluidR3_GM.sf2"}) {
    // With an error code, a path that cannot be examined counts as not found instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return {};
}

std::unique_ptr<MidiSynth> MidiSynthPool::Acquire() {
  if (!idle_.empty()) {
    std::unique_ptr<MidiSynth> synth = std::move(idle_.back());
    idle_.pop_back();
    // Stops the notes and resets the controllers that the previous piece left behind.
    Fl().fluid_synth_system_reset(synth->synth());
    return synth;
  }
  // After one failure no further load is tried, so later pieces do not repeat the search for the
  // library and font.
  if (failed_) return nullptr;
  if (Fluid() == nullptr) {
    failed_ = true;
    return nullptr;
  }
  QuietLibrary();
  auto synth = std::make_unique<MidiSynth>();
  if (!synth->Load(FindSoundFont())) {
    failed_ = true;
    return nullptr;
  }
  return synth;
}

void MidiSynthPool::Release(std::unique_ptr<MidiSynth> synth) {
  // Beyond kMaxIdle the synthesizer is destroyed with the parameter, which frees it.
  if (synth && idle_.size() < kMaxIdle) idle_.push_back(std::move(synth));
}

bool MidiSynthPool::Available() {
  // Tests by really making one; it then waits in the pool, so the next piece starts without
  // loading the font.
  std::unique_ptr<MidiSynth> synth = Acquire();
  const bool ok = synth != nullptr;
  Release(std::move(synth));
  return ok;
}

std::unique_ptr<VoiceSource> MakeMidiSource(MidiSynthPool& pool, std::shared_ptr<const std::vector<uint8_t>> midi,
                                            bool loop, double tempo) {
  if (!midi) return nullptr;
  // Only a looping file is scanned; one played once goes straight to the player.
  if (loop) {
    const std::optional<int64_t> ticks = MidiLengthTicks(*midi);
    if (!ticks || *ticks == 0) return std::make_unique<SilentSource>();
  }
  std::unique_ptr<MidiSynth> synth = pool.Acquire();
  if (!synth) return nullptr;
  auto source = std::make_unique<MidiSource>(pool, std::move(synth));
  // Dropping the source here returns its synthesizer to the pool.
  if (!source->Start(*midi, loop, tempo)) return nullptr;
  return source;
}

}  // namespace ludora
