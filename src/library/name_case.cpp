#include "library/name_case.h"

#include <locale.h>
#include <wctype.h>

#include <array>

#include "base/codepage.h"

namespace ludora {
namespace {

using CaseTable = std::array<unsigned char, 256>;

// Windows-1252's letters, for a system without a Unicode locale.
unsigned char Western(unsigned char c) {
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

// Each byte's upper case in the code page: the C library's Unicode upper
// case of its character, where the page has that letter.
CaseTable MakeTable(const CodePage& page) {
  CaseTable table{};
  static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    if (unicode == locale_t(0)) {
      table[size_t(b)] = page.Number() == CodePage::kDefault || byte < 0x80 ? Western(byte) : byte;
      continue;
    }
    const auto upper = static_cast<uint32_t>(towupper_l(static_cast<wint_t>(page.ToUnicode(byte)), unicode));
    const int back = page.FromUnicode(upper);
    table[size_t(b)] = back < 0 ? byte : static_cast<unsigned char>(back);
  }
  return table;
}

// The code page is chosen before a game starts; the table follows it.
const CaseTable& Table() {
  thread_local const CodePage* made_for = nullptr;
  thread_local CaseTable table;
  const CodePage& page = TextCodePage();
  if (made_for != &page) {
    table = MakeTable(page);
    made_for = &page;
  }
  return table;
}

}  // namespace

std::string FoldNameCase(std::string_view name) {
  const CaseTable& table = Table();
  std::string out(name);
  for (char& c : out) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
  return out;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const CaseTable& table = Table();
  for (size_t i = 0; i < a.size(); ++i) {
    if (table[static_cast<unsigned char>(a[i])] != table[static_cast<unsigned char>(b[i])]) return false;
  }
  return true;
}

}  // namespace ludora
