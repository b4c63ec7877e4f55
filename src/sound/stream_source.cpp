// Long sounds decoded while they play, a chunk at a time, and brought to the
// mixing rate by linear interpolation between neighbouring frames.
#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/audio_device.h"
#include "sound/memory_file.h"
#include "sound/voice_source.h"

namespace ludora {
namespace {

constexpr sf_count_t kChunkFrames = 2048;

// Holds two neighbouring source frames and a position from 0 up to 1 between them. Mix moves the
// position along, Next shifts in frames from the chunk, and Refill decodes the next chunk. Open
// must succeed before Mix is called.
class StreamSource final : public VoiceSource {
 public:
  StreamSource(std::shared_ptr<const std::vector<uint8_t>> data, bool loop)
      : data_(std::move(data)), file_{*data_}, loop_(loop) {}
  ~StreamSource() override {
    if (sf_) Sndfile()->sf_close(sf_);
  }
  // A copy would close the same sf_ twice.
  StreamSource(const StreamSource&) = delete;
  StreamSource& operator=(const StreamSource&) = delete;

  bool Open() {
    sf_ = OpenMemoryFile(file_, info_);
    if (!sf_) return false;
    chunk_.resize(static_cast<size_t>(kChunkFrames) * static_cast<size_t>(info_.channels));
    if (!Next(a_)) return false;
    // A sound of a single frame interpolates between that frame and itself.
    if (!Next(b_)) b_ = a_;
    return true;
  }

  bool Mix(float* out, int frames, double rate) override {
    // Source frames per output frame: a file at half of kMixRate gives 0.5 at rate 1, so each
    // source frame spans two output frames.
    const double step = static_cast<double>(info_.samplerate) / kMixRate * rate;
    for (int i = 0; i < frames; ++i) {
      const auto t = static_cast<float>(position_);
      out[2 * i] += a_[0] + t * (b_[0] - a_[0]);
      out[2 * i + 1] += a_[1] + t * (b_[1] - a_[1]);
      position_ += step;
      // A step above 1 passes several frames: position 0.5 plus 2.25 is 2.75, which takes two
      // frames and leaves 0.75.
      while (position_ >= 1) {
        position_ -= 1;
        a_ = b_;
        if (!Next(b_)) return false;
      }
    }
    return true;
  }

 private:
  using Frame = std::array<float, 2>;

  bool Next(Frame& f) {
    if (at_ == have_ && !Refill()) return false;
    const float* p = &chunk_[static_cast<size_t>(at_ * info_.channels)];
    // Mono goes to both sides; channels beyond the second are dropped.
    f = {sound_detail::PlayableSample(p[0]), sound_detail::PlayableSample(info_.channels > 1 ? p[1] : p[0])};
    ++at_;
    return true;
  }

  // The next chunk; a looping sound starts over at its end.
  bool Refill() {
    at_ = 0;
    have_ = std::max<sf_count_t>(0, Sndfile()->sf_readf_float(sf_, chunk_.data(), kChunkFrames));
    // Rewinds only once, so a file that yields no frames ends instead of looping forever.
    if (have_ == 0 && loop_ && Sndfile()->sf_seek(sf_, 0, SEEK_SET) == 0)
      have_ = std::max<sf_count_t>(0, Sndfile()->sf_readf_float(sf_, chunk_.data(), kChunkFrames));
    return have_ > 0;
  }

  // Declared before file_, which is initialised from it.
  std::shared_ptr<const std::vector<uint8_t>> data_;
  MemoryFile file_;
  bool loop_;
  SF_INFO info_{};
  SNDFILE* sf_ = nullptr;
  std::vector<float> chunk_;
  sf_count_t at_ = 0, have_ = 0;
  Frame a_{}, b_{};
  double position_ = 0;  // between a_ and b_
};

}  // namespace

std::unique_ptr<VoiceSource> MakeStreamSource(std::shared_ptr<const std::vector<uint8_t>> file, bool loop) {
  if (!file) return nullptr;
  auto source = std::make_unique<StreamSource>(std::move(file), loop);
  if (!source->Open()) return nullptr;
  return source;
}

}  // namespace ludora
