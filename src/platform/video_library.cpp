/*
 * Decodes one stream of a media file through FFmpeg functions found at run time. OpenStream sets
 * up the demuxer, the decoder and one reused packet and frame; Receive then pulls frames out and
 * calls Feed for more input when the decoder asks for it. The `draining` flag ties the two
 * together: Feed raises it once no packet is left to read, after which Receive takes a decoder
 * without frames as final, and Rewind lowers it for another pass.
 */
#include "platform/video_library.h"

#include <cerrno>

namespace ludora {

LUDORA_LIBRARY_ACCESSOR(AvFormatLibrary, AvFormat, LUDORA_AVFORMAT_FUNCTIONS, LUDORA_LIBRARY_LOAD,
                        "libavformat.so.59", "libavformat.so")
LUDORA_LIBRARY_ACCESSOR(AvCodecLibrary, AvCodec, LUDORA_AVCODEC_FUNCTIONS, LUDORA_LIBRARY_LOAD, "libavcodec.so.59",
                        "libavcodec.so")
LUDORA_LIBRARY_ACCESSOR(AvUtilLibrary, AvUtil, LUDORA_AVUTIL_FUNCTIONS, LUDORA_LIBRARY_LOAD, "libavutil.so.57",
                        "libavutil.so")
LUDORA_LIBRARY_ACCESSOR(SwScaleLibrary, SwScale, LUDORA_SWSCALE_FUNCTIONS, LUDORA_LIBRARY_LOAD, "libswscale.so.6",
                        "libswscale.so")
LUDORA_LIBRARY_ACCESSOR(SwResampleLibrary, SwResample, LUDORA_SWRESAMPLE_FUNCTIONS, LUDORA_LIBRARY_LOAD,
                        "libswresample.so.4", "libswresample.so")

MediaDecoder::~MediaDecoder() {
  // OpenStream can stop halfway and leaves what it made to be freed here, so each pointer is
  // tested by itself.
  if (frame != nullptr) util.av_frame_free(&frame);
  if (packet != nullptr) codec.av_packet_free(&packet);
  if (decoder != nullptr) codec.avcodec_free_context(&decoder);
  if (format != nullptr) fmt.avformat_close_input(&format);
}

bool MediaDecoder::OpenStream(const std::string& path, AVMediaType type) {
  if (fmt.avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return false;
  if (fmt.avformat_find_stream_info(format, nullptr) < 0) return false;
  const AVCodec* found = nullptr;
  stream = fmt.av_find_best_stream(format, type, -1, -1, &found, 0);
  if (stream < 0 || found == nullptr) return false;
  decoder = codec.avcodec_alloc_context3(found);
  if (decoder == nullptr || codec.avcodec_parameters_to_context(decoder, format->streams[stream]->codecpar) < 0 ||
      codec.avcodec_open2(decoder, found, nullptr) < 0)
    return false;
  packet = codec.av_packet_alloc();
  frame = util.av_frame_alloc();
  return packet != nullptr && frame != nullptr;
}

// Hands the decoder the next packet of the stream, or the end.
bool MediaDecoder::Feed() {
  while (fmt.av_read_frame(format, packet) >= 0) {
    const bool ours = packet->stream_index == stream;
    const int sent = ours ? codec.avcodec_send_packet(decoder, packet) : 0;
    // The decoder holds its own reference to the data, and the next av_read_frame needs an empty
    // packet, so this one is released whatever came of it.
    codec.av_packet_unref(packet);
    if (!ours) continue;
    // A corrupt packet counts as fed: Receive then asks for the next one instead of ending the
    // stream there.
    return sent >= 0 || sent == AVERROR(EAGAIN) || sent == AVERROR_INVALIDDATA;
  }
  draining = true;
  // A null packet tells the decoder that no input follows, so it gives out the frames it held back
  // for reordering.
  return codec.avcodec_send_packet(decoder, nullptr) >= 0;
}

bool MediaDecoder::Receive() {
  for (;;) {
    const int got = codec.avcodec_receive_frame(decoder, frame);
    if (got == 0) return true;
    if (got != AVERROR(EAGAIN) || draining || !Feed()) return false;
  }
}

bool MediaDecoder::Rewind() {
  if (fmt.av_seek_frame(format, stream, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
  // Frames of the old position are dropped here; a decoder that has been drained also takes no
  // packets until it is flushed.
  codec.avcodec_flush_buffers(decoder);
  draining = false;
  return true;
}

}  // namespace ludora
