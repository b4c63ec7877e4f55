// Our mixer. Each prepared sound has a path (its own volume, fade, pan,
// effects and, for 3D sounds, placement) that every playing copy of the sound
// goes through; the multimedia player plays one file beside them. Paths are
// summed under the master volume and a soft limiter.
//
// Everything but Render runs on the game thread while the sound layer holds
// the mixer's lock; Render runs on the device's thread (under the same lock)
// and never allocates or frees.
#pragma once

#include <memory>
#include <vector>

#include "sound/effect_chain.h"
#include "sound/spatial.h"
#include "sound/voice_source.h"

namespace ludora {

class Mixer {
 public:
  static constexpr int kBlock = 256;

  Mixer();

  // Makes path `index` ready with full volume, centre pan, no effects and the
  // default 3D settings; a 3D path is mono until it is placed.
  void OpenPath(int index, bool three_d);
  void ClosePath(int index);

  // Volume in hundredths of a dB, reached in a straight line over `ms`.
  void SetVolume(int path, int hundredths, int ms);
  int Volume(int path) const;
  void SetPan(int path, int hundredths);
  int Pan(int path) const;
  // Replaces the path's effects; the old chain is returned to be freed by
  // the caller.
  EffectChain ReplaceEffects(int path, EffectChain chain);
  EffectChain* Effects(int path);
  bool ThreeD(int path) const;
  Spatial3D* Spatial(int path);
  // Applies the path's 3D settings after they were changed.
  void Replace3D(int path);

  // A new voice; a primary one first stops every other primary voice.
  void Play(int path, std::unique_ptr<VoiceSource> source, bool primary);
  void PlayOnPlayer(std::unique_ptr<VoiceSource> source);
  void Stop(int path);
  void StopPlayer();
  void StopAll();
  bool IsPlaying(int path) const;
  bool PlayerPlaying() const;
  int PlayingVoices() const;

  // Master volume in hundredths of a dB; 0 dB sits 10 dB below full scale
  // so that the usual +10 dB setting plays sounds at their stored level.
  void SetMaster(int hundredths);
  void SetTempo(double factor);

  // Voices that have ended or were stopped, for the game thread to free.
  std::vector<std::unique_ptr<VoiceSource>> TakeFinished();

  void Render(float* out, int frames);

 private:
  struct Path {
    bool open = false;
    bool three_d = false;
    double volume = 0, target = 0;  // hundredths of a dB
    int64_t fade_left = 0;          // frames
    int pan = 0;
    Spatial3D spatial;
    Placement placement;
    EffectChain effects;
    std::vector<float> bus;
    float left = 1, right = 1;  // gains reached at the end of the last block
    bool touched = false;       // a voice wrote into the bus this block
    int64_t tail = 0;           // frames the effects may still ring
    int64_t quiet = 0;          // frames of silence in the tail so far
  };
  struct Voice {
    int path;  // kPlayer for the multimedia player
    std::unique_ptr<VoiceSource> source;
    bool primary = false;
    bool finished = false;
  };
  static constexpr int kPlayer = -1;

  Path* Find(int path);
  const Path* Find(int path) const;
  void RenderBlock(float* out, int n);
  void MixVoice(Voice& v, int n);
  void FinishPath(Path& p, int n);
  bool RunBus(Path& p, int n);
  bool HasVoices(int path) const;
  void StopVoicesOf(int path);
  void StopWhere(bool (*match)(const Voice&, int), int path);

  std::vector<Path> paths_;
  std::vector<Voice> voices_;
  std::vector<float> performance_, player_, scratch_;
  float master_ = 1, master_target_ = 1;
  double tempo_ = 1;
};

}  // namespace ludora
