// libavformat, libavcodec, libavutil, libswscale and libswresample through dlopen: only a
// video splash screen loads them, so no other run pulls them in.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <string>

#include "platform/shared_library.h"

namespace ludora {

#define LUDORA_AVFORMAT_FUNCTIONS(X) \
  X(avformat_open_input) X(avformat_find_stream_info) X(av_find_best_stream) X(av_read_frame) \
  X(avformat_close_input) X(av_seek_frame)
#define LUDORA_AVCODEC_FUNCTIONS(X) \
  X(avcodec_alloc_context3) X(avcodec_parameters_to_context) X(avcodec_open2) X(avcodec_send_packet) \
  X(avcodec_receive_frame) X(avcodec_free_context) X(avcodec_flush_buffers) X(av_packet_alloc) X(av_packet_free) \
  X(av_packet_unref)
#define LUDORA_AVUTIL_FUNCTIONS(X) X(av_frame_alloc) X(av_frame_free) X(av_log_set_level) X(av_channel_layout_default)
#define LUDORA_SWSCALE_FUNCTIONS(X) X(sws_getContext) X(sws_scale) X(sws_freeContext)
#define LUDORA_SWRESAMPLE_FUNCTIONS(X) X(swr_alloc_set_opts2) X(swr_init) X(swr_convert) X(swr_free)

struct AvFormatLibrary {
  LUDORA_AVFORMAT_FUNCTIONS(LUDORA_LIBRARY_POINTER)
};
struct AvCodecLibrary {
  LUDORA_AVCODEC_FUNCTIONS(LUDORA_LIBRARY_POINTER)
};
struct AvUtilLibrary {
  LUDORA_AVUTIL_FUNCTIONS(LUDORA_LIBRARY_POINTER)
};
struct SwScaleLibrary {
  LUDORA_SWSCALE_FUNCTIONS(LUDORA_LIBRARY_POINTER)
};
struct SwResampleLibrary {
  LUDORA_SWRESAMPLE_FUNCTIONS(LUDORA_LIBRARY_POINTER)
};

// Each null when its library cannot be loaded.
const AvFormatLibrary* AvFormat();
const AvCodecLibrary* AvCodec();
const AvUtilLibrary* AvUtil();
const SwScaleLibrary* SwScale();
const SwResampleLibrary* SwResample();

// The decoder of the best stream of one kind in a file, with a packet and a
// frame to decode with; all freed with it. The pictures and the sound of a
// video each have their own.
struct MediaDecoder {
  MediaDecoder(const AvFormatLibrary& f, const AvCodecLibrary& c, const AvUtilLibrary& u) : fmt(f), codec(c), util(u) {}
  ~MediaDecoder();
  MediaDecoder(const MediaDecoder&) = delete;
  MediaDecoder& operator=(const MediaDecoder&) = delete;

  // False when the file cannot be read or holds no such stream that decodes.
  bool OpenStream(const std::string& path, AVMediaType type);
  // The next decoded frame into `frame`; false at the end of the stream or
  // when the rest cannot be decoded.
  bool Receive();
  // Back to the start; false when the file cannot seek.
  bool Rewind();

  const AvFormatLibrary& fmt;
  const AvCodecLibrary& codec;
  const AvUtilLibrary& util;
  AVFormatContext* format = nullptr;
  AVCodecContext* decoder = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  bool draining = false;

 private:
  bool Feed();
};

}  // namespace ludora
