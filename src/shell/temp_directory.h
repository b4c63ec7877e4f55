// The game's own temporary directory: a fresh private directory made at start
// that holds the extension files, included files and sound files of the run,
// and is removed with everything in it when the process ends.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "shell/context.h"

namespace ludora {

using EnvLookup = std::function<const char*(const char*)>;
const char* SystemEnv(const char* name);

// The first line of "tempdir.txt" in `dir`, trimmed; none when the file is
// missing, unreadable or its first line is blank.
std::optional<std::string> ReadTempDirFile(const std::string& dir);

// tempdir.txt beside the game file (a relative name in it taken from the
// game's folder), else TMPDIR, temp, TEMP, tmp, TMP, else /tmp.
std::string ChooseTempBase(const std::string& game_dir, const EnvLookup& env = SystemEnv);

// Chooses a base and makes the directory, falling back to /tmp and then the
// working directory; when all fail it warns and the game goes on.
void InitTempDirectory(GameContext& game, const std::string& game_dir,
                       const EnvLookup& env = SystemEnv);

// Makes base/ld_ttt_<0..99999> (mode 0700, parents as needed), drawing a new
// number while the name is taken, so that no run shares another's directory.
// The parents it makes are noted, and removed again by RemoveTempDirectory
// (or at once when it fails) when they are empty.
bool MakeTempDirectory(ShellState& shell, const std::string& base, const NameRandom& random);

// temp/a<0..99999><ext> that does not exist yet (nothing is created).
std::string TempFileName(const ShellState& shell, std::string_view ext, const NameRandom& random);

void RemoveTempDirectory(ShellState& shell);

// True when `path` is the temporary directory or below it, comparing whole
// path components.
bool IsInsideTempDirectory(const ShellState& shell, const std::string& path);

// Deletes `path` with everything below it, but only inside the temporary
// directory, and never through a symbolic link (a link is removed itself).
// Returns false when it refused.
bool DeleteDirectoryTree(const ShellState& shell, const std::string& path);

}  // namespace ludora
