// RValue, the one value type of the game's scripting language: a real or a
// byte string. Strings are immutable, reference-counted blocks, so copying a
// value never copies text; an owner that holds the only reference may append
// in place (the `s += t` fast path).
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "script/messages.h"

namespace ludora {

// The longest string a value may hold. Operations that would make a longer
// one fail with a run-time error instead of exhausting memory.
inline constexpr size_t kMaxStringSize = size_t{256} << 20;

// Thrown when a string block would pass kMaxStringSize; the executor reports
// its message as a run-time error of the statement running.
class StringTooLong : public std::length_error {
 public:
  StringTooLong() : std::length_error(msg::Text(msg::kStringResultTooLong).data()) {}
};

// Header of a heap block followed by the bytes of the string.
class RString {
 public:
  static RString* Make(std::string_view text, size_t capacity = 0);
  static const RString* Empty();  // shared, never freed
  static const RString* SingleByte(uint8_t byte);  // shared, never freed

  std::string_view View() const { return {Data(), size_}; }
  const char* Data() const { return reinterpret_cast<const char*>(this + 1); }
  size_t Size() const { return size_; }

  void Retain() const { ++refs_; }
  void Release() const {
    if (--refs_ == 0) Free(this);
  }
  bool Unique() const { return refs_ == 1; }

  // Appends when this block is uniquely owned and has room, otherwise makes
  // a new block (released by the caller's value). Returns the block to keep.
  static RString* Append(RString* s, std::string_view tail);

 private:
  RString() = default;
  static void Free(const RString* s);
  char* MutableData() { return reinterpret_cast<char*>(this + 1); }

  mutable uint32_t refs_ = 1;  // the runtime is single-threaded
  uint32_t immortal_ = 0;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// Unset marks a register of the bytecode executor whose `var` local was
// never written; it never leaves the executor's registers.
enum class Kind : uint8_t { Real = 0, String = 1, Unset = 2 };

class RValue {
 public:
  RValue() : kind_(Kind::Real), real_(0) {}
  RValue(double d) : kind_(Kind::Real), real_(d) {}  // NOLINT: reals convert freely
  explicit RValue(std::string_view text) : kind_(Kind::String), str_(RString::Make(text)) {}
  explicit RValue(RString* adopted) : kind_(Kind::String), str_(adopted) {}
  static RValue Str(std::string_view text) { return RValue(text); }
  static RValue MakeUnset() {
    RValue v;
    v.kind_ = Kind::Unset;
    return v;
  }

  RValue(const RValue& o) : kind_(o.kind_), bits_(o.bits_) {
    if (IsString()) str_->Retain();
  }
  RValue(RValue&& o) noexcept : kind_(o.kind_), bits_(o.bits_) { o.kind_ = Kind::Real; o.real_ = 0; }
  RValue& operator=(const RValue& o) {
    if (o.IsString()) o.str_->Retain();
    Drop();
    kind_ = o.kind_;
    bits_ = o.bits_;
    return *this;
  }
  RValue& operator=(RValue&& o) noexcept {
    if (this != &o) {
      Drop();
      kind_ = o.kind_;
      bits_ = o.bits_;
      o.kind_ = Kind::Real;
      o.real_ = 0;
    }
    return *this;
  }
  ~RValue() { Drop(); }

  Kind kind() const { return kind_; }
  bool IsReal() const { return kind_ == Kind::Real; }
  bool IsString() const { return kind_ == Kind::String; }
  bool IsUnset() const { return kind_ == Kind::Unset; }
  // The real of a value known to be real (the executor's fast paths).
  double RawReal() const { return real_; }
  // Stores a real into a value known not to hold a string.
  void PutReal(double d) {
    kind_ = Kind::Real;
    real_ = d;
  }

  // The field the kind does not select reads as 0 or "".
  double Real() const { return IsReal() ? real_ : 0.0; }
  std::string_view Text() const { return IsString() ? str_->View() : std::string_view(); }
  std::string TextCopy() const { return std::string(Text()); }
  const RString* StringBlock() const { return IsString() ? str_ : nullptr; }

  void SetReal(double d) { Drop(); kind_ = Kind::Real; real_ = d; }
  void SetUnset() { Drop(); kind_ = Kind::Unset; real_ = 0; }
  void SetString(std::string_view text) { Drop(); kind_ = Kind::String; str_ = RString::Make(text); }
  // Appends to a string value, in place when this value holds the only reference.
  void AppendText(std::string_view tail);

 private:
  void Drop() {
    if (IsString()) str_->Release();
  }

  Kind kind_;
  union {
    double real_;
    RString* str_;
    uint64_t bits_;
  };
};

// A real is true when it is 0.5 or more.
inline bool IsTrue(double d) { return d >= 0.5; }
inline bool IsTrue(const RValue& v) { return IsTrue(v.Real()); }

}  // namespace ludora
