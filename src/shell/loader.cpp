#include "shell/loader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "base/codepage.h"
#include "platform/platform.h"
#include "base/atomic_file.h"
#include "base/file_bytes.h"
#include "base/paths.h"
#include "shell/progress.h"
#include "base/scramble.h"
#include "gamefile/settings.h"

namespace ludora {
namespace fs = std::filesystem;

namespace {

constexpr const char* kNotValid = "Error: Not a valid game file.";
constexpr const char* kResourceError = "Error: Error in resource data.";
// Compared with the section's progress text, so rewording that text in the section table without
// this one would stop the extension files from being written.
constexpr const char* kExtensionSection = "Loading extension packages";

// A file name (UTF-8) in the code page of messages; characters it lacks
// show as '?'.
std::string NameForMessage(const std::string& path) {
  std::string bytes;
  if (Utf8ToText(path, bytes)) return bytes;
  bytes.clear();
  for (char c : path) bytes += static_cast<unsigned char>(c) < 0x80 ? c : '?';
  return bytes;
}

void SetTitleFromFile(GameContext& game, const std::string& path) {
  game.runtime.title = BaseNameWithoutExtension(path);
  if (game.runtime.platform) game.runtime.platform->SetTitle(game.runtime.title);
}

void ShowLoadForm(GameContext& game) {
  if (game.runtime.progress) game.runtime.progress->ShowLoadForm(game.header.debug_mode);
}

bool IsExtensionSection(const BodySection& section) {
  return std::string_view(section.text) == kExtensionSection;
}

// Shows the reader's progress as the runner's load sequence does: the
// loading window after the settings, a progress text before each section,
// the extension files written as soon as their section is read.
class LoadObserver : public GameFileObserver {
 public:
  explicit LoadObserver(GameContext& game) : game_(game) {}
  // The debug flag precedes the settings in the data, so it is already known when the loading
  // window needs it.
  void SettingsRead(const GameFile&) override {
    ReportProgress(game_, 1, "Reading data");
    ShowLoadForm(game_);
  }
  void SectionStarting(const BodySection& section) override {
    ReportProgress(game_, section.percent, section.text);
  }
  void SectionRead(const BodySection& section, const GameFile&) override {
    // The reader fills the same object that game_ refers to, so the packages just read are found
    // there.
    if (IsExtensionSection(section)) WriteExtensionFiles(game_);
  }

 private:
  GameContext& game_;
};

// The runner's message for a failed read; false when there is none.
void ShowReadFailure(GameContext& game, const GameFileResult& result) {
  switch (result.error) {
    case GameFileError::kNone: return;
    case GameFileError::kNoGameData: ShowShellMessage(game, kNotValid); return;
    case GameFileError::kWrongVersion: ShowShellMessage(game, "Error: Wrong version number."); return;
    case GameFileError::kBadPackage:
      ShowShellMessage(game, "Error in loading extension packages.");
      ShowShellMessage(game, kResourceError);
      return;
    case GameFileError::kBadSettings:
    case GameFileError::kBadSection: ShowShellMessage(game, kResourceError); return;
    case GameFileError::kCorrupt:
      ShowShellMessage(game, "Failed to load the game data. File seems corrupted.");
      return;
  }
}

// Why the game file could not be read, in the operating system's words.
std::string ReadFailureReason(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec) return ec.message();
  if (fs::is_directory(status)) return std::strerror(EISDIR);
  if (!fs::is_regular_file(status)) return "not a regular file";
  std::ifstream in(path, std::ios::binary);
  return in ? "a read failed" : std::strerror(errno);
}

}  // namespace

void ReportProgress(GameContext& game, int percent, std::string_view text) {
  if (game.runtime.progress) game.runtime.progress->SetLoadProgress(percent, text);
}

bool FileHoldsGameData(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  // Every start asks this of the runner itself, a large file: four bytes
  // at each candidate, without reading the blocks between them.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool found = false;
  uint8_t word[4];
  for (size_t p = kGameDataStart; !found; p += kGameDataStep) {
    if (::pread(fd, word, sizeof word, static_cast<off_t>(p)) != static_cast<ssize_t>(sizeof word)) break;
    CStream s(word, sizeof word);
    found = ReadInt(s) == kGameMagic;
  }
  ::close(fd);
  return found;
}

bool LocateGameData(CStream& s, size_t start, size_t step) {
  const std::optional<size_t> at = FindGameData(s.Bytes(), start, step);
  if (!at) return false;
  // Steps over the 4-byte magic, leaving the stream at the version. When nothing is found the
  // position is not moved.
  s.Seek(*at + 4);
  return true;
}

bool LoadGame(GameContext& game, const std::string& path) {
  SetTitleFromFile(game, path);
  std::vector<uint8_t> bytes;
  if (!ReadRegularFile(path, bytes)) {
    ShowShellMessage(game, "Error: Cannot read the game file.\r\n" + NameForMessage(path) + " (" +
                               NameForMessage(ReadFailureReason(path)) + ")");
    return false;
  }
  LoadObserver observer(game);
  GameFileResult result;
  try {
    result = ReadGameFile(std::move(bytes), game, &observer);
  } catch (const std::exception&) {
    result.error = GameFileError::kCorrupt;  // e.g. no memory for an extension file
  }
  ShowReadFailure(game, result);
  if (!result.ok()) return false;
  if (game.runtime.hooks.resolve_actions) game.runtime.hooks.resolve_actions(game);
  return true;
}

void WriteExtensionFiles(GameContext& game) {
  // Without a temporary directory nothing is written, so it must be set before LoadGame runs.
  if (game.shell.temp_directory.empty()) return;
  for (const CExtensionPackage& package : game.res.extensions) {
    // A folder name that would lead out of the temporary directory skips the whole package; a bad
    // file name below skips just that file.
    if (!IsContainedName(package.folder_name)) continue;
    std::string dir = JoinGamePath(game.shell.temp_directory, package.folder_name);
    std::error_code ec;
    fs::create_directories(dir, ec);
    for (const ExtensionFile& file : package.files) {
      // Files of other kinds stay in memory and are not written here.
      if (file.kind != 1 && file.kind != 4) continue;
      if (!IsContainedName(file.file_name)) continue;
      // Best effort: a missing library shows up when its functions are defined.
      WriteFileAtomically(JoinGamePath(dir, file.file_name), file.contents);
    }
  }
}

}  // namespace ludora
