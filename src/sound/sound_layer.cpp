/*
 * Keeps the table of samples and turns requests from the game thread into changes on the mixer. A
 * sample's index is also its path number in the mixer, except for player samples, which have no
 * path and are matched by file name. Decoding and building a voice happen before the mixer's lock
 * is taken; the change itself runs through Locked, which gives up after a bounded wait. The
 * device's callback takes the same lock to mix and counts its finished calls, and that count tells
 * the game thread when a stalled mixer moves again.
 */
#include "sound/sound_layer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "base/file_bytes.h"
#include "sound/levels.h"

namespace ludora {
namespace {

// How long the game thread waits for the mixing thread to finish a call
// before it gives up on the change; one call mixes about 23 ms.
constexpr auto kMixerWait = std::chrono::milliseconds(250);

// The error code overload makes a path that cannot be examined answer false instead of throwing;
// directories answer false too.
bool FileExists(const std::string& file) {
  std::error_code ec;
  return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

}  // namespace

SoundLayer::~SoundLayer() { Close(); }

// The game thread waits a bounded time for the mixing thread: a voice that
// takes too long to mix costs the sound changes made meanwhile, never the
// game's step.
bool SoundLayer::LockMixer(std::unique_lock<std::timed_mutex>& lock) {
  // Once a wait has run out, further changes return at once while the count stands still, so a
  // hundred of them cost one wait of 250 ms, not a hundred.
  if (stalled_ && core_->renders.load() == stalled_at_) return false;
  if (!lock.try_lock_for(kMixerWait)) {
    stalled_ = true;
    stalled_at_ = core_->renders.load();
    return false;
  }
  stalled_ = false;
  return true;
}

// Every change to what the mixer plays happens under the mixer's lock; the
// voices that ended meanwhile are freed after it is released.
template <class F>
void SoundLayer::Locked(F&& change) {
  std::vector<std::unique_ptr<VoiceSource>> finished;
  {
    std::unique_lock<std::timed_mutex> lock(core_->lock, std::defer_lock);
    // A dropped change never runs, so callers that read through it start from a fallback:
    // IsPlaying then answers false and Volume 0.
    if (!LockMixer(lock)) return;
    change();
    finished = mixer_.TakeFinished();
  }
}

// The samples stay; only the output changes.
bool SoundLayer::Open(std::unique_ptr<AudioDevice> device) {
  if (device_) device_->Close();
  device_.reset();
  // The callback owns a share of the core and holds no pointer to this layer, so it stays valid
  // even if the device outlives the layer.
  auto mix = [core = core_](float* out, int frames) {
    std::lock_guard<std::timed_mutex> lock(core->lock);
    core->mixer.Render(out, frames);
    core->renders.fetch_add(1);
  };
  if (!device || !device->Open(mix)) return false;
  device_ = std::move(device);
  return true;
}

void SoundLayer::Close() {
  for (int i = 0; i < static_cast<int>(samples_.size()); ++i) FreeSample(i);
  Locked([&] { mixer_.StopAll(); });
  // Closing a device waits for its thread; one that is stuck in a voice is
  // left to it (its callback keeps the mixer alive).
  if (stalled_) {
    (void)device_.release();
  } else if (device_) {
    device_->Close();
  }
  device_.reset();
  samples_.clear();
  player_file_.clear();
}

// Takes the lowest free slot, so live indices never shift: with 0 and 2 in use the next sample
// gets 1. Growing the table may move the samples in memory, so a reference to one must not be kept
// across this call.
int SoundLayer::Allocate(int kind) {
  int index = 0;
  while (index < static_cast<int>(samples_.size()) && samples_[index].used) ++index;
  if (index == static_cast<int>(samples_.size())) samples_.emplace_back();
  samples_[index] = Sample{true, kind, {}, {}, false};
  return index;
}

bool SoundLayer::Live(int index) const {
  return index >= 0 && index < static_cast<int>(samples_.size()) && samples_[index].used;
}
bool SoundLayer::Mixed(int index) const { return Live(index) && samples_[index].kind != kSoundPlayer; }
int SoundLayer::SampleKind(int index) const { return Live(index) ? samples_[index].kind : -1; }

int SoundLayer::SampleFromMemory(std::span<const uint8_t> data, int kind) {
  if (kind < kSoundNormal || kind > kSound3D) return -1;
  DecodedSound sound = DecodeSound(data);
  // MIDI counts as undecodable when no synthesiser can be had. No slot has been allocated yet, so
  // a refusal uses none up.
  if (sound.Empty() || (sound.midi && !midi_.Available())) return -1;
  const int index = Allocate(kind);
  samples_[index].sound = std::move(sound);
  Locked([&] { mixer_.OpenPath(index, kind == kSound3D); });
  return index;
}

int SoundLayer::SampleFromFile(const std::string& file, int kind) {
  if (!FileExists(file) || kind < kSoundNormal || kind > kSoundPlayer) return -1;
  if (kind != kSoundPlayer) {
    std::vector<uint8_t> data;
    if (ReadRegularFile(file, data)) {
      const int index = SampleFromMemory(data, kind);
      if (index >= 0) return index;
    }
  }
  // Reached for kind 3 and for files that could not be decoded, so the kind may differ from the
  // one asked for; SampleKind tells. Only the name is kept, and PlayOnPlayer reads the file.
  const int index = Allocate(kSoundPlayer);
  samples_[index].file_name = file;
  return index;
}

void SoundLayer::FreeSample(int index) {
  if (!Live(index)) return;
  Locked([&] {
    mixer_.ClosePath(index);
    if (samples_[index].kind == kSoundPlayer && player_file_ == samples_[index].file_name) {
      mixer_.StopPlayer();
      player_file_.clear();
    }
  });
  // The slot is emptied only after the change has read its kind and file name. It stays in the
  // table so that later indices hold.
  samples_[index] = Sample{};
}

// The first form present wins. A MIDI voice is given the current tempo_, so a tempo set before it
// was made applies to it.
std::unique_ptr<VoiceSource> SoundLayer::MakeSource(const DecodedSound& sound, bool loop) {
  if (sound.pcm) return MakePcmSource(sound.pcm, loop);
  if (sound.encoded) return MakeStreamSource(sound.encoded, loop);
  if (sound.midi) return MakeMidiSource(midi_, sound.midi, loop, tempo_);
  return nullptr;
}

void SoundLayer::Play(int index, bool loop) {
  if (!Live(index)) return;
  Sample& s = samples_[index];
  if (s.kind == kSoundPlayer) {
    PlayOnPlayer(s, loop);
    return;
  }
  // The voice is built before the lock is taken, since loading a sound font for MIDI is slow and
  // would hold up mixing.
  std::unique_ptr<VoiceSource> source = MakeSource(s.sound, loop);
  Locked([&] { mixer_.Play(index, std::move(source), s.kind == kSoundBackground); });
}

void SoundLayer::PlayVoice(int index, std::unique_ptr<VoiceSource> source) {
  if (Mixed(index)) Locked([&] { mixer_.Play(index, std::move(source), false); });
}

int SoundLayer::PlayOwnVoice(std::unique_ptr<VoiceSource> source) {
  const int index = Allocate(kSoundNormal);
  Locked([&] {
    mixer_.OpenPath(index, false);
    mixer_.Play(index, std::move(source), false);  // the game's music plays on
  });
  return index;
}

// The player keeps one file: starting it stops whatever it played before.
void SoundLayer::PlayOnPlayer(Sample& s, bool loop) {
  if (s.undecodable || !FileExists(s.file_name)) return;
  // Decodes on the first play and keeps the result, so later plays skip the read and the decoding.
  if (s.sound.Empty()) {
    std::vector<uint8_t> data;
    if (ReadRegularFile(s.file_name, data)) s.sound = DecodeSound(data);
    // Each failed attempt costs a decoder's leftovers; a game that plays
    // such a file in a loop must not grow without bound.
    s.undecodable = s.sound.Empty();
  }
  std::unique_ptr<VoiceSource> source = MakeSource(s.sound, loop);
  Locked([&] {
    player_file_ = s.file_name;
    mixer_.PlayOnPlayer(std::move(source));
  });
}

void SoundLayer::Stop(int index) {
  if (!Live(index)) return;
  const Sample& s = samples_[index];
  Locked([&] {
    if (s.kind != kSoundPlayer) {
      mixer_.Stop(index);
    } else if (player_file_ == s.file_name) {
      mixer_.StopPlayer();
    }
  });
}

bool SoundLayer::IsPlaying(int index) {
  if (!Live(index)) return false;
  const Sample& s = samples_[index];
  bool playing = false;
  Locked([&] {
    playing = s.kind != kSoundPlayer ? mixer_.IsPlaying(index)
                                     : player_file_ == s.file_name && mixer_.PlayerPlaying();
  });
  return playing;
}

void SoundLayer::StopAll() {
  Locked([&] { mixer_.StopAll(); });
}

void SoundLayer::SetVolume(int index, int ms, double volume) {
  if (Mixed(index)) Locked([&] { mixer_.SetVolume(index, VolumeHundredths(volume), ms); });
}

void SoundLayer::SetPan(int index, double pan) {
  if (Mixed(index)) Locked([&] { mixer_.SetPan(index, PanHundredths(pan)); });
}

void SoundLayer::SetEffects(int index, int bits) {
  if (!Mixed(index)) return;
  // Built before the lock to keep that work out of the mixing thread's way. A 3D path is mono
  // until it is placed, hence one channel instead of two.
  EffectChain chain(bits, mixer_.ThreeD(index) ? 1 : 2);
  // The swap leaves the old chain in `chain`, which is freed on return, after the lock is
  // released.
  Locked([&] { chain = mixer_.ReplaceEffects(index, std::move(chain)); });
}

// Each kind of effect appears at most once in a chain.
template <class T, class P>
void SoundLayer::Configure(int index, EffectType type, const P& params) {
  if (!Mixed(index)) return;
  Locked([&] {
    EffectChain* chain = mixer_.Effects(index);
    // Parameters for an effect that is not in the chain are dropped, not kept for later.
    if (T* effect = chain ? chain->Find<T>(type) : nullptr) effect->Set(params);
  });
}

// Chorus and flanger share one class, so the type decides which of the two is set.
void SoundLayer::SetChorus(int index, const ModulationParams& p) {
  Configure<ModulatedDelay>(index, EffectType::kChorus, p);
}
void SoundLayer::SetFlanger(int index, const ModulationParams& p) {
  Configure<ModulatedDelay>(index, EffectType::kFlanger, p);
}
void SoundLayer::SetEcho(int index, const EchoParams& p) { Configure<Echo>(index, EffectType::kEcho, p); }
void SoundLayer::SetGargle(int index, const GargleParams& p) { Configure<Gargle>(index, EffectType::kGargle, p); }
void SoundLayer::SetCompressor(int index, const CompressorParams& p) {
  Configure<Compressor>(index, EffectType::kCompressor, p);
}
void SoundLayer::SetEqualizer(int index, const EqualizerParams& p) {
  Configure<Equalizer>(index, EffectType::kEqualizer, p);
}
void SoundLayer::SetReverb(int index, const ReverbParams& p) { Configure<Reverb>(index, EffectType::kReverb, p); }

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Placements that are not finite numbers are ignored.
template <class F>
void SoundLayer::Change3D(int index, bool finite, F&& change) {
  if (SampleKind(index) != kSound3D || !finite) return;
  Locked([&] {
    if (Spatial3D* s = mixer_.Spatial(index)) {
      change(*s);
      // Spatial only hands out the settings; this call applies them to the path.
      mixer_.Replace3D(index);
    }
  });
}

void SoundLayer::Set3DPosition(int index, const Vector3& v) {
  Change3D(index, Finite(v), [&](Spatial3D& s) { s.position = v; });
}
void SoundLayer::Set3DVelocity(int index, const Vector3& v) {
  Change3D(index, Finite(v), [&](Spatial3D& s) { s.velocity = v; });
}
void SoundLayer::Set3DDistance(int index, double min_distance, double max_distance) {
  // The two distances travel as a vector to share the finite check. A negative minimum becomes 0,
  // so -5 and 100 are stored as 0 and 100; the maximum is kept as given.
  Change3D(index, Finite({min_distance, max_distance, 0}), [&](Spatial3D& s) {
    s.min_distance = std::max(0.0, min_distance);
    s.max_distance = max_distance;
  });
}
void SoundLayer::Set3DCone(int index, const Vector3& direction, int inside, int outside, double outside_volume) {
  Change3D(index, Finite(direction), [&](Spatial3D& s) {
    s.cone_direction = direction;
    s.inside_angle = inside;
    s.outside_angle = outside;
    s.outside_hundredths = ConeOutsideHundredths(outside_volume);
  });
}

void SoundLayer::SetGlobalVolume(double volume) {
  global_ = GlobalHundredths(volume);
  Locked([&] { mixer_.SetMaster(global_); });
}

void SoundLayer::SetMusicTempo(double factor) {
  // The clamped factor is kept as well as sent to the mixer, because MakeSource hands it to MIDI
  // voices made later.
  tempo_ = ClampTempo(factor);
  Locked([&] { mixer_.SetTempo(tempo_); });
}

// A fade moves the volume on the mixing thread, so reading it takes the lock.
int SoundLayer::Volume(int index) {
  int volume = 0;
  if (Mixed(index)) Locked([&] { volume = mixer_.Volume(index); });
  return volume;
}

int SoundLayer::Pan(int index) {
  int pan = 0;
  if (Mixed(index)) Locked([&] { pan = mixer_.Pan(index); });
  return pan;
}

std::vector<EffectType> SoundLayer::EffectTypes(int index) {
  std::vector<EffectType> types;
  Locked([&] {
    if (EffectChain* chain = mixer_.Effects(index)) types = chain->Types();
  });
  return types;
}

Spatial3D SoundLayer::Spatial(int index) {
  Spatial3D s;
  Locked([&] {
    // Copies the settings, so the caller never holds a pointer into state the mixing thread uses;
    // without a path the defaults are returned.
    if (const Spatial3D* p = mixer_.Spatial(index)) s = *p;
  });
  return s;
}

int SoundLayer::PlayingVoices() {
  int n = 0;
  Locked([&] { n = mixer_.PlayingVoices(); });
  return n;
}

void SoundLayer::Render(float* out, int frames) {
  Locked([&] {
    mixer_.Render(out, frames);
    // Counts like a call from the device, so the number covers mixing on either thread.
    core_->renders.fetch_add(1);
  });
}

}  // namespace ludora
