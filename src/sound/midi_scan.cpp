/*
 * Walks the chunks of a MIDI file and measures each track by adding up the delta times before its
 * events. MidiLengthTicks checks the header, gives the body of each track chunk to a TrackReader
 * and keeps the longest result. Any broken event or chunk makes the whole answer empty, not just
 * that track's.
 */
#include "sound/midi_scan.h"

#include <climits>
#include <cstring>

namespace ludora {
namespace {

constexpr int64_t kMaxTicks = INT_MAX;

uint32_t BigEndian32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

class TrackReader {
 public:
  explicit TrackReader(std::span<const uint8_t> track) : data_(track) {}

  // The tick of the track's end; nothing when it is broken.
  std::optional<int64_t> Length() {
    int64_t ticks = 0;
    for (;;) {
      const std::optional<uint32_t> delta = Number();
      if (!delta) return std::nullopt;
      ticks += *delta;
      // Checked after each delta, which is below 2^28, so the sum cannot overflow.
      if (ticks > kMaxTicks) return std::nullopt;
      const Event event = NextEvent();
      if (event == Event::kBroken) return std::nullopt;
      if (event == Event::kEnd) return ticks;
    }
  }

 private:
  enum class Event { kOther, kEnd, kBroken };

  bool Byte(uint8_t& b) {
    if (at_ >= data_.size()) return false;
    b = data_[at_++];
    return true;
  }
  bool Skip(uint64_t n) {
    // Compares with what is left instead of adding to at_, which could wrap; at_ never passes the
    // size.
    if (n > data_.size() - at_) return false;
    at_ += n;
    return true;
  }
  // A variable-length number of at most four bytes.
  std::optional<uint32_t> Number() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t b;
      if (!Byte(b)) return std::nullopt;
      // Seven bits per byte, highest first: 0x81 0x48 gives 1 * 128 + 72 = 200.
      value = (value << 7) | (b & 0x7F);
      if ((b & 0x80) == 0) return value;
    }
    return std::nullopt;
  }

  Event NextEvent() {
    uint8_t status;
    if (!Byte(status)) return Event::kBroken;
    if (status < 0x80) {  // running status: this was the first data byte
      if (running_ == 0) return Event::kBroken;
      // Steps back so that the Skip below counts this data byte too.
      --at_;
      status = running_;
    }
    if (status == 0xFF) return Meta();
    if (status == 0xF0 || status == 0xF7) {
      running_ = 0;
      const std::optional<uint32_t> n = Number();
      return n && Skip(*n) ? Event::kOther : Event::kBroken;
    }
    if (status >= 0xF0) return Event::kBroken;
    running_ = status;
    const int kind = status & 0xF0;
    // Program change and channel pressure carry one data byte, the other channel messages two.
    return Skip(kind == 0xC0 || kind == 0xD0 ? 1 : 2) ? Event::kOther : Event::kBroken;
  }

  Event Meta() {
    running_ = 0;
    uint8_t type;
    const std::optional<uint32_t> n = Byte(type) ? Number() : std::nullopt;
    if (!n || *n > data_.size() - at_) return Event::kBroken;
    const uint8_t* body = data_.data() + at_;
    at_ += *n;
    if (type == 0x2F) return Event::kEnd;
    // The length is tested first, so the three body bytes are read only when they exist.
    if (type == 0x51 && (*n != 3 || (body[0] | body[1] | body[2]) == 0)) return Event::kBroken;
    return Event::kOther;
  }

  std::span<const uint8_t> data_;
  size_t at_ = 0;
  uint8_t running_ = 0;
};

}  // namespace

std::optional<int64_t> MidiLengthTicks(std::span<const uint8_t> smf) {
  static constexpr uint8_t kHeader[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
  if (smf.size() < 14 || std::memcmp(smf.data(), kHeader, sizeof kHeader) != 0) return std::nullopt;
  const int format = (smf[8] << 8) | smf[9];
  const int tracks = (smf[10] << 8) | smf[11];
  const int division = (smf[12] << 8) | smf[13];
  if (format > 2 || division == 0 || (division & 0x8000) != 0) return std::nullopt;
  int64_t longest = 0;
  size_t at = 14;
  // Only MTrk chunks count; others are stepped over, and bytes after the last announced track are
  // not looked at. With no tracks announced the result is 0.
  for (int found = 0; found < tracks;) {
    if (smf.size() - at < 8) return std::nullopt;
    const uint64_t size = BigEndian32(smf.data() + at + 4);
    // Keeps at within the file, so the subtractions here cannot wrap.
    if (size > smf.size() - at - 8) return std::nullopt;
    if (std::memcmp(smf.data() + at, "MTrk", 4) == 0) {
      const std::optional<int64_t> ticks = TrackReader(smf.subspan(at + 8, size)).Length();
      if (!ticks) return std::nullopt;
      longest = std::max(longest, *ticks);
      ++found;
    }
    at += 8 + size;
  }
  return longest;
}

}  // namespace ludora
