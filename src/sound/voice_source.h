// What a playing voice reads its audio from.
#pragma once

#include <memory>

#include "sound/decoded_sound.h"

namespace ludora {

class VideoSound;

class VoiceSource {
 public:
  virtual ~VoiceSource() = default;
  // Adds `frames` stereo frames into `out`, reading at `rate` times the
  // normal speed (the Doppler shift of 3D sounds). False once it has ended;
  // the frames after its end are left as they were.
  virtual bool Mix(float* out, int frames, double rate) = 0;
  // Whether the sound itself still plays; a voice may go on a little after
  // it has ended while the last notes die away.
  virtual bool Playing() const { return true; }
  // The MIDI tempo factor; sampled audio ignores it.
  virtual void SetTempo(double factor) {}
};

// Plays decoded audio once or looping, from its first frame.
std::unique_ptr<VoiceSource> MakePcmSource(std::shared_ptr<const Pcm> pcm, bool loop);
// Decodes a stored sound file while it plays; null when it cannot be opened.
std::unique_ptr<VoiceSource> MakeStreamSource(std::shared_ptr<const std::vector<uint8_t>> file, bool loop);
// Plays a video's sound track once, decoding it while it plays.
std::unique_ptr<VoiceSource> MakeVideoSoundSource(std::unique_ptr<VideoSound> sound);

}  // namespace ludora
