/*
 * Converts between single-byte game text and UTF-8, one character at a time, through the generated
 * code-page tables. Towards UTF-8 each byte becomes a code point and is then encoded; the other
 * way each sequence is decoded, checked and looked up in the table, and the first failure ends the
 * conversion. The free functions at the end do the same with the selected page, a single atomic
 * pointer shared by the whole program.
 */
#include "base/codepage.h"

#include <array>
#include <atomic>
#include <utility>

#include "base/codepage_tables.h"

namespace ludora {
namespace {

using codepage_detail::kCodePageCount;
using codepage_detail::kCodePageTables;

// Three bytes are enough, since table entries are 16 bits wide: U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Decodes one UTF-8 character at `i`; false on a malformed sequence.
bool NextCodePoint(std::string_view s, size_t& i, uint32_t& cp) {
  auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  uint8_t b0 = byte(i);
  int extra = b0 < 0x80 ? 0 : (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
  // The sequence's last byte, at i + extra, must lie inside the text, so a character cut off by
  // the end fails before its missing bytes are read.
  if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) return false;
  cp = extra == 0 ? b0 : extra == 1 ? (b0 & 0x1F) : extra == 2 ? (b0 & 0x0F) : (b0 & 0x07);
  for (int k = 1; k <= extra; ++k) {
    uint8_t b = byte(i + k);
    if ((b & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (b & 0x3F);
  }
  // The smallest code point each length may hold. It refuses overlong forms: C0 80 decodes to 0,
  // below the 0x80 that two bytes require.
  static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF) return false;
  i += static_cast<size_t>(extra) + 1;
  return true;
}

int IndexOf(int number) {
  for (int k = 0; k < kCodePageCount; ++k) {
    if (kCodePageTables[k].number == number) return k;
  }
  return -1;
}

}  // namespace

const CodePage* CodePage::Find(int number) {
  // Pages are handed out by reference, so each exists once.
  static const std::array<CodePage, kCodePageCount> pages = [] {
    // A page has no default constructor, so the index sequence is expanded to build element k
    // around table k.
    return [&]<size_t... k>(std::index_sequence<k...>) {
      return std::array<CodePage, kCodePageCount>{CodePage(int(k))...};
    }(std::make_index_sequence<kCodePageCount>());
  }();
  const int index = IndexOf(number);
  return index < 0 ? nullptr : &pages[size_t(index)];
}

int CodePage::Number() const { return kCodePageTables[index_].number; }
std::string CodePage::Name() const { return "Windows-" + std::to_string(Number()); }

uint32_t CodePage::ToUnicode(uint8_t byte) const {
  return byte < 0x80 ? byte : kCodePageTables[index_].high[byte - 0x80];
}

int CodePage::FromUnicode(uint32_t code_point) const {
  if (code_point < 0x80) return static_cast<int>(code_point);
  const auto& high = kCodePageTables[index_].high;
  // A linear search over the upper half; a match at k = 5 gives byte 0x85.
  for (size_t k = 0; k < 128; ++k) {
    if (high[k] == code_point) return static_cast<int>(0x80 + k);
  }
  return -1;
}

std::string CodePage::ToUtf8(std::string_view bytes) const {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) AppendUtf8(out, ToUnicode(static_cast<uint8_t>(c)));
  return out;
}

bool CodePage::FromUtf8(std::string_view utf8, std::string& out, size_t* bad_offset) const {
  out.clear();
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    size_t start = i;
    uint32_t cp = 0;
    // Malformed UTF-8 and a character the page lacks both end as -1; `start` is kept because `i`
    // has already moved on in the second case.
    int b = NextCodePoint(utf8, i, cp) ? FromUnicode(cp) : -1;
    if (b < 0) {
      if (bad_offset) *bad_offset = start;
      return false;
    }
    out.push_back(static_cast<char>(b));
  }
  return true;
}

std::string CodePageNumbers() {
  // The text is right only while the first table stands alone and the others run upwards without
  // gaps.
  return std::to_string(kCodePageTables[0].number) + ", " + std::to_string(kCodePageTables[1].number) + "-" +
         std::to_string(kCodePageTables[kCodePageCount - 1].number);
}

namespace {
// TextCodePage dereferences this pointer unchecked, so the default page must be in the tables and
// null must never be stored.
std::atomic<const CodePage*>& Selected() {
  static std::atomic<const CodePage*> selected{CodePage::Find(CodePage::kDefault)};
  return selected;
}
}  // namespace

bool SelectTextCodePage(int number) {
  const CodePage* page = CodePage::Find(number);
  if (page == nullptr) return false;
  Selected().store(page);
  return true;
}

const CodePage& TextCodePage() { return *Selected().load(); }

uint32_t TextToUnicode(uint8_t byte) { return TextCodePage().ToUnicode(byte); }
std::string TextToUtf8(std::string_view bytes) { return TextCodePage().ToUtf8(bytes); }
bool Utf8ToText(std::string_view utf8, std::string& out, size_t* bad_offset) {
  return TextCodePage().FromUtf8(utf8, out, bad_offset);
}

std::string Utf8ToTextProblem(size_t bad_offset) {
  // Names the page selected at this moment, so ask before selecting another one.
  return "character at byte " + std::to_string(bad_offset) + " is not valid UTF-8 or has no " +
         TextCodePage().Name() + " equivalent";
}

}  // namespace ludora
