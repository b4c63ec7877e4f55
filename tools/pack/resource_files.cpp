/*
 * Turns the entries of a resource folder into a list sorted by index, and the index and name of a
 * resource back into a file name. ListResources splits and decodes names and hands out free
 * indices. EntryNames then gives the entries this accounts for, NoteEntry adds those that records
 * refer to, and RefuseUnknownEntries rejects the rest, so it has to run once that set is complete.
 * ProjectFile checks a path named by a record before it is used.
 */
#include "resource_files.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "base/codepage.h"
#include "file_access.h"
#include "pack_error.h"

namespace ludora::pack {
namespace {

// Bytes from 0x80 up pass unescaped, so non-ASCII UTF-8 stays readable. A dot counts only in first
// place: ".b" becomes "%2Eb", while "a.b" stays. "%" is in the list because DecodeFileName reads
// it as the start of an escape.
bool NeedsEscape(unsigned char c, bool first) {
  if (c < 0x20 || c == 0x7F) return true;
  if (first && c == '.') return true;
  static const std::string kUnsafe = "%/\\:*?\"<>|";
  return kUnsafe.find(static_cast<char>(c)) != std::string::npos;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Splits "<digits>_<rest>" into its index and name. Any run of digits before
// "_" is an index; one above the limit is refused rather than read as a name.
bool SplitIndex(const std::string& stem, const std::string& shown, int& index, std::string& rest) {
  size_t n = 0;
  while (n < stem.size() && std::isdigit(static_cast<unsigned char>(stem[n]))) ++n;
  // On false, index and rest keep the caller's values; ListResources passes -1 and the whole stem,
  // which marks the entry as unplaced.
  if (n == 0 || n >= stem.size() || stem[n] != '_') return false;
  size_t first = stem.find_first_not_of('0');
  // Leading zeros do not count towards the six digits, so "0000012_a" is index 12. The length test
  // comes first and keeps std::stoi from overflowing on a long run of digits.
  if (n - std::min(first, n) > 6 || std::stoi(stem.substr(0, n)) > kMaxResourceIndex) {
    throw PackError(shown + ": index " + stem.substr(0, n) + " is above the limit of " +
                    std::to_string(kMaxResourceIndex) + " (digits before \"_\" are the resource's index)");
  }
  index = std::stoi(stem.substr(0, n));
  rest = stem.substr(n + 1);
  return true;
}

}  // namespace

std::string EncodeFileName(const std::string& name_bytes) {
  std::string utf8 = TextToUtf8(name_bytes);
  std::string out;
  static const char kHex[] = "0123456789ABCDEF";
  for (size_t i = 0; i < utf8.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (NeedsEscape(c, i == 0)) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool DecodeFileName(const std::string& file_name, std::string& name_bytes) {
  std::string utf8;
  for (size_t i = 0; i < file_name.size(); ++i) {
    if (file_name[i] != '%') {
      utf8 += file_name[i];
      continue;
    }
    // An escape needs two more characters, so "a%4" is refused. "%2F" gives 2 * 16 + 15 = 47, the
    // slash, and the extra step of two then moves past the digits.
    if (i + 2 >= file_name.size()) return false;
    int hi = HexValue(file_name[i + 1]), lo = HexValue(file_name[i + 2]);
    if (hi < 0 || lo < 0) return false;
    utf8 += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return Utf8ToText(utf8, name_bytes);
}

std::string ResourceStem(int index, const std::string& name_bytes) {
  return std::to_string(index) + "_" + EncodeFileName(name_bytes);
}

std::string ShortStem(int index, const std::string& stem) {
  // Room for the longest tail: ".keyrelease_99999.<action>.arg7.code" and the like.
  constexpr size_t kTailRoom = 64;
  return stem.size() + kTailRoom <= kMaxFileNameBytes ? stem : std::to_string(index);
}

std::vector<ResourceEntry> ListResources(const fs::path& dir, const std::string& shown_dir,
                                         const std::vector<std::string>& extensions) {
  // The set drops a stem found under a second extension and sorts the rest, so the free indices
  // handed out below do not depend on the order in which the file system lists files.
  std::set<std::string> stems;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return {};
  for (const auto& item : fs::directory_iterator(dir)) {
    std::string file = item.path().filename().string();
    if (file.empty() || file[0] == '.') continue;
    if (extensions.empty()) {
      if (item.is_directory()) stems.insert(file);
      continue;
    }
    std::string ext = item.path().extension().string();
    if (item.is_regular_file() && std::find(extensions.begin(), extensions.end(), ext) != extensions.end()) {
      stems.insert(item.path().stem().string());
    }
  }
  std::map<int, ResourceEntry> placed;
  std::vector<ResourceEntry> unplaced;
  for (const std::string& stem : stems) {
    ResourceEntry e;
    e.stem = stem;
    std::string rest = stem;
    SplitIndex(stem, shown_dir + "/" + stem, e.index, rest);
    if (!DecodeFileName(rest, e.name)) {
      throw PackError(shown_dir + "/" + stem + ": the name is not valid UTF-8 with %XX escapes in " +
                      TextCodePage().Name());
    }
    if (e.index < 0) {
      unplaced.push_back(e);
      continue;
    }
    auto [it, fresh] = placed.emplace(e.index, e);
    if (!fresh) {
      throw PackError(shown_dir + "/" + stem + ": index " + std::to_string(e.index) +
                      " is already taken by " + shown_dir + "/" + it->second.stem);
    }
  }
  // Runs once every numbered entry is placed, so that a free index cannot take one that a later
  // name claims. With 0 and 2 taken, "apple" and "pear" get 1 and 3.
  int next = 0;
  for (ResourceEntry& e : unplaced) {
    while (placed.count(next)) ++next;
    e.index = next;
    placed.emplace(next, e);
  }
  size_t longest_extension = 0;
  for (const std::string& ext : extensions) longest_extension = std::max(longest_extension, ext.size());
  std::vector<ResourceEntry> out;
  for (auto& [index, e] : placed) {
    // Unpack names the file after the index and the escaped name, which may
    // be longer than the name the project gave it.
    const size_t length = ResourceStem(index, e.name).size() + longest_extension;
    if (length > kMaxFileNameBytes) {
      throw PackError(shown_dir + "/" + e.stem + ": the name is too long: unpack would name its file with " +
                      std::to_string(length) + " bytes, above the file system's limit of " +
                      std::to_string(kMaxFileNameBytes));
    }
    out.push_back(e);
  }
  return out;
}

void RefuseUnknownEntries(const fs::path& dir, const std::string& shown_dir, const std::set<std::string>& known,
                          const std::string& belongs) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return;
  std::set<std::string> unknown;  // sorted, so the message does not depend on the file system
  for (const auto& item : fs::directory_iterator(dir)) {
    std::string name = item.path().filename().string();
    if (!name.empty() && name[0] != '.' && !known.count(name)) unknown.insert(name);
  }
  if (!unknown.empty()) {
    throw PackError(shown_dir + "/" + *unknown.begin() + ": not part of the game (" + shown_dir + "/ holds " +
                    belongs + ")");
  }
}

std::set<std::string> EntryNames(const fs::path& dir, const std::vector<ResourceEntry>& entries,
                                 const std::vector<std::string>& extensions) {
  std::set<std::string> names;
  for (const ResourceEntry& e : entries) {
    if (extensions.empty()) names.insert(e.stem);
    for (const std::string& ext : extensions) {
      // The test matters with several extensions: a stem may exist under just one of them.
      if (fs::is_regular_file(dir / (e.stem + ext))) names.insert(e.stem + ext);
    }
  }
  return names;
}

void NoteEntry(std::set<std::string>& known, const std::string& relative) {
  // Normalising first makes "sub/../a.wav" count as "a.wav". For "sub/a.wav" the entry is the
  // folder "sub", and a path that still starts with ".." notes nothing.
  fs::path rel = fs::path(relative).lexically_normal();
  if (!rel.empty() && rel.is_relative() && *rel.begin() != ".." && *rel.begin() != ".") {
    known.insert(rel.begin()->string());
  }
}

fs::path ProjectFile(const std::string& owner_file, const std::string& field, const fs::path& root,
                     const fs::path& dir, const std::string& name) {
  auto refuse = [&](const std::string& what) {
    throw PackError(owner_file + ": " + field + ": \"" + name + "\" " + what);
  };
  if (name.empty()) refuse("is not a file name");
  // Joining an absolute path to dir would drop dir, so it is refused by itself.
  if (fs::path(name).is_absolute()) refuse("is an absolute path; give a path inside the project folder");
  std::error_code ec;
  fs::path project = fs::weakly_canonical(root, ec);
  // weakly_canonical resolves links and ".." and accepts a path whose end does not exist, so a
  // missing file can pass here; LoadSounds tests for it afterwards.
  fs::path file = fs::weakly_canonical(dir / name, ec);
  if (ec || !IsInside(project, file)) refuse("leads out of the project folder");
  return dir / name;
}

}  // namespace ludora::pack
