// libFuzzer target: the lexer and the number rule on any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "script/lexer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto tokens = ludora::Lex(text);
  // Even empty input must give at least one token, and the last one must be an end or an invalid
  // token; anything else traps.
  if (tokens.empty()) __builtin_trap();
  const int last = tokens.back().kind;
  if (last != ludora::kTokEnd && last != ludora::kTokInvalid) __builtin_trap();
  int previous = 0;
  for (const auto& t : tokens) {
    // With previous starting at 0, positions begin at 1 or later and strictly rise.
    if (t.position <= previous || t.position > static_cast<int>(size) + 6) __builtin_trap();
    previous = t.position;
    if (t.kind == ludora::kTokNumber) (void)ludora::NumberValue(t.text);
  }
  return 0;
}
