// The registry of the games' original platform, kept in one file of the
// user's configuration folder ($XDG_CONFIG_HOME/ludora/registry, else
// ~/.config/ludora/registry). Four roots as separate namespaces; keys are
// paths of names split at "\" only, and key and value names compare without
// case but keep the case they were first written with. Values are typed:
// strings, 8-byte reals and 32-bit numbers (the type of preference flags).
//
// The file is plain text a person can read and edit:
//   [HKEY_CURRENT_USER\Software\Ludora\Version 8\Preferences]
//   Warning=dword:1
// Every byte outside printable ASCII and the characters % = [ ] ; are
// written as %XX, so no name or value can break the file's structure; key
// names never become file names. Blanks around names and numbers and the
// case of type names do not matter when reading; lines it does not
// understand (comments, other roots, unreadable values) are kept as written. Each write re-reads the file under a lock
// and replaces it in one step, so two runners never lose each other's
// updates and a crash never leaves half a file.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludora {

inline constexpr int kRegistryCurrentUser = 0;
inline constexpr int kRegistryLocalMachine = 1;
inline constexpr int kRegistryClassesRoot = 2;
inline constexpr int kRegistryUsers = 3;

struct RegistryValue {
  enum class Type { kString, kReal, kDword };
  Type type = Type::kString;
  std::string text;    // kString
  double real = 0;     // kReal
  uint32_t dword = 0;  // kDword

  static RegistryValue String(std::string_view s) { return {Type::kString, std::string(s), 0, 0}; }
  static RegistryValue Real(double d) { return {Type::kReal, {}, d, 0}; }
  static RegistryValue Dword(uint32_t n) { return {Type::kDword, {}, 0, n}; }
  bool operator==(const RegistryValue&) const = default;
};

class RegistryStore {
 public:
  // An empty path gives a store that holds nothing and refuses writes.
  explicit RegistryStore(std::string path) : path_(std::move(path)) {}
  // Where the store lives, from the environment of the moment.
  static std::string DefaultPath();

  const std::string& path() const { return path_; }

  // `root` outside 0..3 counts as the current user's root.
  std::optional<RegistryValue> Read(int root, std::string_view key, std::string_view name);
  // True when the key or a key below it exists.
  bool KeyExists(int root, std::string_view key);
  // The lines not understood whose name part is `name` (in any case), as
  // "file:line: text", for warnings about a hand-edited file.
  std::vector<std::string> UnreadLinesNamed(std::string_view name);
  // Creates the key when needed, keeping every other line of the file as it
  // was. False when the file cannot be written.
  bool Write(int root, std::string_view key, std::string_view name, const RegistryValue& value);

 private:
  struct Value {
    std::string name;
    RegistryValue value;
  };
  struct Key {
    int root = 0;
    std::string path;  // components joined by "\", in their first case
    std::vector<Value> values;
  };
  using Keys = std::map<std::string, Key>;  // by root and folded path
  struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    int64_t modified_ns = 0;
    bool operator==(const Identity&) const = default;
  };

  // One line of the file as understood: a key's header, a value of a key,
  // or anything else (comments, blanks, unknown roots, unreadable values),
  // which is never changed.
  struct Line {
    size_t start = 0, length = 0;  // in the text, without the line break
    size_t number = 0;             // 1-based
    enum class Kind { kOther, kHeader, kValue } kind = Kind::kOther;
    std::string section;           // the map key of the key the line is in, "" for none
    std::string name;              // a header's path, a value's name
    std::optional<RegistryValue> value;
    int root = 0;
  };

  void Refresh();
  static std::vector<Line> Lines(std::string_view text);
  static Keys Parse(std::string_view text);
  static std::string Edited(std::string_view text, const std::string& section, int root, std::string_view path,
                            std::string_view name, const RegistryValue& value);

  std::string path_;
  Keys keys_;
  std::optional<Identity> loaded_;
};

// Secure mode as the user's preferences set it: on only when the key
// "Software\Ludora\Version 8\Preferences" of the current user holds a true
// "Warning", and "MakerRunning" is true as well wherever it exists.
bool SecureModePreference(RegistryStore& store);

}  // namespace ludora
