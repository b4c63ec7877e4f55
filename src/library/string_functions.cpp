// String functions. Positions are 1-based and counts and positions are
// rounded; arguments are read without kind checks (a real reads as "").
#include <string.h>  // memmem

#include <algorithm>
#include <string>

#include "library/families.h"
#include "script/number.h"
#include "script/operators.h"

namespace ludora {

namespace {

// The first occurrence of `sub` (not empty) in `s` at or after `from`, or
// npos. glibc's memmem runs in linear time for every needle (the two-way
// algorithm for long ones), where std::string_view::find is quadratic in the
// worst case.
size_t FindText(std::string_view s, std::string_view sub, size_t from = 0) {
  // Also keeps an empty text (whose data may be null) away from memmem.
  if (from > s.size() || s.size() - from < sub.size()) return std::string_view::npos;
  const void* at = memmem(s.data() + from, s.size() - from, sub.data(), sub.size());
  return at == nullptr ? std::string_view::npos : static_cast<size_t>(static_cast<const char*>(at) - s.data());
}

// The part of s from 1-based `index`, `count` bytes; index below 1 counts as 1.
std::string_view Substring(std::string_view s, int64_t index, int64_t count) {
  if (index < 1) index = 1;
  const auto size = static_cast<int64_t>(s.size());
  if (count <= 0 || index > size) return {};
  return s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(std::min(count, size - index + 1)));
}

// True (after reporting, with "" as the result) when a result of `size`
// bytes would be longer than a string may be.
bool TooLong(BuiltinCall& c, RValue& r, uint64_t size) {
  if (size <= kMaxStringSize) return false;
  ReportRunError(c, msg::kStringResultTooLong);
  ReturnText(r, {});
  return true;
}

void Length(BuiltinCall& c, RValue& r) { r = static_cast<double>(ArgText(c, 0).size()); }

void Pos(BuiltinCall& c, RValue& r) {
  const std::string_view sub = ArgText(c, 0);
  const std::string_view s = ArgText(c, 1);
  if (sub.empty()) return;
  const size_t at = FindText(s, sub);
  r = at == std::string_view::npos ? 0.0 : static_cast<double>(at + 1);
}

void Copy(BuiltinCall& c, RValue& r) { ReturnText(r, Substring(ArgText(c, 0), ArgInteger(c, 1), ArgInteger(c, 2))); }
void CharAt(BuiltinCall& c, RValue& r) { ReturnText(r, Substring(ArgText(c, 0), ArgInteger(c, 1), 1)); }

void Delete(BuiltinCall& c, RValue& r) {
  const std::string_view s = ArgText(c, 0);
  const int64_t index = ArgInteger(c, 1);
  const int64_t count = ArgInteger(c, 2);
  const auto size = static_cast<int64_t>(s.size());
  if (index < 1 || index > size || count <= 0) {
    r = Arg(c, 0).IsString() ? Arg(c, 0) : RValue(s);
    return;
  }
  std::string out(s.substr(0, static_cast<size_t>(index - 1)));
  if (count < size - index + 1) out += s.substr(static_cast<size_t>(index - 1 + count));
  ReturnText(r, out);
}

void Insert(BuiltinCall& c, RValue& r) {
  const std::string_view sub = ArgText(c, 0);
  const std::string_view s = ArgText(c, 1);
  const int64_t index = std::clamp<int64_t>(ArgInteger(c, 2), 1, static_cast<int64_t>(s.size()) + 1);
  if (TooLong(c, r, s.size() + sub.size())) return;
  std::string out;
  out.reserve(s.size() + sub.size());
  out.append(s.substr(0, static_cast<size_t>(index - 1))).append(sub).append(s.substr(static_cast<size_t>(index - 1)));
  ReturnText(r, out);
}

template <char From, char To>
void MapCase(BuiltinCall& c, RValue& r) {
  std::string out(ArgText(c, 0));
  for (char& ch : out)
    if (ch >= From && ch <= From + 25) ch = static_cast<char>(ch - From + To);
  ReturnText(r, out);
}

void Repeat(BuiltinCall& c, RValue& r) {
  if (!Arg(c, 0).IsString()) {
    ReturnText(r, {});
    return;
  }
  RValue out(static_cast<double>(ArgInteger(c, 1)));
  msg::Id error{};
  if (!BinaryOperation(kOpMultiply, out, Arg(c, 0), &error)) {
    ReportRunError(c, error);
    ReturnText(r, {});
    return;
  }
  r = std::move(out);
}

bool IsLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
bool IsLetterOrDigit(char ch) { return IsLetter(ch) || IsDigit(ch); }

template <bool (*Keep)(char)>
void Filter(BuiltinCall& c, RValue& r) {
  std::string out;
  for (char ch : ArgText(c, 0))
    if (Keep(ch)) out.push_back(ch);
  ReturnText(r, out);
}

// s with occurrences of sub replaced by with, left to right without overlap;
// all of them, or only the first. An empty sub changes nothing.
void ReplaceText(BuiltinCall& c, RValue& r, bool all) {
  const std::string_view s = ArgText(c, 0);
  const std::string_view sub = ArgText(c, 1);
  const std::string_view with = ArgText(c, 2);
  size_t at = sub.empty() ? std::string_view::npos : FindText(s, sub);
  if (at == std::string_view::npos) {
    r = Arg(c, 0).IsString() ? Arg(c, 0) : RValue(s);
    return;
  }
  // The result's size comes first, so nothing is built when it is too long.
  size_t count = 1;
  if (all)
    for (size_t k = FindText(s, sub, at + sub.size()); k != std::string_view::npos; k = FindText(s, sub, k + sub.size()))
      ++count;
  const uint64_t size = uint64_t{s.size()} - uint64_t{count} * sub.size() + uint64_t{count} * with.size();
  if (TooLong(c, r, size)) return;
  std::string out;
  out.reserve(static_cast<size_t>(size));
  size_t from = 0;
  do {
    out.append(s.substr(from, at - from)).append(with);
    from = at + sub.size();
    at = all ? FindText(s, sub, from) : std::string_view::npos;
  } while (at != std::string_view::npos);
  out.append(s.substr(from));
  ReturnText(r, out);
}

void Replace(BuiltinCall& c, RValue& r) { ReplaceText(c, r, false); }
void ReplaceAll(BuiltinCall& c, RValue& r) { ReplaceText(c, r, true); }

void Count(BuiltinCall& c, RValue& r) {
  const std::string_view sub = ArgText(c, 0);
  const std::string_view s = ArgText(c, 1);
  if (sub.empty()) return;
  double n = 0;
  for (size_t at = FindText(s, sub); at != std::string_view::npos; at = FindText(s, sub, at + sub.size())) ++n;
  r = n;
}

constexpr BuiltinFunction kFunctions[] = {
    {"string_length", 1, Length},
    {"string_pos", 2, Pos},
    {"string_copy", 3, Copy},
    {"string_char_at", 2, CharAt},
    {"string_delete", 3, Delete},
    {"string_insert", 3, Insert},
    {"string_lower", 1, MapCase<'A', 'a'>},
    {"string_upper", 1, MapCase<'a', 'A'>},
    {"string_repeat", 2, Repeat},
    {"string_letters", 1, Filter<IsLetter>},
    {"string_digits", 1, Filter<IsDigit>},
    {"string_lettersdigits", 1, Filter<IsLetterOrDigit>},
    {"string_replace", 3, Replace},
    {"string_replace_all", 3, ReplaceAll},
    {"string_count", 2, Count},
};

}  // namespace

BuiltinFamily StringFunctions() { return kFunctions; }

}  // namespace ludora
