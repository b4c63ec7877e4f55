// A video file decoded frame by frame into pictures, for splash screens:
// the first video stream of any container and codec the system's FFmpeg
// libraries read. The sound track is read apart (platform/video_sound.h).
#pragma once

#include <memory>
#include <string>

#include "base/bitmap32.h"

namespace ludora {

class VideoFile {
 public:
  // Null when the libraries are missing or the file holds no video they
  // can decode (missing, unsupported or corrupt).
  static std::unique_ptr<VideoFile> Open(const std::string& path);
  ~VideoFile();
  VideoFile(const VideoFile&) = delete;
  VideoFile& operator=(const VideoFile&) = delete;

  // The file it was opened from.
  const std::string& path() const;
  // The natural size of the pictures.
  int width() const;
  int height() const;
  // The length in seconds, 0 when the file does not say.
  double duration() const;

  // Decodes the next picture (BGRA, the natural size) and the time in
  // seconds at which it shows; false at the end of the video or when the
  // rest cannot be decoded.
  bool Next(TBitmap32& picture, double& time);
  // Back to the first picture; false when the file cannot seek.
  bool Rewind();

 private:
  struct Impl;
  explicit VideoFile(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace ludora
