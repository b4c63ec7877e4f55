#include "script/value.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace ludora {

namespace {

// The shared empty string: its header lives in static storage and is marked
// immortal, so retaining and releasing it never frees anything.
struct EmptyBlock {
  alignas(RString) unsigned char bytes[sizeof(RString) + 1] = {};
};

}  // namespace

RString* RString::Make(std::string_view text, size_t capacity) {
  if (capacity == 0 && text.size() <= 1) {
    if (text.empty()) return const_cast<RString*>(Empty());
    return const_cast<RString*>(SingleByte(static_cast<uint8_t>(text[0])));
  }
  if (text.size() > kMaxStringSize) throw StringTooLong();
  const size_t room = std::max(std::min(capacity, kMaxStringSize), text.size());
  void* memory = std::malloc(sizeof(RString) + room + 1);
  if (memory == nullptr) throw std::bad_alloc();
  auto* s = new (memory) RString();
  s->size_ = text.size();
  s->capacity_ = room;
  if (!text.empty()) std::memcpy(s->MutableData(), text.data(), text.size());
  s->MutableData()[text.size()] = '\0';  // convenience for C interfaces; not part of the value
  return s;
}

const RString* RString::Empty() {
  static EmptyBlock block;
  static RString* empty = [] {
    auto* s = new (block.bytes) RString();
    s->immortal_ = 1;
    s->refs_ = 1u << 30;
    return s;
  }();
  return empty;
}

// One-byte strings (string_char_at, chr) are shared immortal blocks, so the
// commonest small results never allocate.
const RString* RString::SingleByte(uint8_t byte) {
  struct Block {
    alignas(RString) unsigned char bytes[sizeof(RString) + 2] = {};
  };
  static Block blocks[256];
  static RString* table = [] {
    for (int i = 0; i < 256; ++i) {
      auto* s = new (blocks[i].bytes) RString();
      s->immortal_ = 1;
      s->refs_ = 1u << 30;
      s->size_ = 1;
      s->capacity_ = 1;
      s->MutableData()[0] = static_cast<char>(i);
    }
    return reinterpret_cast<RString*>(blocks[0].bytes);
  }();
  (void)table;
  return reinterpret_cast<const RString*>(blocks[byte].bytes);
}

void RString::Free(const RString* s) {
  if (s->immortal_ != 0) {
    s->refs_ = 1u << 30;  // never reaches zero again in practice
    return;
  }
  s->~RString();
  std::free(const_cast<RString*>(s));
}

RString* RString::Append(RString* s, std::string_view tail) {
  if (tail.empty()) return s;
  const size_t needed = s->size_ + tail.size();
  if (needed > kMaxStringSize) throw StringTooLong();
  if (s->Unique() && s->immortal_ == 0 && needed <= s->capacity_) {
    // The tail may point into this very block (s += s): its bytes lie before
    // size_, so copying them past size_ never overlaps.
    std::memcpy(s->MutableData() + s->size_, tail.data(), tail.size());
    s->size_ = needed;
    s->MutableData()[needed] = '\0';
    return s;
  }
  // Growing geometrically keeps a loop of appends linear overall.
  const size_t capacity =
      s->Unique() && s->immortal_ == 0 ? std::max(needed, std::min(s->size_ * 2, kMaxStringSize)) : needed;
  RString* grown = Make(s->View(), std::max<size_t>(capacity, 16));
  std::memcpy(grown->MutableData() + grown->size_, tail.data(), tail.size());
  grown->size_ = needed;
  grown->MutableData()[needed] = '\0';
  s->Release();
  return grown;
}

void RValue::AppendText(std::string_view tail) {
  if (!IsString()) {
    SetString(tail);
    return;
  }
  str_ = RString::Append(str_, tail);
}

}  // namespace ludora
