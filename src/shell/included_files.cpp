/*
 * Writes the files stored in the game data to disk and removes them again at the end. Export
 * checks the secure mode, works out the target from the export mode, and then writes the data or
 * leaves an existing file alone. It records in the file entry whether this run wrote the target,
 * and removal relies on that mark. Both sides compute the path afresh, so the temporary directory
 * and export settings must not change in between.
 */
#include "shell/included_files.h"

#include <filesystem>

#include "base/atomic_file.h"
#include "base/paths.h"

namespace ludora {
namespace fs = std::filesystem;

namespace {

// Both separators count on every platform, so "data\a.txt" has a folder part on Linux too.
bool HasFolderPart(std::string_view name) {
  return name.find_first_of("/\\") != std::string_view::npos;
}

void FreeStoredData(CDataFile& file) {
  file.data.clear();
  // clear() alone keeps the capacity; this asks for the memory itself to be given back.
  file.data.shrink_to_fit();
  file.data_stored = false;
}

// The secure-mode refusal for this file, or "" when it may be exported.
std::string SecureModeRefusal(const CDataFile& file) {
  if (HasFolderPart(file.file_name)) {
    return "In secure mode you cannot export a data file to " + file.file_name;
  }
  if (file.export_mode == 3) {
    return "In secure mode you cannot export a data file to an indicated directory.";
  }
  return "";
}

bool TargetExists(const std::string& target) {
  std::error_code ec;
  // Looks at the link itself, not what it points to, so a dangling link counts as existing. A
  // status that cannot be read counts as absent.
  return fs::exists(fs::symlink_status(target, ec));
}

}  // namespace

int FindIncludedFile(const std::vector<CDataFile>& files, std::string_view name) {
  for (size_t i = 0; i < files.size(); ++i) {
    if (files[i].file_name == name) return static_cast<int>(i);
  }
  return -1;
}

std::optional<std::string> IncludedFileTarget(const ShellState& shell, const CDataFile& file) {
  if (!IsContainedName(file.file_name)) return std::nullopt;
  switch (file.export_mode) {
    case 1:
      if (shell.temp_directory.empty()) return std::nullopt;
      return JoinGamePath(shell.temp_directory, file.file_name);
    case 2: return GamePathToFileSystem(file.file_name);
    // An empty folder means the working directory, never the root.
    case 3: return JoinGamePath(GamePathToFileSystem(file.export_folder), file.file_name);
    default: return std::nullopt;
  }
}

void ExportIncludedFile(GameContext& game, CDataFile& file) {
  if (!file.data_stored || file.export_mode == 0) return;
  if (game.runtime.secure_mode) {
    std::string refusal = SecureModeRefusal(file);
    if (!refusal.empty()) {
      ReportGameError(game, refusal);
      return;
    }
  }
  std::optional<std::string> target = IncludedFileTarget(game.shell, file);
  if (!target) return;
  if (file.export_mode == 3 && !file.export_folder.empty()) {
    std::error_code ec;
    // An error is ignored here; if the folder is missing, the write below fails and the stored
    // data is kept.
    fs::create_directories(GamePathToFileSystem(file.export_folder), ec);
  }
  // An existing file with overwrite off counts as in place, so the stored data may be freed, but
  // exported_here stays unset and RemoveIncludedFile will leave that file alone.
  bool in_place = TargetExists(*target) && !file.overwrite;
  if (!in_place && WriteFileAtomically(*target, file.data)) {
    file.exported_here = true;
    in_place = true;
  }
  if (in_place && file.free_after_export) FreeStoredData(file);
}

void ExportAllIncludedFiles(GameContext& game) {
  for (CDataFile& file : game.res.included_files) ExportIncludedFile(game, file);
}

void RemoveIncludedFile(GameContext& game, CDataFile& file) {
  if (!file.remove_at_end || !file.exported_here) return;
  // The same cases that SecureModeRefusal names, but skipped without a message.
  if (game.runtime.secure_mode && (HasFolderPart(file.file_name) || file.export_mode == 3)) return;
  std::optional<std::string> target = IncludedFileTarget(game.shell, file);
  if (!target) return;
  std::error_code ec;
  fs::remove(*target, ec);
  // Cleared whatever the removal reported, so a second call does nothing until the file is
  // exported again.
  file.exported_here = false;
}

void RemoveAllIncludedFiles(GameContext& game) {
  for (CDataFile& file : game.res.included_files) RemoveIncludedFile(game, file);
}

}  // namespace ludora
