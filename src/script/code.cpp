#include "script/code.h"

#include <array>

#include "script/bytecode.h"

namespace ludora {
namespace {

// A fixed byte permutation (0 stays 0) built by swapping neighbours along a
// pseudo-random walk, so the code text never sits in memory in plain form.
struct ScrambleTables {
  std::array<uint8_t, 256> forward{};
  std::array<uint8_t, 256> backward{};
  constexpr ScrambleTables() {
    for (int i = 0; i < 256; ++i) forward[i] = static_cast<uint8_t>(i);
    uint32_t seed = 0x2f6b1d47u;
    for (int n = 0; n < 20000; ++n) {
      seed = seed * 1103515245u + 12345u;
      const int a = 1 + static_cast<int>((seed >> 16) % 254);  // 1..254
      const uint8_t held = forward[a];
      forward[a] = forward[a + 1];
      forward[a + 1] = held;
    }
    for (int i = 0; i < 256; ++i) backward[forward[i]] = static_cast<uint8_t>(i);
  }
};

// Computed by the compiler: building it at run time was a tenth of the
// start-up of `ludora --exec`.
constexpr ScrambleTables kTables;
const ScrambleTables& Tables() { return kTables; }

}  // namespace

CCode::CCode(std::string_view text, bool expression)
    : kind(expression ? kCodeExpression : kCodeProgram), scrambled_(text) {
  const auto& t = Tables().forward;
  for (char& c : scrambled_) c = static_cast<char>(t[static_cast<uint8_t>(c)]);
}

CCode::~CCode() = default;

std::string CCode::Text() const {
  std::string plain = scrambled_;
  const auto& t = Tables().backward;
  for (char& c : plain) c = static_cast<char>(t[static_cast<uint8_t>(c)]);
  return plain;
}

}  // namespace ludora
