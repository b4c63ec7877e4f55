#include "platform/video_file.h"

#include <cerrno>

#include "platform/video_library.h"

namespace ludora {
namespace {

// Pictures larger than this are refused rather than allocated.
constexpr int kLargestSide = 8192;
constexpr double kFallbackFrameTime = 1.0 / 25;

}  // namespace

struct VideoFile::Impl {
  const AvFormatLibrary& fmt;
  const AvCodecLibrary& codec;
  const AvUtilLibrary& util;
  const SwScaleLibrary& sws;
  AVFormatContext* format = nullptr;
  AVCodecContext* decoder = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  SwsContext* scaler = nullptr;
  int scaler_format = -1, scaler_width = 0, scaler_height = 0;
  int stream = -1;
  int width = 0, height = 0;
  bool draining = false;
  double last_time = -kFallbackFrameTime;
  // The first picture, decoded while opening to know the file plays.
  TBitmap32 first;
  double first_time = 0;
  bool first_pending = false;

  ~Impl() {
    if (scaler != nullptr) sws.sws_freeContext(scaler);
    if (frame != nullptr) util.av_frame_free(&frame);
    if (packet != nullptr) codec.av_packet_free(&packet);
    if (decoder != nullptr) codec.avcodec_free_context(&decoder);
    if (format != nullptr) fmt.avformat_close_input(&format);
  }

  bool Start(const std::string& path) {
    if (fmt.avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return false;
    if (fmt.avformat_find_stream_info(format, nullptr) < 0) return false;
    const AVCodec* found = nullptr;
    stream = fmt.av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &found, 0);
    if (stream < 0 || found == nullptr) return false;
    decoder = codec.avcodec_alloc_context3(found);
    if (decoder == nullptr || codec.avcodec_parameters_to_context(decoder, format->streams[stream]->codecpar) < 0 ||
        codec.avcodec_open2(decoder, found, nullptr) < 0)
      return false;
    width = decoder->width;
    height = decoder->height;
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) return false;
    packet = codec.av_packet_alloc();
    frame = util.av_frame_alloc();
    if (packet == nullptr || frame == nullptr) return false;
    first_pending = Decode(first, first_time);
    return first_pending;
  }

  // Hands the decoder the next packet of the stream, or the end.
  bool Feed() {
    while (fmt.av_read_frame(format, packet) >= 0) {
      const bool ours = packet->stream_index == stream;
      const int sent = ours ? codec.avcodec_send_packet(decoder, packet) : 0;
      codec.av_packet_unref(packet);
      if (!ours) continue;
      return sent >= 0 || sent == AVERROR(EAGAIN) || sent == AVERROR_INVALIDDATA;
    }
    draining = true;
    return codec.avcodec_send_packet(decoder, nullptr) >= 0;
  }

  bool Decode(TBitmap32& picture, double& time) {
    for (;;) {
      const int got = codec.avcodec_receive_frame(decoder, frame);
      if (got == 0) return Convert(picture, time);
      if (got != AVERROR(EAGAIN) || draining || !Feed()) return false;
    }
  }

  bool Convert(TBitmap32& picture, double& time) {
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
    int strides[4] = {width * 4, 0, 0, 0};
    sws.sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
    const int64_t stamp = frame->best_effort_timestamp;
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
  auto impl = std::make_unique<Impl>(Impl{*fmt, *codec, *util, *sws});
  if (!impl->Start(path)) return nullptr;
  return std::unique_ptr<VideoFile>(new VideoFile(std::move(impl)));
}

VideoFile::VideoFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VideoFile::~VideoFile() = default;

int VideoFile::width() const { return impl_->width; }
int VideoFile::height() const { return impl_->height; }

double VideoFile::duration() const {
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
  Impl& v = *impl_;
  if (v.fmt.av_seek_frame(v.format, v.stream, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
  v.codec.avcodec_flush_buffers(v.decoder);
  v.draining = false;
  v.last_time = -kFallbackFrameTime;
  return true;
}

}  // namespace ludora
