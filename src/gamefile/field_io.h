// The visitors that read and write a record's field list in the stored form.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/stream.h"
#include "gamefile/record_fields.h"
#include "gamefile/record_io.h"
#include "gamefile/record_io_internal.h"

namespace ludora::record_io {

// Fields land one by one, so data that ends early leaves the rest at their
// defaults before the StreamError is raised. A value the runner cannot hold
// stops the walk: the fields after it are left alone and ok() is false.
class FieldReader {
 public:
  explicit FieldReader(CStream& in) : in_(in) {}
  bool ok() const { return ok_; }

  // Once ok_ is false no overload touches the stream, so it stays just past the refused value and
  // later members keep what they held.
  void operator()(const char*, int32_t& v) { if (ok_) v = ReadInt(in_); }
  void operator()(const char*, bool& v) { if (ok_) v = ReadBool(in_); }
  void operator()(const char*, double& v) { if (ok_) v = ReadDouble(in_); }
  void operator()(const char*, std::string& v) { if (ok_) v = ReadString(in_); }
  void Ref(const char* key, int32_t& v, RefKind) { (*this)(key, v); }
  void ApplyTo(const char* key, int32_t& v) { (*this)(key, v); }
  // The file holds an int32_t, which a double represents exactly, so a value written by
  // FieldWriter::Whole reads back unchanged.
  void Whole(const char*, double& v) { if (ok_) v = ReadInt(in_); }
  void Count(const char* key, int32_t& v, int32_t max) {
    (*this)(key, v);
    // Both ends are allowed: with max 16, 0 and 16 pass while -1 and 17 fail. The refused number
    // is already in v by then, so a record must not be used after a failed walk.
    if (v < 0 || v > max) ok_ = false;
  }

  void Stored(bool& v) { (*this)("", v); }
  void Stored(std::string& v) { (*this)("", v); }
  void Stored(std::optional<TBitmap32>& image) { if (ok_) image = ReadImage(in_); }
  void Stored(std::vector<uint8_t>& bytes) { if (ok_) bytes = ReadBlock(in_).TakeBytes(); }
  template <size_t N>
  void Stored(std::array<int32_t, N>& values) {
    if (!ok_) return;
    // Asks for the whole array at once, 68 bytes for 17 values, before the first element is
    // overwritten.
    in_.Require(N * 4);
    for (int32_t& v : values) v = ReadInt(in_);
  }
  template <class T>
  void Stored(std::vector<T>& list, int32_t max) {
    if (!ok_) return;
    int32_t n = ReadCount(in_, 4);
    // Checked before the resize, so a count over the limit allocates nothing and leaves the list
    // as it was.
    if (n > max) {
      ok_ = false;
      return;
    }
    list.resize(static_cast<size_t>(n));
    for (T& item : list) (*this)("", item);
  }
  void Confirm(bool& flag) {
    // Starting from `flag` keeps it unchanged when ok_ is already false and the read is skipped.
    // Otherwise a true flag with a stored 0 becomes false, and a false flag stays false though the
    // stored value is still consumed.
    bool also = flag;
    (*this)("", also);
    flag = flag && also;
  }

 private:
  CStream& in_;
  bool ok_ = true;
};

// Writes what FieldReader expects, in the same order. It has no ok() and ignores the largest
// counts, so whoever fills a record must keep its counts within them for the result to be
// readable.
class FieldWriter {
 public:
  explicit FieldWriter(CStream& out) : out_(out) {}

  void operator()(const char*, int32_t v) { WriteInt(out_, v); }
  void operator()(const char*, bool v) { WriteBool(out_, v); }
  void operator()(const char*, double v) { WriteDouble(out_, v); }
  void operator()(const char*, const std::string& v) { WriteString(out_, v); }
  void Ref(const char*, int32_t v, RefKind) { WriteInt(out_, v); }
  void ApplyTo(const char*, int32_t v) { WriteInt(out_, v); }
  void Whole(const char*, double v) { WriteInt(out_, StoredInt(v)); }
  void Count(const char*, int32_t v, int32_t) { WriteInt(out_, v); }

  void Stored(bool v) { WriteBool(out_, v); }
  void Stored(const std::string& v) { WriteString(out_, v); }
  void Stored(const std::optional<TBitmap32>& image) { WriteImage(out_, image); }
  void Stored(const std::vector<uint8_t>& bytes) { WriteBlock(out_, bytes.data(), bytes.size()); }
  template <size_t N>
  void Stored(const std::array<int32_t, N>& values) {
    for (int32_t v : values) WriteInt(out_, v);
  }
  template <class T>
  void Stored(const std::vector<T>& list, int32_t) {
    WriteCount(out_, list.size());
    for (const T& item : list) (*this)("", item);
  }
  void Confirm(bool flag) { WriteBool(out_, flag); }

 private:
  CStream& out_;
};

// False means a value was refused and the record is only partly filled; a StreamError passes
// through to the caller.
template <class R>
bool ReadFields(CStream& s, R& record) {
  FieldReader reader(s);
  Fields(reader, record);
  return reader.ok();
}

template <class R>
void WriteFields(CStream& s, const R& record) {
  FieldWriter writer(s);
  Fields(writer, record);
}

}  // namespace ludora::record_io
