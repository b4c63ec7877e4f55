/*
 * Reads and writes little-endian values at a moving position in a byte vector, and packs or
 * unpacks zlib data. Reads go through Require, so a short stream throws before the position moves.
 * Strings and blocks are a 32-bit length followed by their bytes; compressed blocks hold a zlib
 * stream inside such a block. Inflating is bounded by the caller's limit and by the thread's
 * innermost InflateBudget, which each successful call draws down.
 */
#include "base/stream.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "base/inflate_budget.h"

namespace ludora {

// Compares with what remains instead of adding to the position, so a huge size cannot wrap around
// and pass. After a Seek beyond the end, Remaining is 0 and only a size of 0 passes.
void CStream::Require(uint64_t size) const {
  if (size > Remaining()) throw StreamError("read past the end of the stream");
}

void CStream::ReadRaw(void* out, size_t size) {
  Require(size);
  if (size) std::memcpy(out, data_.data() + pos_, size);
  pos_ += size;
}

const uint8_t* CStream::ReadView(size_t size) {
  Require(size);
  const uint8_t* p = data_.data() + pos_;
  pos_ += size;
  return p;
}

void CStream::Skip(size_t size) {
  Require(size);
  pos_ += size;
}

void CStream::WriteRaw(const void* in, size_t size) {
  if (size == 0) return;
  // Overwrites in place and grows only for the part past the end: 4 bytes written at position 8 of
  // a 10-byte stream make it 12 long. A gap left by Seek is filled with zeros.
  if (pos_ + size > data_.size()) data_.resize(pos_ + size);
  std::memcpy(data_.data() + pos_, in, size);
  pos_ += size;
}

int32_t ReadInt(CStream& s) {
  const uint8_t* p = s.ReadView(4);
  // The bytes are widened to unsigned first, so the top one can be shifted into the sign bit.
  // Bytes 2C 01 00 00 give 300 on a host of either byte order.
  return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                              uint32_t(p[3]) << 24);
}

double ReadDouble(CStream& s) {
  const uint8_t* p = s.ReadView(8);
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | p[i];
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

bool ReadBool(CStream& s) { return ReadInt(s) > 0; }

// A stored length is trusted only once the bytes it claims are there, so a
// corrupt length never turns into a huge allocation.
static size_t ReadLength(CStream& s) {
  int32_t n = ReadInt(s);
  if (n < 0) throw StreamError("negative length");
  s.Require(static_cast<uint64_t>(n));
  return static_cast<size_t>(n);
}

std::string ReadString(CStream& s) {
  int32_t n = ReadInt(s);
  // Unlike ReadLength, a negative length is accepted here and read as an empty string.
  if (n <= 0) return {};
  s.Require(static_cast<uint64_t>(n));
  const uint8_t* p = s.ReadView(static_cast<size_t>(n));
  return std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
}

CStream ReadBlock(CStream& s) {
  size_t n = ReadLength(s);
  const uint8_t* p = s.ReadView(n);
  return CStream(p, n);
}

CStream ReadCompressedBlock(CStream& s, size_t limit) {
  size_t n = ReadLength(s);
  const uint8_t* p = s.ReadView(n);
  return CStream(Inflate(p, n, limit));
}

void SkipBlock(CStream& s) { s.Skip(ReadLength(s)); }

void WriteInt(CStream& s, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
  s.WriteRaw(b, 4);
}

void WriteDouble(CStream& s, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  uint8_t b[8];
  for (int i = 0; i < 8; ++i) b[i] = uint8_t(bits >> (8 * i));
  s.WriteRaw(b, 8);
}

void WriteBool(CStream& s, bool v) { WriteInt(s, v ? 1 : 0); }

void WriteString(CStream& s, std::string_view v) {
  WriteInt(s, static_cast<int32_t>(v.size()));
  s.WriteRaw(v.data(), v.size());
}

void WriteBlock(CStream& s, const uint8_t* bytes, size_t size) {
  WriteInt(s, static_cast<int32_t>(size));
  s.WriteRaw(bytes, size);
}

void WriteBlock(CStream& s, const CStream& block) {
  WriteBlock(s, block.Bytes().data(), block.Size());
}

void WriteCompressedBlock(CStream& s, const CStream& block, int level) {
  std::vector<uint8_t> packed = Deflate(block.Bytes().data(), block.Size(), level);
  WriteBlock(s, packed.data(), packed.size());
}

namespace {

thread_local InflateBudget* g_budget = nullptr;

}  // namespace

// A nested budget never gets more than its outer one has left, and the destructor charges the
// outer one for what was used. With 100 left outside, asking for 300 gives 100; after 40 are used,
// the outer budget drops to 60. Budgets must therefore end in the reverse order of their creation.
InflateBudget::InflateBudget(uint64_t bytes)
    : left_(g_budget ? std::min(bytes, g_budget->left_) : bytes), start_(left_), outer_(g_budget) {
  g_budget = this;
}
InflateBudget::~InflateBudget() {
  g_budget = outer_;
  if (outer_) outer_->left_ -= start_ - left_;
}
uint64_t* InflateBudget::Left() { return g_budget ? &g_budget->left_ : nullptr; }

namespace {

// Inflates into `out` until the stream ends or `out` holds `stop` bytes;
// more than `limit` bytes, or a corrupt or cut-short stream, throws.
void InflateInto(const uint8_t* bytes, size_t size, size_t stop, size_t limit, std::vector<uint8_t>& out) {
  uint64_t* budget = InflateBudget::Left();
  const size_t before = out.size();
  // A budget smaller than the room under `limit` takes its place: limit 1000 with 200 left in the
  // budget stops at 200. The min keeps the unsigned subtraction from wrapping.
  if (budget && *budget < limit - std::min<size_t>(limit, before)) {
    limit = before + static_cast<size_t>(*budget);
  }
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw StreamError("cannot start the decompressor");
  // Inflate through a small cache-resident chunk and append, so the result
  // is written once instead of being zero-filled first.
  uint8_t chunk[1 << 16];
  z.next_in = const_cast<Bytef*>(bytes);
  z.avail_in = static_cast<uInt>(size);
  int rc = Z_OK;
  while (rc != Z_STREAM_END && out.size() < stop) {
    z.next_out = chunk;
    z.avail_out = sizeof chunk;
    rc = inflate(&z, Z_NO_FLUSH);
    size_t produced = sizeof chunk - z.avail_out;
    // Checked before the chunk is appended, so `out` never grows past the limit.
    if (produced > limit - std::min(limit, out.size())) {
      inflateEnd(&z);
      throw StreamError(budget && out.size() + produced - before > *budget
                            ? "compressed blocks inflate past what their file can hold"
                            : "compressed block inflates past what its record can hold");
    }
    // The loop condition keeps out.size() below `stop`, so the subtraction cannot wrap. For a stop
    // of 100000, a full first chunk adds 65536 bytes and the second at most 34464.
    out.insert(out.end(), chunk, chunk + std::min(produced, stop - out.size()));
    // Z_BUF_ERROR or Z_OK with every input byte used and room left over
    // means the stream was cut short: never loop on it.
    bool starved = z.avail_in == 0 && z.avail_out != 0 && rc != Z_STREAM_END;
    // A stream that asks for a preset dictionary also ends here, since Z_NEED_DICT is none of the
    // accepted codes.
    if (starved || (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)) {
      inflateEnd(&z);
      throw StreamError("corrupt compressed block");
    }
  }
  inflateEnd(&z);
  if (budget) *budget -= out.size() - before;
}

}  // namespace

std::vector<uint8_t> Inflate(const uint8_t* bytes, size_t size, size_t limit) {
  std::vector<uint8_t> out;
  // Only a first guess that spares regrowth: 1000 packed bytes reserve 4064, and `limit` caps it.
  out.reserve(std::min(limit, size < (1u << 20) ? size * 4 + 64 : size * 3));
  InflateInto(bytes, size, SIZE_MAX, limit, out);
  return out;
}

std::vector<uint8_t> InflatePrefix(const uint8_t* bytes, size_t size, size_t count) {
  std::vector<uint8_t> out;
  out.reserve(std::min<size_t>(count, 1 << 16));
  // Decoding ends once `count` bytes are there, so damage further on in the block can go
  // unnoticed.
  InflateInto(bytes, size, count, SIZE_MAX, out);
  return out;
}

std::vector<uint8_t> Deflate(const uint8_t* bytes, size_t size, int level) {
  uLongf bound = compressBound(static_cast<uLong>(size));
  std::vector<uint8_t> out(bound);
  // compress2 replaces `bound`, the worst-case size, with the real one, to which the vector is
  // then cut.
  if (compress2(out.data(), &bound, bytes, static_cast<uLong>(size), level) != Z_OK)
    throw StreamError("compression failed");
  out.resize(bound);
  return out;
}

std::string StreamToHex(const CStream& s) {
  static const char digits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(s.Size() * 2);
  for (uint8_t b : s.Bytes()) {
    hex.push_back(digits[b >> 4]);
    hex.push_back(digits[b & 15]);
  }
  return hex;
}

static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw StreamError("not a hexadecimal digit");
}

void HexToStream(CStream& s, std::string_view hex) {
  s.Clear();
  std::vector<uint8_t>& bytes = s.Bytes();
  bytes.reserve(hex.size() / 2);
  // Digits are decoded straight into the stream, so a bad pair throws with the earlier bytes
  // already stored.
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(HexDigit(hex[i]) << 4 | HexDigit(hex[i + 1])));
  s.Seek(0);
}

}  // namespace ludora
