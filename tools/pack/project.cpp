/*
 * Drives the conversion between a project folder and a GameFile by calling the readers or writers
 * of the parts in order. Loading first refuses unknown top entries, then fills the name tables,
 * reads each kind of resource and the rest of game.json, and ends by completing and checking the
 * whole. Saving creates the folder and writes part by part. The order matters when loading, since
 * later steps build on the tables and options filled by earlier ones.
 */
#include "project.h"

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

}  // namespace

void LoadProject(const fs::path& dir, GameFile& game) {
  if (!fs::is_directory(dir)) throw PackError(dir.string() + ": not a project folder");
  // Trailing slashes are dropped for messages, so "game//" is shown as "game"; a lone "/" stays.
  std::string shown = dir.string();
  while (shown.size() > 1 && shown.back() == '/') shown.pop_back();
  RefuseUnknownEntries(dir, shown, kTopEntries,
                       "game.json, game_info.rtf and the folders settings, sprites, backgrounds, sounds, paths, "
                       "scripts, fonts, timelines, objects, rooms, extensions and included");
  Json top_json = fs::exists(dir / "game.json") ? LoadJsonFile((dir / "game.json").string(), "game.json")
                                                : Json::object();
  JsonIn top(top_json, "game.json", "", &game.res);
  CheckOptions options;
  // Presence is recorded here because the stored number alone cannot tell CompleteAndCheck whether
  // the project gave it or it is a default.
  options.last_instance_id_given = top.Has("last_instance_id");
  options.last_tile_id_given = top.Has("last_tile_id");

  GameResources& res = game.res;
  // Must run before the loaders below: it clears and refills the tables, and a reference by name
  // resolves through them, whichever kind is loaded first.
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
  // Comes after the last read from `top`; any earlier, and fields still to be taken would be
  // refused as unknown.
  top.Finish();
  CompleteAndCheck(res, options);
}

void SaveProject(const GameFile& game, const fs::path& dir) {
  fs::create_directories(dir);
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

}  // namespace ludora::pack
