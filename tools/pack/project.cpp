#include "project.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdio>

#include "file_access.h"
#include "pack_error.h"
#include "project_parts.h"
#include "resource_files.h"

namespace ludora::pack {

namespace {

// What a project folder may hold at its top; the rest is refused so that a
// misspelt folder ("script/") is not silently left out of the game.
const std::set<std::string> kTopEntries = {
    "game.json", "game_info.rtf", "settings", "sprites",  "backgrounds", "sounds",     "paths",
    "scripts",   "fonts",         "timelines", "objects", "rooms",       "extensions", "included"};

// The name of the game file `output` when it is written at the top of the
// project folder `dir` (and so is left out of the project); "" when it lies
// outside. Anywhere else inside, or over a file of the project, building
// would read its own output or destroy the project, and is refused.
std::string OutputEntry(const fs::path& dir, const fs::path& output) {
  if (output.empty()) return "";
  std::error_code ec;
  const fs::path project = fs::weakly_canonical(dir, ec);
  const fs::path game = fs::weakly_canonical(output, ec);
  if (ec || !IsInside(project, game)) return "";
  const std::string name = game.filename().string();
  if (game.parent_path() != project || kTopEntries.count(name) || name.empty() || name[0] == '.') {
    throw PackError(output.string() + ": lies inside the project folder " + dir.string() +
                    "; write the game file outside it or at its top");
  }
  return name;
}

// Where unpack writes before the folder gets its name: a private sibling
// of `dir`, so that a failure leaves nothing behind.
fs::path MakeSiblingFolder(const fs::path& dir) {
  fs::path parent = dir.parent_path();
  if (parent.empty()) parent = ".";
  MakeFolder(parent);
  std::string name = (parent / ("." + dir.filename().string() + ".unpacking-XXXXXX")).string();
  if (::mkdtemp(name.data()) == nullptr) {
    throw PackError(dir.string() + ": cannot be made (" + OsReason(errno) + ")");
  }
  return name;
}

void ReplaceText(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

void LoadProject(const fs::path& dir, GameFile& game, const fs::path& output) {
  if (!fs::is_directory(dir)) throw PackError(dir.string() + ": not a project folder");
  std::string shown = dir.string();
  while (shown.size() > 1 && shown.back() == '/') shown.pop_back();
  std::set<std::string> top_entries = kTopEntries;
  if (std::string own = OutputEntry(dir, output); !own.empty()) top_entries.insert(own);
  CheckProjectTree(dir, output);
  RefuseUnknownEntries(dir, shown, top_entries,
                       "game.json, game_info.rtf and the folders settings, sprites, backgrounds, sounds, paths, "
                       "scripts, fonts, timelines, objects, rooms, extensions and included");
  Json top_json = fs::exists(dir / "game.json") ? LoadJsonFile((dir / "game.json").string(), "game.json")
                                                : Json::object();
  JsonIn top(top_json, "game.json", "", &game.res);
  CheckOptions options;
  options.last_instance_id_given = top.Has("last_instance_id");
  options.last_tile_id_given = top.Has("last_tile_id");

  GameResources& res = game.res;
  LoadResourceNames(top, res, dir);
  LoadSounds(res, dir);
  LoadSprites(res, dir);
  LoadBackgrounds(res, dir);
  LoadPaths(res, dir);
  LoadScripts(res, dir);
  LoadFonts(res, dir);
  LoadTimeLines(res, dir);
  LoadObjects(res, dir);
  LoadRooms(res, dir, options.room_files);
  LoadGameJson(top, game, dir);
  top.Finish();
  CompleteAndCheck(res, options);
}

void SaveProject(const GameFile& game, const fs::path& dir) {
  MakeFolder(dir);
  SaveGameJson(game, dir);
  SaveSounds(game.res, dir);
  SaveSprites(game.res, dir);
  SaveBackgrounds(game.res, dir);
  SavePaths(game.res, dir);
  SaveScripts(game.res, dir);
  SaveFonts(game.res, dir);
  SaveTimeLines(game.res, dir);
  SaveObjects(game.res, dir);
  SaveRooms(game.res, dir);
}

void UnpackProject(const GameFile& game, const fs::path& named) {
  // "out/" names the folder out, whose sibling the scratch folder must be.
  std::string text = named.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  const fs::path dir = text;
  const fs::path scratch = MakeSiblingFolder(dir);
  std::error_code ec;
  try {
    SaveProject(game, scratch);
  } catch (const PackError& e) {
    fs::remove_all(scratch, ec);
    std::string message = e.what();
    ReplaceText(message, scratch.string(), dir.string());
    throw PackError(message);
  } catch (...) {
    fs::remove_all(scratch, ec);
    throw;
  }
  // mkdtemp made it private; the project gets a folder's usual mode.
  fs::permissions(scratch, static_cast<fs::perms>(Umasked(0777)), ec);
  // Over a folder that is missing or empty, as the command line requires.
  if (std::rename(scratch.c_str(), dir.c_str()) != 0) {
    const int err = errno;
    fs::remove_all(scratch, ec);
    throw PackError(dir.string() + ": cannot be written (" + OsReason(err) + ")");
  }
}

}  // namespace ludora::pack
