/*
 * Decodes the video stream of a file into BGRA pictures of one fixed size, each with its time in
 * seconds. Open succeeds only after a first picture has been decoded, and Next hands out that
 * stored picture before it decodes more. Every picture takes the same path: Receive fills the
 * decoder's frame, then Convert scales it and works out its time. The time of the last picture is
 * kept, because a frame without a timestamp is placed after it.
 */
#include "platform/video_file.h"

#include "platform/video_library.h"

namespace ludora {
namespace {

// Pictures larger than this are refused rather than allocated.
constexpr int kLargestSide = 8192;
constexpr double kFallbackFrameTime = 1.0 / 25;

}  // namespace

struct VideoFile::Impl : MediaDecoder {
  Impl(const AvFormatLibrary& f, const AvCodecLibrary& c, const AvUtilLibrary& u, const SwScaleLibrary& s)
      : MediaDecoder(f, c, u), sws(s) {}
  ~Impl() {
    if (scaler != nullptr) sws.sws_freeContext(scaler);
  }

  const SwScaleLibrary& sws;
  SwsContext* scaler = nullptr;
  int scaler_format = -1, scaler_width = 0, scaler_height = 0;
  std::string path;
  int width = 0, height = 0;
  // One frame time before zero, so that a first picture without a timestamp lands at 0.
  double last_time = -kFallbackFrameTime;
  // The first picture, decoded while opening to know the file plays.
  TBitmap32 first;
  double first_time = 0;
  bool first_pending = false;

  bool Start(const std::string& file) {
    path = file;
    if (!OpenStream(path, AVMEDIA_TYPE_VIDEO)) return false;
    width = decoder->width;
    height = decoder->height;
    // The size is checked before any picture is allocated; at the limit one takes 8192 x 8192 x 4
    // bytes, or 256 MiB.
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) return false;
    first_pending = Decode(first, first_time);
    return first_pending;
  }

  bool Decode(TBitmap32& picture, double& time) { return Receive() && Convert(picture, time); }

  bool Convert(TBitmap32& picture, double& time) {
    // The scaler fits one source format and size, so it is rebuilt when a frame differs from the
    // last. The output stays at the size read on opening, so a stream that changes size midway
    // still gives equal pictures.
    if (scaler == nullptr || scaler_format != frame->format || scaler_width != frame->width ||
        scaler_height != frame->height) {
      if (scaler != nullptr) sws.sws_freeContext(scaler);
      scaler = sws.sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), width,
                                  height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
      scaler_format = frame->format;
      scaler_width = frame->width;
      scaler_height = frame->height;
      if (scaler == nullptr) return false;
    }
    picture.Resize(width, height);
    uint8_t* planes[4] = {picture.pixels.data(), nullptr, nullptr, nullptr};
    // Four bytes a pixel in one packed plane: a width of 1920 gives rows of 7680 bytes.
    int strides[4] = {width * 4, 0, 0, 0};
    sws.sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
    const int64_t stamp = frame->best_effort_timestamp;
    // Timestamps count in the stream's time base: 180000 at 1/90000 is 2 seconds. Without one the
    // picture follows the last by 0.04 seconds.
    time = stamp == AV_NOPTS_VALUE ? last_time + kFallbackFrameTime
                                   : static_cast<double>(stamp) * av_q2d(format->streams[stream]->time_base);
    last_time = time;
    return true;
  }
};

std::unique_ptr<VideoFile> VideoFile::Open(const std::string& path) {
  const AvFormatLibrary* fmt = AvFormat();
  const AvCodecLibrary* codec = AvCodec();
  const AvUtilLibrary* util = AvUtil();
  const SwScaleLibrary* sws = SwScale();
  if (fmt == nullptr || codec == nullptr || util == nullptr || sws == nullptr || path.empty()) return nullptr;
  util->av_log_set_level(AV_LOG_QUIET);  // a damaged file is the game's failure, not a stream of warnings
  auto impl = std::make_unique<Impl>(*fmt, *codec, *util, *sws);
  if (!impl->Start(path)) return nullptr;
  return std::unique_ptr<VideoFile>(new VideoFile(std::move(impl)));
}

VideoFile::VideoFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VideoFile::~VideoFile() = default;

const std::string& VideoFile::path() const { return impl_->path; }
int VideoFile::width() const { return impl_->width; }
int VideoFile::height() const { return impl_->height; }

double VideoFile::duration() const {
  // FFmpeg gives the length in microseconds, so 2500000 is 2.5 seconds. An unknown length is a
  // negative value and gives 0.
  const int64_t d = impl_->format->duration;
  return d > 0 ? static_cast<double>(d) / AV_TIME_BASE : 0;
}

bool VideoFile::Next(TBitmap32& picture, double& time) {
  if (impl_->first_pending) {
    impl_->first_pending = false;
    picture = impl_->first;
    time = impl_->first_time;
    return true;
  }
  return impl_->Decode(picture, time);
}

bool VideoFile::Rewind() {
  if (!impl_->MediaDecoder::Rewind()) return false;
  // Times without a stamp start over from 0 as well.
  impl_->last_time = -kFallbackFrameTime;
  return true;
}

}  // namespace ludora
