// Sound files into mixer input: libsndfile reads the sampled formats from
// memory, and the frames are brought to stereo at the mixing rate.
#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/audio_device.h"
#include "sound/decoded_sound.h"
#include "sound/memory_file.h"

namespace ludora {
namespace {

// The file's first two channels (a mono file on both sides).
std::vector<float> ToStereo(const std::vector<float>& in, int channels) {
  // The division drops an incomplete last frame.
  const size_t frames = in.size() / static_cast<size_t>(channels);
  std::vector<float> out(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    const float* f = &in[i * static_cast<size_t>(channels)];
    out[2 * i] = sound_detail::PlayableSample(f[0]);
    out[2 * i + 1] = sound_detail::PlayableSample(channels > 1 ? f[1] : f[0]);
  }
  return out;
}

// Cubic (Catmull-Rom) interpolation from `rate` to the mixing rate.
std::vector<float> Resample(const std::vector<float>& in, int rate) {
  const int64_t frames = static_cast<int64_t>(in.size() / 2);
  // Returning early on empty input also keeps the clamp below from getting an upper bound of -1.
  if (rate == kMixRate || frames == 0) return in;
  // Source frames per output frame: at half the mixing rate the step is 0.5, so 100 frames become
  // 200.
  const double step = static_cast<double>(rate) / kMixRate;
  const auto out_frames = static_cast<int64_t>(static_cast<double>(frames) / step);
  std::vector<float> out(static_cast<size_t>(out_frames) * 2);
  // Neighbours beyond either end repeat the first or last frame.
  auto at = [&](int64_t i, int ch) { return in[static_cast<size_t>(std::clamp<int64_t>(i, 0, frames - 1) * 2 + ch)]; };
  for (int64_t j = 0; j < out_frames; ++j) {
    const double pos = static_cast<double>(j) * step;
    const auto i = static_cast<int64_t>(pos);
    const auto t = static_cast<float>(pos - static_cast<double>(i));
    for (int ch = 0; ch < 2; ++ch) {
      const float p0 = at(i - 1, ch), p1 = at(i, ch), p2 = at(i + 1, ch), p3 = at(i + 2, ch);
      // Gives p1 at t = 0 and nears p2 as t nears 1, so the curve passes through the source
      // frames. With step 0.5, j = 3 falls at 1.5, halfway between frames 1 and 2.
      out[static_cast<size_t>(j * 2 + ch)] =
          p1 + 0.5f * t * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0)));
    }
  }
  return out;
}

uint32_t LittleEndian32(const uint8_t* p) {
  // The cast keeps a top byte of 128 or more from overflowing a signed int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

std::span<const uint8_t> FindMidiFile(std::span<const uint8_t> data) {
  auto is = [&](size_t at, const char* tag) {
    return data.size() >= at + 4 && std::memcmp(data.data() + at, tag, 4) == 0;
  };
  if (is(0, "MThd")) return data;
  if (!is(0, "RIFF") || !is(8, "RMID")) return {};
  // Chunks start after the 12-byte RIFF header, each with a 4-byte tag and a 4-byte size.
  for (size_t at = 12; at + 8 <= data.size();) {
    const uint32_t size = LittleEndian32(data.data() + at + 4);
    if (is(at, "data")) {
      // A size reaching past the end is cut to what is there: in 100 bytes, a chunk at 12 yields
      // at most 80.
      const size_t n = std::min<size_t>(size, data.size() - at - 8);
      std::span<const uint8_t> inner = data.subspan(at + 8, n);
      return inner.size() >= 4 && std::memcmp(inner.data(), "MThd", 4) == 0 ? inner : std::span<const uint8_t>{};
    }
    // RIFF pads odd chunks to an even length, so size 5 advances 14 bytes.
    at += 8 + static_cast<size_t>(size) + (size & 1);
  }
  return {};
}

std::shared_ptr<const Pcm> DecodeSampled(std::span<const uint8_t> data) {
  MemoryFile file{data};
  SF_INFO info;
  SNDFILE* sf = OpenMemoryFile(file, info);
  if (!sf) return nullptr;
  std::vector<float> interleaved;
  std::vector<float> chunk(static_cast<size_t>(4096) * static_cast<size_t>(info.channels));
  sf_count_t got;
  // The call counts frames, not floats, hence the factor of channels when appending. A result of 0
  // or less ends the loop, and what was read so far is kept.
  while ((got = Sndfile()->sf_readf_float(sf, chunk.data(), 4096)) > 0)
    interleaved.insert(interleaved.end(), chunk.begin(), chunk.begin() + got * info.channels);
  Sndfile()->sf_close(sf);
  auto pcm = std::make_shared<Pcm>();
  // Stereo comes first because Resample assumes two floats per frame.
  pcm->samples = Resample(ToStereo(interleaved, info.channels), info.samplerate);
  return pcm;
}

// Short sounds are decoded once; long ones (music, mostly) would take too
// much memory decoded and are kept as they are, to be decoded while playing.
DecodedSound DecodeSound(std::span<const uint8_t> data) {
  DecodedSound out;
  std::span<const uint8_t> midi = FindMidiFile(data);
  if (!midi.empty()) {
    // The span only views the caller's data, so the bytes are copied, without any RIFF wrapper.
    out.midi = std::make_shared<const std::vector<uint8_t>>(midi.begin(), midi.end());
    return out;
  }
  MemoryFile file{data};
  SF_INFO info;
  // Opened only to learn the length; DecodeSampled opens the data again for itself.
  SNDFILE* sf = OpenMemoryFile(file, info);
  if (!sf) return out;
  Sndfile()->sf_close(sf);
  // An unknown or zero frame count is treated as long. At 44100 Hz the limit is 441000 frames, and
  // a sound of exactly that length is still decoded whole.
  const bool long_sound = info.frames <= 0 || info.frames > static_cast<sf_count_t>(kStreamAfterSeconds) * info.samplerate;
  if (long_sound) {
    out.encoded = std::make_shared<const std::vector<uint8_t>>(data.begin(), data.end());
  } else {
    out.pcm = DecodeSampled(data);
  }
  return out;
}

}  // namespace ludora
