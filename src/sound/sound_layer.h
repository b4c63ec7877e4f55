// The sound layer: a table of samples (one per prepared sound) over our
// mixer. Kinds 0 and 2 overlap freely, kind 1 is the one background music,
// kind 3 goes to the multimedia player, which plays one file at a time.
// Operations given an index that is not a live sample do nothing.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/audio_device.h"
#include "sound/decoded_sound.h"
#include "sound/midi_synth.h"
#include "sound/mixer.h"

namespace ludora {

enum SoundKind : int { kSoundNormal = 0, kSoundBackground = 1, kSound3D = 2, kSoundPlayer = 3 };

class SoundLayer {
 public:
  SoundLayer() = default;
  ~SoundLayer();
  SoundLayer(const SoundLayer&) = delete;
  SoundLayer& operator=(const SoundLayer&) = delete;

  // Starts mixing into `device`; false (and no device kept) when it would
  // not open.
  bool Open(std::unique_ptr<AudioDevice> device);
  bool IsOpen() const { return device_ != nullptr; }
  // Frees every sample and closes the device.
  void Close();

  // A sample of kind 0..2 from a file in memory; -1 when it cannot be decoded.
  int SampleFromMemory(std::span<const uint8_t> data, int kind);
  // -1 when the file does not exist; a file the layer cannot decode is kept
  // for the multimedia player (kind 3).
  int SampleFromFile(const std::string& file, int kind);
  void FreeSample(int index);
  // The sample's kind, -1 for no live sample.
  int SampleKind(int index) const;

  void Play(int index, bool loop);
  void Stop(int index);
  bool IsPlaying(int index);
  void StopAll();

  // Kinds 0..2 only.
  void SetVolume(int index, int ms, double volume);
  void SetPan(int index, double pan);
  void SetEffects(int index, int bits);
  void SetChorus(int index, const ModulationParams& p);
  void SetFlanger(int index, const ModulationParams& p);
  void SetEcho(int index, const EchoParams& p);
  void SetGargle(int index, const GargleParams& p);
  void SetCompressor(int index, const CompressorParams& p);
  void SetEqualizer(int index, const EqualizerParams& p);
  void SetReverb(int index, const ReverbParams& p);
  // Kind 2 only.
  void Set3DPosition(int index, const Vector3& v);
  void Set3DVelocity(int index, const Vector3& v);
  void Set3DDistance(int index, double min_distance, double max_distance);
  void Set3DCone(int index, const Vector3& direction, int inside, int outside, double outside_volume);

  void SetGlobalVolume(double volume);
  void SetMusicTempo(double factor);
  void SetSearchDirectory(const std::string& dir) { search_directory_ = dir; }

  // What was set, for inspection: hundredths of a dB and the tempo.
  int Volume(int index);
  int Pan(int index);
  int GlobalVolume() const { return global_; }
  double Tempo() const { return tempo_; }
  const std::string& SearchDirectory() const { return search_directory_; }
  std::vector<EffectType> EffectTypes(int index);
  Spatial3D Spatial(int index);
  int PlayingVoices();

  // Plays a voice of the caller's making on a sample's path (tests, tools).
  void PlayVoice(int index, std::unique_ptr<VoiceSource> source);
  // Plays a voice of the caller's making on a path of its own, at full
  // volume and apart from the game's sounds (a splash video's sound); the
  // sample to free when it is done.
  int PlayOwnVoice(std::unique_ptr<VoiceSource> source);

  // Mixes `frames` frames into `out` on the calling thread (tests, offline
  // rendering); with a sound card open the card's own mixing goes on too.
  void Render(float* out, int frames);

 private:
  struct Sample {
    bool used = false;
    int kind = kSoundNormal;
    DecodedSound sound;     // decoded audio; for kind 3 once it has played
    std::string file_name;  // kind 3
    bool undecodable = false;  // kind 3: the file was read and did not decode, so it is not read again
  };

  int Allocate(int kind);
  bool Live(int index) const;
  bool Mixed(int index) const;  // kinds 0..2
  std::unique_ptr<VoiceSource> MakeSource(const DecodedSound& sound, bool loop);
  void PlayOnPlayer(Sample& s, bool loop);
  template <class T, class P>
  void Configure(int index, EffectType type, const P& params);
  template <class F>
  void Change3D(int index, bool finite, F&& change);
  template <class F>
  void Locked(F&& change);
  bool LockMixer(std::unique_lock<std::timed_mutex>& lock);

  // What the mixing thread uses, shared with the device's callback so that a
  // device abandoned to a stuck thread never reads freed memory.
  struct Core {
    MidiSynthPool midi;  // before the mixer: voices return their synthesisers to it
    Mixer mixer;
    std::timed_mutex lock;            // held while mixing and while the game thread changes the mix
    std::atomic<uint64_t> renders{0};  // mixing calls completed
  };
  std::shared_ptr<Core> core_ = std::make_shared<Core>();
  MidiSynthPool& midi_ = core_->midi;
  Mixer& mixer_ = core_->mixer;
  // Set when the mixing thread kept the lock too long: changes are dropped
  // without waiting until it completes another mixing call.
  bool stalled_ = false;
  uint64_t stalled_at_ = 0;
  std::unique_ptr<AudioDevice> device_;
  std::vector<Sample> samples_;
  std::string player_file_;  // the file the multimedia player has
  int global_ = 0;
  double tempo_ = 1;
  std::string search_directory_;
};

}  // namespace ludora
