/*
 * Upper-cases Windows-1252 bytes one at a time through a single mapping that folding and comparing
 * share, so two names compare equal exactly when their folded forms are identical.
 */
#include "library/name_case.h"

namespace ludora {
namespace {

unsigned char UpperCase(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);  // à..þ, not ÷
  switch (c) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // œ
    case 0x9E: return 0x8E;  // ž
    case 0xFF: return 0x9F;  // ÿ
    default: return c;
  }
}

}  // namespace

std::string FoldNameCase(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = static_cast<char>(UpperCase(static_cast<unsigned char>(c)));
  return out;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  // Folding turns one byte into one byte, so names of different length cannot match.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpperCase(static_cast<unsigned char>(a[i])) != UpperCase(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace ludora
