// INI files: "[section]" lines followed by "key=value" lines. Reading
// follows the original platform: names compare without case, blanks around
// names and values are ignored, a value in matching quotes loses them, and
// lines starting with ";" are comments. Editing keeps every other line of
// the file as it was, and its line ends.
//
// Names and values are written so that they cannot change the file's
// structure: CR and LF become blanks everywhere, "]" becomes a blank in
// section names, "=" in key names, and a key name loses a leading "[" or
// ";". Lookups apply the same rule, so a game reads back what it wrote.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludora {

class IniDocument {
 public:
  static IniDocument Parse(std::string_view text);
  std::string Text() const;

  std::optional<std::string> Read(std::string_view section, std::string_view key) const;
  bool SectionExists(std::string_view section) const;
  void Write(std::string_view section, std::string_view key, std::string_view value);
  // True when something was removed.
  bool DeleteKey(std::string_view section, std::string_view key);
  bool DeleteSection(std::string_view section);

 private:
  enum class LineKind { kOther, kSection, kKey };
  struct Line {
    std::string text;
    LineKind kind = LineKind::kOther;
    std::string name;  // section or key name, trimmed
  };
  // The lines of the first section with this name: [header, end).
  struct Range {
    size_t header = 0;
    size_t end = 0;
  };

  static Line Classify(std::string text);
  std::optional<Range> FindSection(std::string_view normal_section) const;
  std::optional<size_t> FindKey(const Range& range, std::string_view normal_key) const;

  std::vector<Line> lines_;
  std::string line_end_ = "\r\n";
};

// An INI value as a number: digits build the value, the first "." or ","
// starts the decimals, "E" or "e" the exponent, and "-" negates the value
// (or the exponent after "E"); any other character, a second point or a
// second "E" ends the number. Text without digits is 0.
double ParseIniNumber(std::string_view text);

// A real as INI text: the shortest decimal that reads back as the same
// double, in fixed notation from 0.00001 up to 10^15 and as "1.5E20"
// outside it; "." is always the decimal point.
std::string FormatIniNumber(double value);

}  // namespace ludora
