// Little-endian reading and writing of the bytes peers exchange. The reader
// never reads past its end: a short read marks it failed and yields zeros,
// so a decoder checks `ok()` once at the end instead of after every field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace ludora::multiplayer_detail {

class ByteWriter {
 public:
  void U8(uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
  void U16(uint16_t v) { Little(v, 2); }
  void U32(uint32_t v) { Little(v, 4); }
  void I32(int32_t v) { Little(static_cast<uint32_t>(v), 4); }
  void F64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    Little(bits, 8);
  }
  void Bytes(std::string_view b) { bytes_.append(b); }
  // A text with a 16-bit length, cut to `limit` bytes.
  void ShortText(std::string_view text, size_t limit) {
    text = text.substr(0, limit);
    U16(static_cast<uint16_t>(text.size()));
    Bytes(text);
  }
  const std::string& bytes() const { return bytes_; }
  std::string Take() { return std::move(bytes_); }

 private:
  void Little(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) bytes_.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  }
  std::string bytes_;
};

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  uint8_t U8() { return static_cast<uint8_t>(Little(1)); }
  uint16_t U16() { return static_cast<uint16_t>(Little(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Little(4)); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  double F64() {
    const uint64_t bits = Little(8);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  // `n` bytes, or nothing (and failed) when fewer are left.
  std::string_view Bytes(size_t n) {
    if (!Has(n)) return {};
    const auto* at = reinterpret_cast<const char*>(bytes_.data() + pos_);
    pos_ += n;
    return {at, n};
  }
  // A text with a 16-bit length of at most `limit` bytes.
  std::string_view ShortText(size_t limit) {
    const uint16_t n = U16();
    if (n > limit) ok_ = false;
    return ok_ ? Bytes(n) : std::string_view();
  }
  size_t left() const { return bytes_.size() - pos_; }
  bool ok() const { return ok_; }
  // Every byte read and none failed.
  bool done() const { return ok_ && pos_ == bytes_.size(); }

 private:
  bool Has(size_t n) {
    if (ok_ && n <= left()) return true;
    ok_ = false;
    return false;
  }
  uint64_t Little(int n) {
    if (!Has(static_cast<size_t>(n))) return 0;
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= uint64_t{bytes_[pos_ + i]} << (8 * i);
    pos_ += static_cast<size_t>(n);
    return v;
  }
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  bool ok_ = true;
};

inline std::span<const uint8_t> AsBytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

}  // namespace ludora::multiplayer_detail
