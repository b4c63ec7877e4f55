/*
 * Applies the text rules for messages, button captions, pop-up menus and typed integers, without
 * keeping state. Accelerator, CaptionLabel and AcceleratorIndex each scan the caption for "&" on
 * their own, so a change to that rule has to be made in all three.
 */
#include "dialogs/dialog_text.h"

#include <charconv>
#include <cstdint>

#include "script/number.h"

namespace ludora {

std::string MessageLines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Tested before the plain "#", so "a\#b#c" gives "a#b", a carriage return and "c". Other
    // backslashes are kept.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '#') {
      out += '#';
      ++i;
    } else if (text[i] == '#') {
      out += '\r';
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string PlainText(const RValue& value) {
  return value.IsString() ? std::string(value.Text()) : RealToString(value.Real());
}

std::string MessageText(const RValue& value) { return MessageLines(PlainText(value)); }

char Accelerator(std::string_view caption) {
  char found = 0;
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;  // "&&" is a plain "&"
    } else {
      found = caption[i + 1];
    }
  }
  return found;
}

std::string CaptionLabel(std::string_view caption) {
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out;
}

size_t AcceleratorIndex(std::string_view caption) {
  size_t found = std::string_view::npos, at = 0;
  // `at` counts characters of the label while `i` counts those of the caption: "S&&&ave" has the
  // label "S&ave" and gives 2, the "a".
  for (size_t i = 0; i < caption.size(); ++i, ++at) {
    if (caption[i] != '&' || i + 1 >= caption.size()) continue;
    ++i;  // the marked character, or the second "&" of a plain one
    if (caption[i] != '&') found = at;
  }
  return found;
}

std::vector<std::string> MenuItems(std::string_view items) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < items.size()) {
    const size_t bar = items.find('|', start);
    if (bar == std::string_view::npos) {
      out.emplace_back(items.substr(start));
      break;
    }
    out.emplace_back(items.substr(start, bar - start));
    start = bar + 1;
  }
  return out;
}

bool IsSeparator(std::string_view item) { return item == "-"; }

int MenuNumber(const std::vector<std::string>& items, size_t position) {
  if (position >= items.size() || IsSeparator(items[position])) return -1;
  int number = 0;
  // Counts the selectable items before this one: in "Open", "-", "Quit", position 2 has number 1.
  for (size_t i = 0; i < position; ++i) number += IsSeparator(items[i]) ? 0 : 1;
  return number;
}

std::optional<int> StrictInteger(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // from_chars accepts a minus sign but no plus, so the plus is taken off first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Parsing into 64 bits lets the int32 range be checked afterwards; `ptr != end` turns down
  // trailing characters, as in "12a".
  if (ec != std::errc() || ptr != end || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace ludora
