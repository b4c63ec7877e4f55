// libavformat, libavcodec, libavutil and libswscale through dlopen: only a
// video splash screen loads them, so no other run pulls them in.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include "platform/shared_library.h"

namespace ludora {

#define LUDORA_AVFORMAT_FUNCTIONS(X) \
  X(avformat_open_input) X(avformat_find_stream_info) X(av_find_best_stream) X(av_read_frame) \
  X(avformat_close_input) X(av_seek_frame)
#define LUDORA_AVCODEC_FUNCTIONS(X) \
  X(avcodec_alloc_context3) X(avcodec_parameters_to_context) X(avcodec_open2) X(avcodec_send_packet) \
  X(avcodec_receive_frame) X(avcodec_free_context) X(avcodec_flush_buffers) X(av_packet_alloc) X(av_packet_free) \
  X(av_packet_unref)
#define LUDORA_AVUTIL_FUNCTIONS(X) X(av_frame_alloc) X(av_frame_free) X(av_log_set_level)
#define LUDORA_SWSCALE_FUNCTIONS(X) X(sws_getContext) X(sws_scale) X(sws_freeContext)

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

// Each null when its library cannot be loaded.
const AvFormatLibrary* AvFormat();
const AvCodecLibrary* AvCodec();
const AvUtilLibrary* AvUtil();
const SwScaleLibrary* SwScale();

}  // namespace ludora
