// Included files: files stored in the game data that the runner writes to
// disk at start (or when the game asks) and may remove again at the end.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/context.h"

namespace ludora {

// Exact, case-sensitive comparison of file names; the first match, or -1.
int FindIncludedFile(const std::vector<CDataFile>& files, std::string_view name);

// Where the file goes on disk: none for export mode 0, an unknown mode, or a
// name that would leave its folder (absolute or with a ".." component).
std::optional<std::string> IncludedFileTarget(const ShellState& shell, const CDataFile& file);

// Writes the stored data to its target unless the target exists and
// overwrite is off. Refusals in secure mode are reported as game errors.
// The stored data is freed afterwards (when asked) only if the target now
// holds it, so a failed write can be retried.
void ExportIncludedFile(GameContext& game, CDataFile& file);
// Every file in list order; never fails.
void ExportAllIncludedFiles(GameContext& game);

// Deletes the target of a file marked for removal at the end, but only when
// this run wrote it: a file that was already there belongs to the user.
void RemoveIncludedFile(GameContext& game, CDataFile& file);
void RemoveAllIncludedFiles(GameContext& game);

}  // namespace ludora
