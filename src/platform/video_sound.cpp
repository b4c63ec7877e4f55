#include "platform/video_sound.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/audio_device.h"
#include "platform/video_library.h"

namespace ludora {

struct VideoSound::Impl : MediaDecoder {
  Impl(const AvFormatLibrary& f, const AvCodecLibrary& c, const AvUtilLibrary& u, const SwResampleLibrary& s)
      : MediaDecoder(f, c, u), swr(s) {}
  ~Impl() {
    if (resampler != nullptr) swr.swr_free(&resampler);
  }

  const SwResampleLibrary& swr;
  SwrContext* resampler = nullptr;
  bool ended = false;
  bool mono = false;  // converted to one channel, then doubled
  std::vector<float> pending;  // converted frames not yet read
  size_t pending_at = 0;       // floats of `pending` already read

  bool Start(const std::string& path) {
    if (!OpenStream(path, AVMEDIA_TYPE_AUDIO)) return false;
    if (decoder->sample_rate <= 0 || decoder->ch_layout.nb_channels <= 0) return false;
    return MakeResampler();
  }

  // From the decoder's layout, rate and sample format to stereo floats at
  // the mixing rate; a file that leaves its layout open gets the usual one
  // for its count of channels. Mono stays mono here and is copied to both
  // sides afterwards: the resampler would spread it 3 dB lower, and a mono
  // sound plays at its stored level on each side like the game's own sounds.
  bool MakeResampler() {
    AVChannelLayout in = decoder->ch_layout;
    if (in.order == AV_CHANNEL_ORDER_UNSPEC) util.av_channel_layout_default(&in, in.nb_channels);
    mono = in.nb_channels == 1;
    AVChannelLayout out{};
    util.av_channel_layout_default(&out, mono ? 1 : kMixChannels);
    if (swr.swr_alloc_set_opts2(&resampler, &out, AV_SAMPLE_FMT_FLT, kMixRate, &in, decoder->sample_fmt,
                                decoder->sample_rate, 0, nullptr) < 0)
      return false;
    return swr.swr_init(resampler) >= 0;
  }

  // Converts the next decoded frame into `pending`; false at the end.
  bool Refill() {
    if (Receive()) return Convert(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    return Flush();
  }

  bool Convert(const uint8_t** in, int count) {
    // Room for the frame at the new rate and what the resampler held back.
    const int room = static_cast<int>(static_cast<int64_t>(count) * kMixRate / decoder->sample_rate) + 256;
    pending.resize(static_cast<size_t>(room) * kMixChannels);
    uint8_t* out = reinterpret_cast<uint8_t*>(pending.data());
    const int result = swr.swr_convert(resampler, &out, room, in, count);
    const int made = std::max(result, 0);
    if (mono)  // from the back, so that no sample is overwritten before it is copied
      for (int i = made - 1; i >= 0; --i) pending[2 * i] = pending[2 * i + 1] = pending[i];
    pending.resize(static_cast<size_t>(made) * kMixChannels);
    pending_at = 0;
    return result >= 0;
  }

  // The resampler's last frames once the decoder has none.
  bool Flush() {
    if (ended) return false;
    ended = true;
    return Convert(nullptr, 0) && !pending.empty();
  }
};

std::unique_ptr<VideoSound> VideoSound::Open(const std::string& path) {
  const AvFormatLibrary* fmt = AvFormat();
  const AvCodecLibrary* codec = AvCodec();
  const AvUtilLibrary* util = AvUtil();
  const SwResampleLibrary* swr = SwResample();
  if (fmt == nullptr || codec == nullptr || util == nullptr || swr == nullptr || path.empty()) return nullptr;
  util->av_log_set_level(AV_LOG_QUIET);
  auto impl = std::make_unique<Impl>(*fmt, *codec, *util, *swr);
  if (!impl->Start(path)) return nullptr;
  return std::unique_ptr<VideoSound>(new VideoSound(std::move(impl)));
}

VideoSound::VideoSound(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VideoSound::~VideoSound() = default;

int VideoSound::Read(float* out, int frames) {
  Impl& s = *impl_;
  int done = 0;
  while (done < frames) {
    if (s.pending_at == s.pending.size()) {
      // A frame may convert to nothing while the resampler fills; go on.
      if (!s.Refill()) break;
      continue;
    }
    const size_t wanted = static_cast<size_t>(frames - done) * kMixChannels;
    const size_t n = std::min(wanted, s.pending.size() - s.pending_at);
    std::memcpy(out + static_cast<size_t>(done) * kMixChannels, s.pending.data() + s.pending_at, n * sizeof(float));
    s.pending_at += n;
    done += static_cast<int>(n / kMixChannels);
  }
  return done;
}

bool VideoSound::Rewind() {
  Impl& s = *impl_;
  if (!s.MediaDecoder::Rewind()) return false;
  s.ended = false;
  s.pending.clear();
  s.pending_at = 0;
  // Drops what the resampler held of the old position.
  s.swr.swr_free(&s.resampler);
  return s.MakeResampler();
}

}  // namespace ludora
