#include "shell/loader.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "graphics/codepage.h"
#include "platform/platform.h"
#include "shell/atomic_file.h"
#include "shell/paths.h"
#include "shell/progress.h"
#include "shell/scramble.h"
#include "shell/settings.h"

namespace ludora {
namespace fs = std::filesystem;

namespace {

constexpr const char* kNotValid = "Error: Not a valid game file.";
constexpr const char* kResourceError = "Error: Error in resource data.";
constexpr const char* kExtensionSection = "Loading extension packages";
constexpr int32_t kExtensionsVersion = 700;

// Only a regular file is read: a device such as /dev/zero never ends and a
// directory has no bytes, and neither is a game file.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// A file name (UTF-8) in the code page of messages; characters it lacks
// show as '?'.
std::string NameForMessage(const std::string& path) {
  std::string bytes;
  if (Utf8ToCp1252(path, bytes)) return bytes;
  bytes.clear();
  for (char c : path) bytes += static_cast<unsigned char>(c) < 0x80 ? c : '?';
  return bytes;
}

void SetTitleFromFile(GameContext& game, const std::string& path) {
  game.runtime.title = BaseNameWithoutExtension(path);
  if (game.runtime.platform) game.runtime.platform->SetTitle(game.runtime.title);
}

void ShowLoadForm(GameContext& game) {
  if (game.runtime.progress) game.runtime.progress->ShowLoadForm(game.shell.debug_mode);
}

bool IsExtensionSection(const BodySection& section) {
  return std::string_view(section.text) == kExtensionSection;
}

// The section's version, read ahead without consuming it.
int32_t PeekInt(CStream& s) {
  size_t start = s.Position();
  int32_t value = ReadInt(s);
  s.Seek(start);
  return value;
}

bool ReadSection(GameContext& game, CStream& body, const BodySection& section) {
  ReportProgress(game, section.percent, section.text);
  // A package that fails (rather than the section's version) has its own box.
  bool package_may_fail = IsExtensionSection(section) && PeekInt(body) == kExtensionsVersion;
  if (section.read(body, game.res)) return true;
  if (package_may_fail) ShowShellMessage(game, "Error in loading extension packages.");
  ShowShellMessage(game, kResourceError);
  return false;
}

}  // namespace

void ReportProgress(GameContext& game, int percent, std::string_view text) {
  if (game.runtime.progress) game.runtime.progress->SetLoadProgress(percent, text);
}

bool FileHoldsGameData(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  char word[4];
  for (size_t p = kGameDataStart;; p += kGameDataStep) {
    if (!in.seekg(static_cast<std::streamoff>(p)) || !in.read(word, sizeof word)) return false;
    CStream s(reinterpret_cast<const uint8_t*>(word), sizeof word);
    if (ReadInt(s) == kGameMagic) return true;
  }
}

bool LocateGameData(CStream& s, size_t start, size_t step) {
  for (size_t p = start; p + 4 <= s.Size(); p += step) {
    s.Seek(p);
    if (ReadInt(s) == kGameMagic) return true;
  }
  return false;
}

bool OpenGameFile(GameContext& game, const std::string& path) {
  SetTitleFromFile(game, path);
  CStream file;
  if (!ReadWholeFile(path, file.Bytes())) {
    ShowShellMessage(game, "Error: Cannot read the game file.\r\n" + NameForMessage(path));
    return false;
  }
  if (!LocateGameData(file)) {
    ShowShellMessage(game, kNotValid);
    return false;
  }
  return ReadGameHeader(game, file);
}

bool ReadGameHeader(GameContext& game, CStream& s) {
  if (ReadInt(s) != kGameVersion) {
    ShowShellMessage(game, "Error: Wrong version number.");
    return false;
  }
  game.shell.debug_mode = ReadBool(s);
  if (!ReadSettings(s, game.settings)) {
    ShowShellMessage(game, kResourceError);
    return false;
  }
  ReportProgress(game, 1, "Reading data");
  ShowLoadForm(game);
  // The stored library belongs to another platform: step over it without
  // inflating it, never write it (its name comes from the file), and
  // binding always succeeds.
  game.shell.graphics_library_name = ReadString(s);
  SkipBlock(s);
  return ReadGameBody(game, s);
}

bool ReadGameBody(GameContext& game, CStream& s) {
  CStream body = DescrambleGameData(s);
  ReadBodyPrologue(body, game.shell);
  size_t count = 0;
  const BodySection* sections = BodySections(&count);
  for (size_t i = 0; i < count; ++i) {
    if (!ReadSection(game, body, sections[i])) return false;
    if (IsExtensionSection(sections[i])) WriteExtensionFiles(game);
  }
  if (game.runtime.hooks.resolve_actions) game.runtime.hooks.resolve_actions(game);
  return true;
}

bool LoadGame(GameContext& game, const std::string& path) {
  try {
    return OpenGameFile(game, path);
  } catch (const std::exception&) {
    // StreamError for short or corrupt data, bad_alloc for absurd sizes.
  }
  ShowShellMessage(game, "Failed to load the game data. File seems corrupted.");
  return false;
}

void WriteExtensionFiles(GameContext& game) {
  if (game.shell.temp_directory.empty()) return;
  for (const CExtensionPackage& package : game.res.extensions) {
    if (!IsContainedName(package.folder_name)) continue;
    std::string dir = JoinGamePath(game.shell.temp_directory, package.folder_name);
    std::error_code ec;
    fs::create_directories(dir, ec);
    for (const ExtensionFile& file : package.files) {
      if (file.kind != 1 && file.kind != 4) continue;
      if (!IsContainedName(file.file_name)) continue;
      // Best effort: a missing library shows up when its functions are defined.
      WriteFileAtomically(JoinGamePath(dir, file.file_name), file.contents);
    }
  }
}

}  // namespace ludora
