// In-memory byte stream and the little-endian primitives every stored
// format of the runner is made of: the game data, saved games and the text
// form of data structures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ludora {

// Raised by every read that runs past the end of its stream or meets data
// that cannot be what it claims to be (a corrupt zlib stream, a negative
// length). Loaders catch it at the outermost level and report a corrupt file.
class StreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CStream {
 public:
  CStream() = default;
  explicit CStream(std::vector<uint8_t> bytes) : data_(std::move(bytes)) {}
  CStream(const uint8_t* bytes, size_t size) : data_(bytes, bytes + size) {}

  size_t Size() const { return data_.size(); }
  size_t Position() const { return pos_; }
  size_t Remaining() const { return pos_ < data_.size() ? data_.size() - pos_ : 0; }
  void Seek(size_t pos) { pos_ = pos; }
  void Clear() { data_.clear(); pos_ = 0; }

  const std::vector<uint8_t>& Bytes() const { return data_; }
  std::vector<uint8_t>& Bytes() { return data_; }
  std::vector<uint8_t> TakeBytes() { pos_ = 0; return std::move(data_); }

  // Raw access; ReadRaw throws StreamError when fewer than size bytes remain.
  void ReadRaw(void* out, size_t size);
  const uint8_t* ReadView(size_t size);  // pointer into the stream, valid until it changes
  void WriteRaw(const void* in, size_t size);
  void Skip(size_t size);

  // Throws StreamError unless at least size bytes remain; readers call it
  // before allocating anything whose size came from the data.
  void Require(uint64_t size) const;

 private:
  std::vector<uint8_t> data_;
  size_t pos_ = 0;
};

int32_t ReadInt(CStream& s);
double ReadDouble(CStream& s);
bool ReadBool(CStream& s);          // true when the stored int is greater than 0
std::string ReadString(CStream& s); // a length of 0 or less is the empty string
CStream ReadBlock(CStream& s);
// Throws StreamError when the block is corrupt or inflates to more than
// `limit` bytes, so a small block cannot claim gigabytes.
CStream ReadCompressedBlock(CStream& s, size_t limit = SIZE_MAX);
// Steps over a (compressed or plain) block without looking inside.
void SkipBlock(CStream& s);

void WriteInt(CStream& s, int32_t v);
void WriteDouble(CStream& s, double v);
void WriteBool(CStream& s, bool v);
void WriteString(CStream& s, std::string_view v);
void WriteBlock(CStream& s, const CStream& block);
void WriteBlock(CStream& s, const uint8_t* bytes, size_t size);
void WriteCompressedBlock(CStream& s, const CStream& block, int level = 6);

// zlib helpers shared by the stream, the PNG writer and the benchmarks.
std::vector<uint8_t> Inflate(const uint8_t* bytes, size_t size, size_t limit = SIZE_MAX);
// The first `count` inflated bytes (all of them when the block is shorter).
std::vector<uint8_t> InflatePrefix(const uint8_t* bytes, size_t size, size_t count);
std::vector<uint8_t> Deflate(const uint8_t* bytes, size_t size, int level = 6);

std::string StreamToHex(const CStream& s);
// Clears the stream and refills it from pairs of hex digits; a trailing odd
// character is ignored, a pair that is not hexadecimal throws StreamError.
void HexToStream(CStream& s, std::string_view hex);

}  // namespace ludora
