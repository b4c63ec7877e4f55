#include "library/registry_store.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "base/atomic_file.h"
#include "library/name_case.h"

namespace ludora {
namespace {

constexpr std::string_view kRootNames[] = {"HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_CLASSES_ROOT",
                                           "HKEY_USERS"};
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

int ValidRoot(int root) { return root >= 0 && root < 4 ? root : kRegistryCurrentUser; }

// Components split at "\", empty ones dropped (a leading "\" changes nothing).
std::string NormalKeyPath(std::string_view key) {
  std::string out;
  size_t start = 0;
  while (start <= key.size()) {
    size_t end = key.find('\\', start);
    if (end == std::string_view::npos) end = key.size();
    if (end > start) {
      if (!out.empty()) out += '\\';
      out.append(key.substr(start, end - start));
    }
    start = end + 1;
  }
  return out;
}

std::string MapKey(int root, std::string_view normal_path) {
  return std::to_string(root) + '\\' + FoldNameCase(normal_path);
}

bool NeedsEscape(unsigned char c) {
  return c < 0x20 || c >= 0x7F || c == '%' || c == '=' || c == '[' || c == ']' || c == ';';
}

std::string Escape(std::string_view text) {
  std::string out;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (NeedsEscape(c)) {
      out += '%';
      out += kHexDigits[c >> 4];
      out += kHexDigits[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string RealText(double d) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
  return ec == std::errc() ? std::string(buffer, end) : "0";
}

std::string ValueText(const RegistryValue& v) {
  switch (v.type) {
    case RegistryValue::Type::kString: return "string:" + Escape(v.text);
    case RegistryValue::Type::kReal: return "real:" + RealText(v.real);
    case RegistryValue::Type::kDword: return "dword:" + std::to_string(v.dword);
  }
  return {};
}

std::optional<RegistryValue> ParseValue(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view type = text.substr(0, colon);
  const std::string_view data = text.substr(colon + 1);
  if (type == "string") return RegistryValue::String(Unescape(data));
  const char* first = data.data();
  const char* last = data.data() + data.size();
  if (type == "real") {
    double d = 0;
    const auto [end, ec] = std::from_chars(first, last, d);
    if (ec == std::errc() && end == last) return RegistryValue::Real(d);
  } else if (type == "dword") {
    uint32_t n = 0;
    const auto [end, ec] = std::from_chars(first, last, n);
    if (ec == std::errc() && end == last) return RegistryValue::Dword(n);
  }
  return std::nullopt;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  out.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  char buffer[16 * 1024];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return n == 0;
}

// Flushed to disk, then renamed over the store; only its owner may read it.
bool ReplaceStoreFile(const std::string& path, std::string_view text) {
  return ReplaceFile(path, 0600, [text](int fd) { return WriteAll(fd, text.data(), text.size()); });
}

// An exclusive lock on a companion file, which (unlike the store itself) is
// never replaced, so every writer locks the same inode.
class StoreLock {
 public:
  explicit StoreLock(const std::string& path)
      : fd_(::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~StoreLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_;
};

}  // namespace

std::string RegistryStore::DefaultPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string dir;
  if (config != nullptr && config[0] == '/') {
    dir = config;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    dir = std::string(home) + "/.config";
  } else {
    return "";
  }
  return dir + "/ludora/registry";
}

void RegistryStore::Refresh() {
  if (path_.empty()) return;
  struct stat st{};
  Identity now;
  if (::stat(path_.c_str(), &st) == 0) {
    now = {st.st_dev, st.st_ino, st.st_size, int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec};
  }
  if (loaded_ && *loaded_ == now) return;
  std::string text;
  if (!ReadWholeFile(path_, text)) return;  // keep what was known
  keys_ = Parse(text);
  loaded_ = now;
}

std::optional<RegistryValue> RegistryStore::Read(int root, std::string_view key, std::string_view name) {
  Refresh();
  const auto it = keys_.find(MapKey(ValidRoot(root), NormalKeyPath(key)));
  if (it == keys_.end()) return std::nullopt;
  for (const Value& v : it->second.values) {
    if (SameNameIgnoringCase(v.name, name)) return v.value;
  }
  return std::nullopt;
}

bool RegistryStore::KeyExists(int root, std::string_view key) {
  Refresh();
  const std::string wanted = MapKey(ValidRoot(root), NormalKeyPath(key));
  const auto it = keys_.lower_bound(wanted);
  if (it == keys_.end()) return false;
  return it->first == wanted || it->first.starts_with(wanted + '\\');
}

bool RegistryStore::Write(int root, std::string_view key, std::string_view name, const RegistryValue& value) {
  if (path_.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  StoreLock lock(path_);
  if (!lock.held()) return false;
  std::string text;
  if (!ReadWholeFile(path_, text)) return false;
  Keys keys = Parse(text);
  root = ValidRoot(root);
  const std::string normal = NormalKeyPath(key);
  Key& entry = keys[MapKey(root, normal)];
  if (entry.values.empty() && entry.path.empty()) {
    entry.root = root;
    entry.path = normal;
  }
  auto it = std::find_if(entry.values.begin(), entry.values.end(),
                         [name](const Value& v) { return SameNameIgnoringCase(v.name, name); });
  if (it == entry.values.end()) entry.values.push_back({std::string(name), value});
  else it->value = value;
  if (!ReplaceStoreFile(path_, Serialize(keys))) return false;
  keys_ = std::move(keys);
  loaded_.reset();  // the next read takes the file's new identity
  return true;
}

RegistryStore::Keys RegistryStore::Parse(std::string_view text) {
  Keys keys;
  Key* current = nullptr;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      current = nullptr;
      const size_t close = line.rfind(']');
      if (close == std::string_view::npos) continue;
      const std::string_view full = line.substr(1, close - 1);
      const std::string_view root_name = full.substr(0, full.find('\\'));
      for (int root = 0; root < 4; ++root) {
        if (kRootNames[root] != root_name) continue;
        const std::string path = NormalKeyPath(Unescape(full.substr(root_name.size())));
        current = &keys[MapKey(root, path)];
        current->root = root;
        current->path = path;
      }
      continue;
    }
    const size_t equals = line.find('=');
    if (current == nullptr || equals == std::string_view::npos) continue;
    const std::optional<RegistryValue> value = ParseValue(line.substr(equals + 1));
    if (value) current->values.push_back({Unescape(line.substr(0, equals)), *value});
  }
  return keys;
}

std::string RegistryStore::Serialize(const Keys& keys) {
  std::string out =
      "; Ludora registry. Each [key] line is followed by its values as name=string:text,\n"
      "; name=real:number or name=dword:number. Bytes outside printable ASCII and the\n"
      "; characters % = [ ] ; are written as %XX.\n";
  for (const auto& [id, key] : keys) {
    out += '[';
    out += kRootNames[key.root];
    if (!key.path.empty()) out += '\\' + Escape(key.path);  // "\" is never escaped
    out += "]\n";
    for (const Value& v : key.values) out += Escape(v.name) + '=' + ValueText(v.value) + '\n';
  }
  return out;
}

bool SecureModePreference(RegistryStore& store) {
  constexpr std::string_view kKey = "Software\\Ludora\\Version 8\\Preferences";
  if (!store.KeyExists(kRegistryCurrentUser, kKey)) return false;
  auto truth = [](const RegistryValue& v) {
    using Type = RegistryValue::Type;
    return (v.type == Type::kDword && v.dword != 0) || (v.type == Type::kReal && v.real != 0);
  };
  const std::optional<RegistryValue> warning = store.Read(kRegistryCurrentUser, kKey, "Warning");
  if (!warning || !truth(*warning)) return false;
  const std::optional<RegistryValue> maker = store.Read(kRegistryCurrentUser, kKey, "MakerRunning");
  return !maker || truth(*maker);
}

}  // namespace ludora
