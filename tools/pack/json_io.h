// Reading and writing the JSON files of a project folder. JsonIn and JsonOut
// are visitors of the records' field lists (gamefile/field_list.h), the same
// lists the game file is read and written by. JsonOut writes each field;
// JsonIn reads the fields present and leaves the others at the record's
// defaults, refusing keys it does not know. Parts a list marks as Stored are
// kept by the project in forms of their own and skipped here: the code that
// owns the record's file handles them.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "gamefile/field_list.h"
#include "gamefile/game_resources.h"

namespace ludora::pack {

using Json = nlohmann::ordered_json;

// What an index given as a number may be: an existing resource, also -1
// for none, or any number (collision events of deleted objects).
enum class RefRule { kMustExist, kMayBeNone, kAnyIndex };

// Game strings are code-page bytes (base/codepage.h); JSON and text files
// hold UTF-8.
std::string ToUtf8(const std::string& bytes);

class JsonIn {
 public:
  // `file` is the project-relative file name used in messages, `path` the
  // field path of this object inside it ("" at the top).
  JsonIn(const Json& value, std::string file, std::string path, const GameResources* names);

  void operator()(const char* key, bool& out);
  void operator()(const char* key, int32_t& out);
  void operator()(const char* key, double& out);
  void operator()(const char* key, std::string& out);
  // A resource named by its name (a string, which must exist) or its index
  // (a number, checked by `rule`). The apply-to field also takes "self" and
  // "other" (or -1 and -2).
  void Ref(const char* key, int32_t& out, RefKind kind, RefRule rule = RefRule::kMayBeNone);
  void ApplyTo(const char* key, int32_t& out);
  void Whole(const char* key, double& out);
  // The range is checked by the record's loader, with its own message.
  void Count(const char* key, int32_t& out, int32_t) { (*this)(key, out); }
  template <class... A>
  void Stored(const A&...) {}
  void Confirm(bool) {}

  bool Has(const char* key) const;
  // The value of a key (marked as known), or null when absent.
  const Json* Take(const char* key);
  JsonIn Child(const char* key, const Json& value) const;
  JsonIn Item(const char* key, size_t index, const Json& value) const;
  // The items of an array field (empty when absent); fails on a non-array.
  const Json& Array(const char* key);

  std::string ToBytes(const Json& value, const std::string& field) const;
  // A number, or one of "nan", "inf", "-inf"; false for anything else.
  static bool ToDouble(const Json& value, double& out);
  int32_t ToRef(const Json& value, RefKind kind, const std::string& field,
                RefRule rule = RefRule::kMayBeNone) const;
  [[noreturn]] void Fail(const std::string& field, const std::string& what) const;
  std::string Field(const char* key) const;
  const std::string& file() const { return file_; }
  const Json& value() const { return value_; }

  // Refuses keys that no field took: a misspelt field is an error, never
  // silently a default.
  void Finish() const;

 private:
  const Json& value_;
  std::string file_;
  std::string path_;
  const GameResources* names_;
  std::vector<std::string> taken_;
};

class JsonOut {
 public:
  JsonOut(Json& object, const GameResources* names) : object_(object), names_(names) {}
  void operator()(const char* key, bool v) { object_[key] = v; }
  void operator()(const char* key, int32_t v) { object_[key] = v; }
  // JSON has no NaN or infinity; they are written as "nan", "inf", "-inf".
  void operator()(const char* key, double v) { object_[key] = DoubleValue(v); }
  static Json DoubleValue(double v);
  void operator()(const char* key, const std::string& v) { object_[key] = ToUtf8(v); }
  void Ref(const char* key, int32_t v, RefKind kind) { object_[key] = RefValue(v, kind); }
  void ApplyTo(const char* key, int32_t v);
  void Whole(const char* key, double v) { object_[key] = StoredInt(v); }
  void Count(const char* key, int32_t v, int32_t) { object_[key] = v; }
  template <class... A>
  void Stored(const A&...) {}
  void Confirm(bool) {}
  Json RefValue(int32_t v, RefKind kind) const;

 private:
  Json& object_;
  const GameResources* names_;
};

// Reads and parses a JSON file; PackError with the file name on failure.
Json LoadJsonFile(const std::string& path, const std::string& shown_name);
void SaveJsonFile(const std::string& path, const Json& value);

}  // namespace ludora::pack
