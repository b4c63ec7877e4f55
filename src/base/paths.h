// Paths and names as the game data stores them, and their form on this
// system. Stored names use "\" between folders and code-page bytes; the
// runner keeps them as raw bytes and converts only where a name reaches the
// file system or the screen.
#pragma once

#include <string>
#include <string_view>

namespace ludora {

// A stored name or path in file-system form: UTF-8, "\" turned into "/".
// A leading drive ("C:", "C:\") stands for the working directory, so the
// rest of the path is taken relative to it ("C:\saves\a" is "saves/a",
// "C:" alone is "."); this system has no drives.
std::string GamePathToFileSystem(std::string_view game_path);

// Text from the system (paths, names, parameters, environment; UTF-8) as a
// game string: the selected code page (base/codepage.h), with "?" for each
// character the code page cannot express, as the system's single-byte
// interfaces do.
std::string FileSystemTextToGame(std::string_view utf8);

// `dir` (already in file-system form) + "/" + the stored name converted.
// An empty `dir` leaves the name relative to the working directory.
std::string JoinGamePath(std::string_view dir, std::string_view game_name);

// True when a stored name stays below the directory it is joined to: not
// empty, not absolute, no ".." component (either separator counts).
bool IsContainedName(std::string_view game_name);

// The part after the last separator, without its extension (either separator).
std::string BaseNameWithoutExtension(std::string_view path);

}  // namespace ludora
