/*
 * Mixes voices into interleaved stereo, in blocks of at most kBlock frames. A block adds each
 * voice to the bus of its path, runs the path's effects there and adds the result to the
 * performance mix under gliding gains. The multimedia player has a separate mix that passes by the
 * paths and the master volume. A voice that ends or is stopped is only flagged, and its source
 * stays in the list until TakeFinished hands it out. Voices name their path by index, so a path
 * must not be cleared while unflagged voices still use it.
 */
#include "sound/mixer.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "platform/audio_device.h"
#include "sound/levels.h"

namespace ludora {
namespace {

// -10 dB, a gain of about 0.316. SetMaster multiplies it in, so a master of +1000 (about 3.16)
// ends up at 1.
constexpr int kHeadroomHundredths = -1000;
constexpr int64_t kMaxTail = int64_t{30} * kMixRate;
// Longer than the longest echo delay, so that the gap before an echo does
// not end the tail.
constexpr int64_t kQuietEnough = kMixRate * 5 / 2;
constexpr float kSilence = 1e-6f;
constexpr float kKnee = 0.9f;

// Leaves the signal untouched up to the knee and bends it smoothly towards
// full scale above, so that loud mixes do not wrap or click.
float Limit(float x) {
  const float a = std::abs(x);
  if (a <= kKnee) return x;
  // The curve leaves the knee with slope 1, so there is no corner: 1.0 becomes 0.9 + 0.1 *
  // tanh(1), about 0.976, and louder input approaches 1.
  return std::copysign(kKnee + (1 - kKnee) * std::tanh((a - kKnee) / (1 - kKnee)), x);
}

// Adds `bus` (channels 1 or 2) to stereo `out`, the gains going in a straight
// line from (l0, r0) to (l1, r1) over the block.
void AddRamped(float* out, const float* bus, int channels, int n, float l0, float r0, float l1, float r1) {
  const float dl = (l1 - l0) / static_cast<float>(n), dr = (r1 - r0) / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    // Counting from i + 1 lets the last frame reach the target and avoids repeating the previous
    // block's last gain: 0 to 1 over 4 frames gives 0.25, 0.5, 0.75, 1.
    const float gl = l0 + dl * static_cast<float>(i + 1), gr = r0 + dr * static_cast<float>(i + 1);
    // With one channel both indices name the same sample, so a mono bus feeds both sides.
    const float a = bus[i * channels], b = bus[i * channels + channels - 1];
    out[2 * i] += a * gl;
    out[2 * i + 1] += b * gr;
  }
}

}  // namespace

Mixer::Mixer()
    : performance_(2 * kBlock), player_(2 * kBlock), scratch_(2 * kBlock) {
  master_ = master_target_ = GainOfHundredths(kHeadroomHundredths);
}

// Null for a closed path or an index out of range, kPlayer included. The pointer holds only until
// OpenPath enlarges paths_.
Mixer::Path* Mixer::Find(int path) {
  return path >= 0 && path < static_cast<int>(paths_.size()) && paths_[path].open ? &paths_[path] : nullptr;
}
const Mixer::Path* Mixer::Find(int path) const {
  return path >= 0 && path < static_cast<int>(paths_.size()) && paths_[path].open ? &paths_[path] : nullptr;
}

void Mixer::OpenPath(int index, bool three_d) {
  if (index < 0) return;
  if (index >= static_cast<int>(paths_.size())) paths_.resize(static_cast<size_t>(index) + 1);
  // Voices still playing at this index would otherwise carry on through the new path.
  StopVoicesOf(index);
  Path& p = paths_[index];
  p = Path{};
  p.open = true;
  p.three_d = three_d;
  p.bus.assign(2 * kBlock, 0.0f);
  if (three_d) Replace3D(index);
  // Starting from the placement's gains keeps a 3D sound from gliding in from the default of 1.
  p.left = p.placement.left;
  p.right = p.placement.right;
}

void Mixer::ClosePath(int index) {
  if (!Find(index)) return;
  // Has to come before the slot is cleared: Stop ignores closed paths, and a voice left running
  // would write into an empty bus.
  Stop(index);
  paths_[index] = Path{};
}

void Mixer::SetVolume(int path, int hundredths, int ms) {
  Path* p = Find(path);
  if (!p) return;
  p->target = hundredths;
  p->fade_left = static_cast<int64_t>(std::max(ms, 0)) * kMixRate / 1000;
  // Even an immediate change is spread over one block by the gain ramp in FinishPath.
  if (p->fade_left == 0) p->volume = hundredths;
}

int Mixer::Volume(int path) const {
  const Path* p = Find(path);
  // During a fade this is the level reached so far, not the target.
  return p ? static_cast<int>(std::lround(p->volume)) : 0;
}

void Mixer::SetPan(int path, int hundredths) {
  if (Path* p = Find(path)) p->pan = hundredths;
}

int Mixer::Pan(int path) const {
  const Path* p = Find(path);
  return p ? p->pan : 0;
}

EffectChain Mixer::ReplaceEffects(int path, EffectChain chain) {
  Path* p = Find(path);
  if (!p) return chain;
  // After the swap the old chain is in the argument and leaves with it, so it is not freed here.
  // On a closed path the new chain itself comes back.
  std::swap(p->effects, chain);
  p->tail = p->quiet = 0;
  return chain;
}

EffectChain* Mixer::Effects(int path) {
  Path* p = Find(path);
  return p ? &p->effects : nullptr;
}

bool Mixer::ThreeD(int path) const {
  const Path* p = Find(path);
  return p && p->three_d;
}

Spatial3D* Mixer::Spatial(int path) {
  Path* p = Find(path);
  return p && p->three_d ? &p->spatial : nullptr;
}

void Mixer::Replace3D(int path) {
  if (Path* p = Find(path)) p->placement = Place(p->spatial);
}

void Mixer::Play(int path, std::unique_ptr<VoiceSource> source, bool primary) {
  if (!source || !Find(path)) return;
  source->SetTempo(tempo_);
  // Comes before the push, or the new voice would be stopped too.
  if (primary) StopWhere([](const Voice& v, int) { return v.primary; }, 0);
  voices_.push_back(Voice{path, std::move(source), primary});
}

void Mixer::PlayOnPlayer(std::unique_ptr<VoiceSource> source) {
  // Happens for a null source as well, which makes that a plain stop.
  StopPlayer();
  if (source) voices_.push_back(Voice{kPlayer, std::move(source)});
}

void Mixer::StopWhere(bool (*match)(const Voice&, int), int path) {
  for (Voice& v : voices_)
    if (match(v, path)) v.finished = true;
}

void Mixer::StopVoicesOf(int path) {
  StopWhere([](const Voice& v, int p) { return v.path == p; }, path);
}
void Mixer::Stop(int path) {
  // The check also keeps Stop(-1) from reaching the player's voice, whose path is -1.
  if (Find(path)) StopVoicesOf(path);
}
void Mixer::StopPlayer() { StopVoicesOf(kPlayer); }
void Mixer::StopAll() {
  StopWhere([](const Voice&, int) { return true; }, 0);
}

bool Mixer::HasVoices(int path) const {
  // A MIDI voice ringing out is still mixed but no longer counts as playing.
  return std::any_of(voices_.begin(), voices_.end(),
                     [path](const Voice& v) { return v.path == path && !v.finished && v.source->Playing(); });
}
bool Mixer::IsPlaying(int path) const { return Find(path) && HasVoices(path); }
bool Mixer::PlayerPlaying() const { return HasVoices(kPlayer); }

int Mixer::PlayingVoices() const {
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.finished && v.source->Playing(); }));
}

void Mixer::SetMaster(int hundredths) {
  // Only the target moves; the next block glides to it.
  master_target_ = GainOfHundredths(hundredths) * GainOfHundredths(kHeadroomHundredths);
}

void Mixer::SetTempo(double factor) {
  tempo_ = factor;
  for (Voice& v : voices_) v.source->SetTempo(factor);
}

std::vector<std::unique_ptr<VoiceSource>> Mixer::TakeFinished() {
  std::vector<std::unique_ptr<VoiceSource>> done;
  for (Voice& v : voices_)
    if (v.finished) done.push_back(std::move(v.source));
  // The sources have been moved out by now, so erasing frees none of them.
  std::erase_if(voices_, [](const Voice& v) { return v.finished; });
  return done;
}

// Decaying echoes and reverberation end in denormal numbers, which the
// processor handles many times slower; while mixing they count as zero.
class FlushDenormals {
 public:
#if defined(__SSE__)
  FlushDenormals() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | 0x8040); }  // flush to zero, denormals are zero
  ~FlushDenormals() { _mm_setcsr(saved_); }

 private:
  unsigned saved_;
#endif
};

void Mixer::Render(float* out, int frames) {
  FlushDenormals flush;
  while (frames > 0) {
    const int n = std::min(frames, kBlock);
    RenderBlock(out, n);
    out += 2 * n;
    frames -= n;
  }
}

void Mixer::RenderBlock(float* out, int n) {
  std::fill_n(performance_.begin(), 2 * n, 0.0f);
  std::fill_n(player_.begin(), 2 * n, 0.0f);
  // Cleared before the voices run: the flag tells the first voice to empty the bus and RunBus
  // whether there was any input.
  for (Path& p : paths_) p.touched = false;
  for (Voice& v : voices_)
    if (!v.finished) MixVoice(v, n);
  for (Path& p : paths_)
    if (p.open) FinishPath(p, n);
  const float m0 = master_, dm = (master_target_ - master_) / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    const float m = m0 + dm * static_cast<float>(i + 1);
    // The player joins after the master gain but before the limiter, which therefore sees the full
    // sum.
    out[2 * i] = Limit(performance_[2 * i] * m + player_[2 * i]);
    out[2 * i + 1] = Limit(performance_[2 * i + 1] * m + player_[2 * i + 1]);
  }
  master_ = master_target_;
}

void Mixer::MixVoice(Voice& v, int n) {
  // Indexed without Find: opening or closing a path flags its voices first, so an unflagged voice
  // has an open path.
  Path* p = v.path == kPlayer ? nullptr : &paths_[v.path];
  if (!p) {
    v.finished = !v.source->Mix(player_.data(), n, 1.0);
    return;
  }
  if (!p->touched) {
    std::fill_n(p->bus.begin(), (p->three_d ? 1 : 2) * n, 0.0f);
    p->touched = true;
  }
  if (!p->three_d) {
    v.finished = !v.source->Mix(p->bus.data(), n, 1.0);
    return;
  }
  // A 3D sound is placed as one point: its channels are mixed down.
  std::fill_n(scratch_.begin(), 2 * n, 0.0f);
  v.finished = !v.source->Mix(scratch_.data(), n, p->placement.rate);
  // The average of both channels: 0.8 and 0.2 give 0.5.
  for (int i = 0; i < n; ++i) p->bus[i] += 0.5f * (scratch_[2 * i] + scratch_[2 * i + 1]);
}

void Mixer::FinishPath(Path& p, int n) {
  if (p.fade_left > 0) {
    const int64_t step = std::min<int64_t>(n, p.fade_left);
    // Covers the matching share of what remains, a straight line in decibels: 0 to -1000 over 1024
    // frames gives -250, -500, -750, -1000 in blocks of 256. The last share is 1, so the target is
    // met.
    p.volume += (p.target - p.volume) * static_cast<double>(step) / static_cast<double>(p.fade_left);
    p.fade_left -= step;
  }
  const float volume = GainOfHundredths(p.volume);
  // A positive pan cuts the left side: 300 lowers it by 3 dB, a factor of about 0.708.
  float left = volume * (p.pan > 0 ? GainOfHundredths(-p.pan) : 1.0f);
  float right = volume * (p.pan < 0 ? GainOfHundredths(p.pan) : 1.0f);
  if (p.three_d) {
    left *= p.placement.left;
    right *= p.placement.right;
  }
  if (RunBus(p, n)) AddRamped(performance_.data(), p.bus.data(), p.three_d ? 1 : 2, n, p.left, p.right, left, right);
  // Kept up to date in silent blocks too, so the next voice does not glide in from old gains.
  p.left = left;
  p.right = right;
}

// Runs the path's effects over its bus; false when the path is silent (no
// voice and no effect tail still ringing).
bool Mixer::RunBus(Path& p, int n) {
  const int samples = (p.three_d ? 1 : 2) * n;
  if (p.touched) {
    // Each block with a voice renews the full tail.
    p.tail = p.effects.Empty() ? 0 : kMaxTail;
    p.quiet = 0;
    p.effects.Process(p.bus.data(), n);
    return true;
  }
  if (p.tail <= 0) return false;
  // The bus still holds the last block's output; silence has to go in so that only the ringing
  // comes out.
  std::fill_n(p.bus.begin(), samples, 0.0f);
  p.tail -= n;
  p.effects.Process(p.bus.data(), n);
  const bool quiet = std::all_of(p.bus.begin(), p.bus.begin() + samples, [](float x) { return std::abs(x) < kSilence; });
  // Only unbroken silence counts; one louder sample starts the count again.
  p.quiet = quiet ? p.quiet + n : 0;
  if (p.quiet >= kQuietEnough) p.tail = 0;
  return true;
}

}  // namespace ludora
