#include "shell/temp_directory.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace ludora {
namespace fs = std::filesystem;

namespace {

constexpr int kNameRange = 100000;
// A directory full of taken names must not hang the start.
constexpr int kMaxDraws = 1000;
constexpr const char* kDefaultBase = "/tmp";

// Also drops the "\r" that getline leaves from a CRLF file: " /var/tmp\r" becomes "/var/tmp".
// All-blank text returns early, since neither search would then find a position.
std::string Trim(std::string s) {
  const char* blanks = " \t\r\n";
  size_t end = s.find_last_not_of(blanks);
  if (end == std::string::npos) return "";
  return s.substr(s.find_first_not_of(blanks), end - s.find_first_not_of(blanks) + 1);
}

// Absolute and lexically normal, without a trailing separator; links are not
// resolved, so the result names what the caller named.
fs::path Normal(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::absolute(path, ec);
  if (ec) p = path;
  p = p.lexically_normal();
  // "/tmp/x/" has an empty last component and is cut to "/tmp/x", so both spellings compare equal.
  // The root "/" has no relative part and stays as it is.
  if (p.has_relative_path() && p.filename().empty()) p = p.parent_path();
  return p;
}

bool IsSymlink(const fs::path& p) {
  std::error_code ec;
  return fs::is_symlink(fs::symlink_status(p, ec));
}

// Does not follow links: a link to a directory is removed as a file.
void DeleteTree(const fs::path& path) {
  std::error_code ec;
  fs::file_status st = fs::symlink_status(path, ec);
  if (ec || !fs::exists(st)) return;
  if (!fs::is_directory(st)) {
    fs::remove(path, ec);
    return;
  }
  for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
    DeleteTree(it->path());
  }
  fs::remove(path, ec);  // fails harmlessly when something could not go
}

// The outermost of `path` and its parents that does not exist yet; empty
// when `path` exists.
fs::path OutermostMissing(const fs::path& path) {
  fs::path missing;
  std::error_code ec;
  for (fs::path p = path; !p.empty() && !fs::exists(fs::symlink_status(p, ec)); p = p.parent_path()) {
    missing = p;
    if (p == p.parent_path()) break;
  }
  return missing;
}

// Removes the folders the run made for the base, innermost first, as long
// as they are empty: whatever someone put there stays.
void RemoveMadeBase(ShellState& shell) {
  if (shell.temp_base_made.empty()) return;
  const fs::path top = shell.temp_base_made;
  std::error_code ec;
  for (fs::path p = shell.temp_base; !p.empty(); p = p.parent_path()) {
    if (!fs::remove(p, ec)) break;
    if (p == top || p == p.parent_path()) break;
  }
  shell.temp_base_made.clear();
}

}  // namespace

const char* SystemEnv(const char* name) { return std::getenv(name); }

std::optional<std::string> ReadTempDirFile(const std::string& dir) {
  fs::path file = fs::path(dir.empty() ? "." : dir) / "tempdir.txt";
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  if (!in || !std::getline(in, line)) return std::nullopt;
  line = Trim(line);
  if (line.empty()) return std::nullopt;
  return line;
}

std::string ChooseTempBase(const std::string& game_dir, const EnvLookup& env) {
  // A relative name is taken beside the game, wherever the runner started.
  if (auto from_file = ReadTempDirFile(game_dir)) {
    if (fs::path(*from_file).is_relative() && !game_dir.empty()) return (fs::path(game_dir) / *from_file).string();
    return *from_file;
  }
  for (const char* name : {"TMPDIR", "temp", "TEMP", "tmp", "TMP"}) {
    const char* value = env(name);
    if (value && *value) return value;
  }
  return kDefaultBase;
}

void InitTempDirectory(GameContext& game, const std::string& game_dir, const EnvLookup& env) {
  // Stored in the context, so one generator serves the whole run; a generator that was already
  // supplied is kept.
  if (!game.runtime.name_random) game.runtime.name_random = ClockSeededNameRandom();
  const NameRandom& random = game.runtime.name_random;
  if (MakeTempDirectory(game.shell, ChooseTempBase(game_dir, env), random)) return;
  if (MakeTempDirectory(game.shell, kDefaultBase, random)) return;
  std::error_code ec;
  std::string cwd = fs::current_path(ec).string();
  if (!ec && MakeTempDirectory(game.shell, cwd, random)) return;
  ShowShellMessage(game, "Failed to create temp dir. This can cause serious problems with sounds, etc.");
}

bool MakeTempDirectory(ShellState& shell, const std::string& base, const NameRandom& random) {
  fs::path root = Normal(base);
  shell.temp_base = root.string();
  const fs::path missing = OutermostMissing(root);
  std::error_code ec;
  fs::create_directories(root, ec);
  if (!missing.empty() && fs::is_directory(missing, ec)) shell.temp_base_made = missing.string();
  for (int draw = 0; draw < kMaxDraws; ++draw) {
    fs::path candidate = root / ("ld_ttt_" + std::to_string(random(kNameRange)));
    // Kept even when creation fails: whatever needs it later creates it.
    shell.temp_directory = candidate.string();
    if (::mkdir(candidate.c_str(), 0700) == 0) return true;
    if (errno != EEXIST) break;
  }
  RemoveMadeBase(shell);
  return false;
}

std::string TempFileName(const ShellState& shell, std::string_view ext, const NameRandom& random) {
  std::string name;
  for (int draw = 0; draw < kMaxDraws; ++draw) {
    name = shell.temp_directory + "/a" + std::to_string(random(kNameRange)) + std::string(ext);
    std::error_code ec;
    // The status is that of the link itself, so even a dangling link counts as a taken name.
    if (!fs::exists(fs::symlink_status(name, ec))) break;
  }
  return name;
}

void RemoveTempDirectory(ShellState& shell) {
  DeleteDirectoryTree(shell, shell.temp_directory);
  RemoveMadeBase(shell);
}

// Comparing components keeps "/tmp/ld_ttt_12" out of "/tmp/ld_ttt_1", which a plain string prefix
// would let in. Both paths are normalised first, so ".." cannot climb out by spelling.
bool IsInsideTempDirectory(const ShellState& shell, const std::string& path) {
  if (shell.temp_directory.empty() || path.empty()) return false;
  fs::path root = Normal(shell.temp_directory);
  fs::path p = Normal(path);
  auto q = p.begin();
  for (const fs::path& part : root) {
    if (q == p.end() || *q != part) return false;
    ++q;
  }
  return true;
}

bool DeleteDirectoryTree(const ShellState& shell, const std::string& path) {
  if (!IsInsideTempDirectory(shell, path)) return false;
  fs::path root = Normal(shell.temp_directory);
  fs::path target = Normal(path);
  // A link between the temporary directory and the target would lead outside.
  fs::path walk = root;
  auto rest = target.begin();
  // Skips the components shared with root; the check above guarantees that target has at least
  // that many.
  for (size_t i = 0, n = std::distance(root.begin(), root.end()); i < n; ++i) ++rest;
  for (; rest != target.end(); ++rest) {
    // The test runs before the next component is added. For root/a/b it examines root/a but not
    // root/a/b, so a link that is itself the target still gets removed.
    if (walk != root && IsSymlink(walk)) return false;
    walk /= *rest;
  }
  DeleteTree(target);
  return true;
}

}  // namespace ludora
