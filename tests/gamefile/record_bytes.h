// A small builder of stored bytes for tests that hand-craft records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/stream.h"

namespace ludora::test {

class Bytes {
 public:
  Bytes& Int(int32_t v) { WriteInt(s_, v); return *this; }
  Bytes& Ints(std::initializer_list<int32_t> vs) { for (int32_t v : vs) Int(v); return *this; }
  Bytes& Repeat(int32_t v, size_t n) { while (n--) Int(v); return *this; }
  Bytes& Bool(bool v) { WriteBool(s_, v); return *this; }
  Bytes& Dbl(double v) { WriteDouble(s_, v); return *this; }
  Bytes& Str(const std::string& v) { WriteString(s_, v); return *this; }
  Bytes& Block(const Bytes& b) { WriteBlock(s_, b.s_); return *this; }
  Bytes& ZBlock(const Bytes& b) { WriteCompressedBlock(s_, b.s_); return *this; }
  Bytes& Raw(const std::vector<uint8_t>& v) { s_.WriteRaw(v.data(), v.size()); return *this; }
  // The bytes as a stream ready to be read from the start.
  CStream Stream() const { CStream s(s_.Bytes()); return s; }
  const std::vector<uint8_t>& Data() const { return s_.Bytes(); }

 private:
  CStream s_;
};

}  // namespace ludora::test
