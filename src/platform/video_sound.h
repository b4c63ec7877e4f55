// The sound track of a video file, decoded a piece at a time into
// interleaved stereo floats at the mixing rate: a splash video's sound goes
// through the game's mixer beside its other sounds. It opens the file on its
// own, apart from the pictures, so that sound can be decoded ahead of them.
#pragma once

#include <memory>
#include <string>

namespace ludora {

class VideoSound {
 public:
  // Null when the libraries are missing or the file holds no sound they
  // can decode.
  static std::unique_ptr<VideoSound> Open(const std::string& path);
  ~VideoSound();
  VideoSound(const VideoSound&) = delete;
  VideoSound& operator=(const VideoSound&) = delete;

  // Writes up to `frames` stereo frames into `out` (2 * frames floats) and
  // returns how many it wrote: fewer only at the end of the sound or where
  // the rest cannot be decoded.
  int Read(float* out, int frames);
  // Back to the start; false when the file cannot seek.
  bool Rewind();

 private:
  struct Impl;
  explicit VideoSound(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace ludora
