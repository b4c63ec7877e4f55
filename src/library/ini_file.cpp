/*
 * Keeps an INI text as a list of lines, each labelled as section, key or other, and answers
 * lookups and edits on that list. Parse splits the text and Classify gives each line its kind and
 * trimmed name; Text joins the lines again. Read, Write and the deletions first bring the given
 * names into the form a stored line can have, then narrow the search with FindSection and FindKey,
 * where the first match wins. Two free functions turn INI values into doubles and back without
 * using the document.
 */
#include "library/ini_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "library/name_case.h"

namespace ludora {
namespace {

// The result is a view into the argument, so the text behind it must outlive the result.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// `text` with each of `structural` (and CR and LF) turned into a blank.
std::string Blanked(std::string_view text, std::string_view structural) {
  // Characters are replaced one for one, so the length stays the same: "a]b" with "]" as
  // structural becomes "a b".
  std::string out(text);
  for (char& c : out) {
    if (c == '\r' || c == '\n' || structural.find(c) != std::string_view::npos) c = ' ';
  }
  return out;
}

// Blanking comes before trimming, so a "]" at either end disappears altogether: "name]" becomes
// "name".
std::string NormalSection(std::string_view section) { return std::string(Trim(Blanked(section, "]"))); }

// Trimming again after each removed character lets the loop reach the next one: " ; [a=b" becomes
// "; [a b", then "[a b", then "a b".
std::string NormalKey(std::string_view key) {
  // Needs a variable of its own, because `k` is a view into it until the return.
  std::string blanked = Blanked(key, "=");
  std::string_view k = Trim(blanked);
  while (!k.empty() && (k.front() == '[' || k.front() == ';')) k = Trim(k.substr(1));
  return std::string(k);
}

// Takes off one matching outer pair only. The size test leaves a lone quote character as it is,
// while two quotes with nothing between them give the empty value.
std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

std::string ShortestText(double value, std::chars_format format) {
  char buffer[400];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, format);
  return ec == std::errc() ? std::string(buffer, end) : "0";
}

}  // namespace

IniDocument IniDocument::Parse(std::string_view text) {
  IniDocument doc;
  // The first break decides the line end that Text puts after each line; a text without a break
  // keeps the default CR LF.
  const size_t first_break = text.find_first_of("\r\n");
  if (first_break != std::string_view::npos) {
    const bool crlf = text[first_break] == '\r' && first_break + 1 < text.size() && text[first_break + 1] == '\n';
    doc.line_end_ = crlf ? "\r\n" : std::string(1, text[first_break]);
  }
  // A break at the very end leaves nothing to split, so "a\r\n" gives one line and no empty second
  // one.
  while (!text.empty()) {
    const size_t end = text.find_first_of("\r\n");
    doc.lines_.push_back(Classify(std::string(text.substr(0, end))));
    if (end == std::string_view::npos) break;
    // CR LF must be skipped as one break, or an empty line would appear after each real one.
    const size_t next = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? end + 2 : end + 1;
    text.remove_prefix(next);
  }
  return doc;
}

// The last line gets a line end as well, so a line appended later starts on its own; a document
// without lines gives "".
std::string IniDocument::Text() const {
  std::string out;
  for (const Line& line : lines_) out += line.text + line_end_;
  return out;
}

// Comments, blank lines and lines without "=" stay kOther with an empty name, so searches pass
// over them and Text returns them unchanged.
IniDocument::Line IniDocument::Classify(std::string text) {
  Line line;
  const std::string_view t = Trim(text);
  if (!t.empty() && t.front() == '[') {
    line.kind = LineKind::kSection;
    const size_t close = t.find(']');
    // In "[ab]" the bracket is at 3, so 2 characters are taken from position 1. Without a "]" the
    // name runs to the end of the line.
    line.name = std::string(Trim(t.substr(1, close == std::string_view::npos ? close : close - 1)));
  } else if (!t.empty() && t.front() != ';' && t.find('=') != std::string_view::npos) {
    line.kind = LineKind::kKey;
    line.name = std::string(Trim(t.substr(0, t.find('='))));
  }
  // Must come after the last use of `t`, which is a view into `text`.
  line.text = std::move(text);
  return line;
}

// Expects a name already passed through NormalSection. The range ends at the next section line of
// whatever name, or at the end of the document.
std::optional<IniDocument::Range> IniDocument::FindSection(std::string_view normal_section) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind != LineKind::kSection || !SameNameIgnoringCase(lines_[i].name, normal_section)) continue;
    size_t end = i + 1;
    while (end < lines_.size() && lines_[end].kind != LineKind::kSection) ++end;
    return Range{i, end};
  }
  return std::nullopt;
}

// Starts behind the header line, so an empty section has nothing to search.
std::optional<size_t> IniDocument::FindKey(const Range& range, std::string_view normal_key) const {
  for (size_t i = range.header + 1; i < range.end; ++i) {
    if (lines_[i].kind == LineKind::kKey && SameNameIgnoringCase(lines_[i].name, normal_key)) return i;
  }
  return std::nullopt;
}

std::optional<std::string> IniDocument::Read(std::string_view section, std::string_view key) const {
  const std::optional<Range> range = FindSection(NormalSection(section));
  if (!range) return std::nullopt;
  const std::optional<size_t> at = FindKey(*range, NormalKey(key));
  if (!at) return std::nullopt;
  const std::string& text = lines_[*at].text;
  // Only the first "=" separates, so "a=b=c" reads as "b=c"; a kKey line is sure to contain one.
  // Trimming before unquoting keeps the blanks inside quotes.
  return std::string(Unquoted(Trim(std::string_view(text).substr(text.find('=') + 1))));
}

bool IniDocument::SectionExists(std::string_view section) const {
  return FindSection(NormalSection(section)).has_value();
}

void IniDocument::Write(std::string_view section, std::string_view key, std::string_view value) {
  const std::string normal_section = NormalSection(section);
  // Building the line through Classify keeps its kind and name in step with its text, so the new
  // key is found by the next lookup.
  Line line = Classify(NormalKey(key) + "=" + Blanked(value, ""));
  const std::optional<Range> range = FindSection(normal_section);
  if (!range) {
    // The section did not exist, so header and key go to the end of the document, in this order.
    lines_.push_back(Classify("[" + normal_section + "]"));
    lines_.push_back(std::move(line));
    return;
  }
  // The old line is replaced as a whole, including its spelling of the name and the blanks around
  // "=".
  if (const std::optional<size_t> at = FindKey(*range, line.name)) {
    lines_[*at] = std::move(line);
    return;
  }
  // After the section's last line that is not blank.
  size_t insert = range->end;
  while (insert > range->header + 1 && Trim(lines_[insert - 1].text).empty()) --insert;
  // Blank lines before the next section stay there: with the header at 0, a key at 1, a blank at 2
  // and the next section at 3, the new line goes in at 2.
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert), std::move(line));
}

bool IniDocument::DeleteKey(std::string_view section, std::string_view key) {
  const std::optional<Range> range = FindSection(NormalSection(section));
  if (!range) return false;
  const std::optional<size_t> at = FindKey(*range, NormalKey(key));
  if (!at) return false;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*at));
  return true;
}

bool IniDocument::DeleteSection(std::string_view section) {
  const std::optional<Range> range = FindSection(NormalSection(section));
  if (!range) return false;
  // Takes the header and all lines up to the next section, comments and blanks included.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
               lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
  return true;
}

// For example "1,5e2" collects the mantissa "1.5" and the exponent 2 and gives 150. Each "-" flips
// its sign wherever it stands, so "--5" is 5.
double ParseIniNumber(std::string_view text) {
  constexpr int kExponentLimit = 100000;  // far past any double, small enough never to overflow
  std::string mantissa;
  bool negative = false, exponent_negative = false, in_decimals = false, in_exponent = false, has_digit = false;
  int exponent = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (in_exponent) exponent = std::min(exponent * 10 + (c - '0'), kExponentLimit);
      else mantissa.push_back(c), has_digit = true;
    } else if ((c == '.' || c == ',') && !in_decimals && !in_exponent) {
      mantissa.push_back('.');
      in_decimals = true;
    } else if ((c == 'E' || c == 'e') && !in_exponent) {
      in_exponent = true;
    } else if (c == '-') {
      (in_exponent ? exponent_negative : negative) ^= true;
    } else {
      break;
    }
  }
  // Also keeps a mantissa of "" or "." away from from_chars, which needs a digit.
  if (!has_digit) return 0;
  const int signed_exponent = exponent_negative ? -exponent : exponent;
  const std::string number = mantissa + "e" + std::to_string(signed_exponent);
  double value = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Too large or too small for a double: which one depends on the
    // position of the first significant digit.
    const size_t integer_digits = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_not_of('0');
    const bool large = first < integer_digits && static_cast<int64_t>(integer_digits - first) + signed_exponent > 0;
    value = large ? HUGE_VAL : 0.0;
  }
  return negative ? -value : value;
}

std::string FormatIniNumber(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  // Zero would otherwise fall below the fixed range and be written with an exponent; negative zero
  // loses its sign here.
  if (value == 0) return "0";
  const double magnitude = std::fabs(value);
  const std::string sign = value < 0 ? "-" : "";
  if (magnitude >= 1e-5 && magnitude < 1e15) return sign + ShortestText(magnitude, std::chars_format::fixed);
  const std::string scientific = ShortestText(magnitude, std::chars_format::scientific);  // "1.5e+20"
  const size_t e = scientific.find('e');
  // atoi drops the "+" and leading zeros, so "1e+20" becomes "1E20" and 1e-7 becomes "1E-7".
  // ParseIniNumber ends a number at "+", so the sign must not be written.
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  return sign + scientific.substr(0, e) + "E" + std::to_string(exponent);
}

}  // namespace ludora
