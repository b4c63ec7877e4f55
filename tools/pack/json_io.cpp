/*
 * Moves values between JSON and the packer's fields, and loads and saves the JSON files. JsonIn
 * wraps one object and records each key its readers ask for; a missing key leaves the caller's
 * value as it was, and Finish then refuses keys nobody asked for. References are resolved by name
 * or index against GameResources, and JsonOut writes them so that JsonIn finds the same entry
 * again.
 */
#include "json_io.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "base/codepage.h"
#include "file_access.h"
#include "pack_error.h"

namespace ludora::pack {
namespace {

const std::vector<std::string>& NamesOf(const GameResources& res, RefKind kind) {
  // Rooms leave the switch for the return below it, so each path returns a value.
  switch (kind) {
    case RefKind::kSprite: return res.sprites.names;
    case RefKind::kBackground: return res.backgrounds.names;
    case RefKind::kObject: return res.objects.names;
    case RefKind::kRoom: break;
  }
  return res.rooms.names;
}

const char* KindName(RefKind kind) {
  switch (kind) {
    case RefKind::kSprite: return "sprite";
    case RefKind::kBackground: return "background";
    case RefKind::kObject: return "object";
    case RefKind::kRoom: break;
  }
  return "room";
}

bool Exists(const GameResources& res, RefKind kind, int64_t index) {
  // Checked before narrowing: 4294967296 cast to int would become 0 and match the first entry.
  if (index < 0 || index > INT32_MAX) return false;
  int i = static_cast<int>(index);
  switch (kind) {
    case RefKind::kSprite: return res.sprites.Exists(i);
    case RefKind::kBackground: return res.backgrounds.Exists(i);
    case RefKind::kObject: return res.objects.Exists(i);
    case RefKind::kRoom: break;
  }
  return res.rooms.Exists(i);
}

// The lowest index with that name, as the runner's lookups by name find it.
int FindName(const std::vector<std::string>& names, const std::string& name) {
  // With duplicate names the first one wins; JsonOut::RefValue relies on this to tell which names
  // lead back to their index.
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

std::string ToUtf8(const std::string& bytes) { return TextToUtf8(bytes); }

JsonIn::JsonIn(const Json& value, std::string file, std::string path, const GameResources* names)
    : value_(value), file_(std::move(file)), path_(std::move(path)), names_(names) {
  if (!value_.is_object()) {
    throw PackError(file_ + ": " + (path_.empty() ? std::string("the file") : path_) +
                    ": must be a JSON object");
  }
}

// Path "a[2]" and key "x" give "a[2].x"; the file's top object has an empty path, giving just "x".
std::string JsonIn::Field(const char* key) const { return path_.empty() ? key : path_ + "." + key; }

void JsonIn::Fail(const std::string& field, const std::string& what) const {
  throw PackError(file_ + ": " + field + ": " + what);
}

// Does not mark the key as taken, unlike Take.
bool JsonIn::Has(const char* key) const { return value_.contains(key); }

const Json* JsonIn::Take(const char* key) {
  // Recorded even when the key is missing, since Finish looks only at keys the object has. The
  // result is null for a missing key, while a JSON null comes back as a value.
  taken_.emplace_back(key);
  auto it = value_.find(key);
  return it == value_.end() ? nullptr : &*it;
}

JsonIn JsonIn::Child(const char* key, const Json& value) const {
  return JsonIn(value, file_, Field(key), names_);
}

JsonIn JsonIn::Item(const char* key, size_t index, const Json& value) const {
  return JsonIn(value, file_, Field(key) + "[" + std::to_string(index) + "]", names_);
}

const Json& JsonIn::Array(const char* key) {
  // Static, so the reference returned for a missing or null list stays valid after the call.
  static const Json kEmpty = Json::array();
  const Json* v = Take(key);
  if (!v || v->is_null()) return kEmpty;
  if (!v->is_array()) Fail(Field(key), "must be a list");
  return *v;
}

void JsonIn::operator()(const char* key, bool& out) {
  const Json* v = Take(key);
  if (!v) return;
  // Whole numbers are accepted too: 1 is true, 0 and -1 are false.
  if (v->is_boolean()) out = v->get<bool>();
  else if (v->is_number_integer()) out = v->get<int64_t>() > 0;
  else Fail(Field(key), "must be true or false");
}

void JsonIn::operator()(const char* key, int32_t& out) {
  const Json* v = Take(key);
  if (!v) return;
  // 5.0 is refused as well, because the parser stores it as a floating-point number.
  if (!v->is_number_integer()) Fail(Field(key), "must be a whole number");
  int64_t n = v->get<int64_t>();
  if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) {
    Fail(Field(key), "is out of the 32-bit range");
  }
  out = static_cast<int32_t>(n);
}

void JsonIn::operator()(const char* key, double& out) {
  const Json* v = Take(key);
  if (v && !ToDouble(*v, out)) Fail(Field(key), "must be a number");
}

bool JsonIn::ToDouble(const Json& value, double& out) {
  // JSON has no literal for these three values, so they travel as strings. Any other string fails
  // and leaves `out` unchanged.
  if (value == "nan") out = std::numeric_limits<double>::quiet_NaN();
  else if (value == "inf") out = std::numeric_limits<double>::infinity();
  else if (value == "-inf") out = -std::numeric_limits<double>::infinity();
  else if (value.is_number()) out = value.get<double>();
  else return false;
  return true;
}

Json JsonOut::DoubleValue(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  return v;
}

void JsonIn::operator()(const char* key, std::string& out) {
  const Json* v = Take(key);
  if (v) out = ToBytes(*v, Field(key));
}

std::string JsonIn::ToBytes(const Json& value, const std::string& field) const {
  if (!value.is_string()) Fail(field, "must be a string");
  std::string bytes;
  size_t bad = 0;
  // On failure `bad` receives what Utf8ToTextProblem needs to word the message.
  if (!Utf8ToText(value.get_ref<const std::string&>(), bytes, &bad)) {
    Fail(field, Utf8ToTextProblem(bad));
  }
  return bytes;
}

int32_t JsonIn::ToRef(const Json& value, RefKind kind, const std::string& field, RefRule rule) const {
  if (value.is_number_integer()) {
    int64_t n = value.get<int64_t>();
    // -1 passes only under kMayBeNone. kAnyIndex skips the existence check, and so does a null
    // `names_`.
    if (rule == RefRule::kMayBeNone && n == -1) return -1;
    if (rule != RefRule::kAnyIndex && names_ && !Exists(*names_, kind, n)) {
      Fail(field, std::string("there is no ") + KindName(kind) + " with index " + std::to_string(n));
    }
    // Matters when the existence check was skipped; an index that passed it already fits.
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) {
      Fail(field, "is out of the 32-bit range");
    }
    return static_cast<int32_t>(n);
  }
  if (!value.is_string()) Fail(field, std::string("must name a ") + KindName(kind) + " or give its index");
  std::string name = ToBytes(value, field);
  // Names are compared in their converted byte form. Without resource tables no name can be
  // resolved, only an index.
  int index = names_ ? FindName(NamesOf(*names_, kind), name) : -1;
  // An empty name is refused even where it matches an unnamed entry.
  if (index < 0 || name.empty()) {
    // Quotes the JSON's own UTF-8 text, not the converted bytes.
    Fail(field, std::string("there is no ") + KindName(kind) + " named \"" + value.get<std::string>() + "\"");
  }
  return index;
}

void JsonIn::Ref(const char* key, int32_t& out, RefKind kind, RefRule rule) {
  const Json* v = Take(key);
  if (v) out = ToRef(*v, kind, Field(key), rule);
}

void JsonIn::Whole(const char* key, double& out) {
  // Without this test a missing key would overwrite `out` with 0. The int32_t reader then applies
  // its whole-number and range rules.
  if (!Has(key)) return;
  int32_t n = 0;
  (*this)(key, n);
  out = n;
}

void JsonIn::ApplyTo(const char* key, int32_t& out) {
  const Json* v = Take(key);
  if (!v) return;
  // The two words are tested before object names, so an object called "self" or "other" can be
  // given only by its index.
  if ((v->is_string() && *v == "self") || *v == -1) out = -1;
  else if ((v->is_string() && *v == "other") || *v == -2) out = -2;
  else out = ToRef(*v, RefKind::kObject, Field(key), RefRule::kMustExist);
}

// Call it after all reads, since a key not yet asked for counts as unknown.
void JsonIn::Finish() const {
  for (auto it = value_.begin(); it != value_.end(); ++it) {
    if (std::find(taken_.begin(), taken_.end(), it.key()) == taken_.end()) {
      Fail(Field(it.key().c_str()), "is not a known field");
    }
  }
}

Json JsonOut::RefValue(int32_t v, RefKind kind) const {
  if (!names_ || v < 0) return v;
  const auto& names = NamesOf(*names_, kind);
  // A name is written only if reading it gives `v` again. With names "a", "a", index 0 becomes "a"
  // and index 1 stays 1; unnamed and out-of-range entries stay numbers too.
  if (static_cast<size_t>(v) >= names.size() || names[v].empty() || FindName(names, names[v]) != v) {
    return v;
  }
  return ToUtf8(names[v]);
}

void JsonOut::ApplyTo(const char* key, int32_t v) {
  // Negative values come back as numbers, so -1 and -2 can be replaced by their words below.
  Json ref = RefValue(v, RefKind::kObject);
  if (v == -1) ref = "self";
  else if (v == -2) ref = "other";
  else if (ref == "self" || ref == "other") ref = v;  // an object of that name goes by index
  object_[key] = ref;
}

namespace {

// "at line L, column C" of the 1-based byte offset `byte` in `text`.
std::string TextPlace(const std::string& text, size_t byte) {
  size_t end = std::min(byte == 0 ? 0 : byte - 1, text.size());
  size_t line = 1, column = 1;
  for (size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "at line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

Json LoadJsonFile(const std::string& path, const std::string& shown_name) {
  const std::vector<uint8_t> text = ReadProjectFile(path, shown_name);
  const std::string bytes(text.begin(), text.end());
  try {
    return Json::parse(bytes);
  } catch (const Json::parse_error& e) {
    throw PackError(shown_name + ": not valid JSON " + TextPlace(bytes, e.byte));
  }
}

namespace {

// One line with a blank after each comma and colon.
std::string Inline(const Json& v) {
  if (!v.is_structured()) return v.dump();
  std::string out = v.is_object() ? "{" : "[";
  size_t i = 0;
  for (auto it = v.begin(); it != v.end(); ++it, ++i) {
    if (i) out += ", ";
    // Dumping the key as a JSON string adds its quotes and escapes.
    if (v.is_object()) out += Json(it.key()).dump() + ": ";
    out += Inline(it.value());
  }
  return out + (v.is_object() ? "}" : "]");
}

constexpr size_t kLineWidth = 100;

// Two-space indentation like Json::dump, but what fits on a line (points,
// boxes, glyph metrics, small records) stays on one so files remain short.
void Pretty(std::string& out, const Json& v, int indent) {
  // The caller has already written the indent or key in front of `v`; `pad` is for the members one
  // level deeper.
  std::string pad(static_cast<size_t>(indent) + 2, ' ');
  // The outermost value is never joined to one line, so a non-empty file is always spread out.
  if (indent > 0 && v.is_structured()) {
    std::string line = Inline(v);
    // At indent 2 a value of 98 bytes still fits. The key before it and the comma after it are not
    // counted.
    if (line.size() + static_cast<size_t>(indent) <= kLineWidth) {
      out += line;
      return;
    }
  }
  if (v.is_object() && !v.empty()) {
    out += "{\n";
    size_t i = 0;
    for (auto it = v.begin(); it != v.end(); ++it, ++i) {
      out += pad + Json(it.key()).dump() + ": ";
      Pretty(out, it.value(), indent + 2);
      out += i + 1 < v.size() ? ",\n" : "\n";
    }
    out += std::string(static_cast<size_t>(indent), ' ') + "}";
  } else if (v.is_array() && !v.empty()) {
    out += "[\n";
    for (size_t i = 0; i < v.size(); ++i) {
      out += pad;
      Pretty(out, v[i], indent + 2);
      out += i + 1 < v.size() ? ",\n" : "\n";
    }
    out += std::string(static_cast<size_t>(indent), ' ') + "]";
  } else {
    // Scalars and empty containers, the latter as "{}" or "[]".
    out += v.dump();
  }
}

}  // namespace

void SaveJsonFile(const std::string& path, const Json& value) {
  std::string text;
  Pretty(text, value, 0);
  // The text is complete before the file is opened, so an exception while printing leaves an
  // existing file as it was.
  WriteFileText(path, text + '\n');
}

}  // namespace ludora::pack
