// The pieces of the project folder reader and writer, one group of files
// per kind of record. Only project.cpp and the tests include this header.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "json_io.h"
#include "gamefile/game_file.h"

namespace ludora::pack {

namespace fs = std::filesystem;

// An image as a project file: a PNG file name relative to `dir`, or, for an
// image without pixels (which PNG cannot hold), {"width": w, "height": h}.
// The file must lie inside the project folder `root`; when `known` is given
// the entry of `dir` it is reached through is noted there.
Json SaveImageRef(const TBitmap32& image, const fs::path& dir, const std::string& file_name);
TBitmap32 LoadImageRef(const JsonIn& owner, const Json& value, const std::string& field, const fs::path& root,
                       const fs::path& dir, const std::string& shown_dir, std::set<std::string>* known = nullptr);

// Text files for people: UTF-8 on disk, game bytes in memory.
void SaveTextFile(const fs::path& path, const std::string& bytes);
std::string LoadTextFile(const fs::path& path, const std::string& shown_name);
// Code given inline under `key` or as a file under `key` + "_file" (relative
// to `dir`, inside the project folder `root`; its entry noted in `known`).
std::string LoadCode(JsonIn& in, const char* key, const fs::path& root, const fs::path& dir,
                     const std::string& shown_dir, std::set<std::string>& known);
// Code of more than one line reads better in a file of its own.
bool BelongsInCodeFile(const std::string& code);
// Writes `code` to the file `stem` + ".code" in `dir`; returns the file name.
std::string SaveCodeFile(const fs::path& dir, const std::string& stem, const std::string& code);
// The inverse of LoadCode: inline under `key`, or, for code of more than one
// line, in the file `stem` + ".code" named under `key` + "_file".
void SaveCode(Json& j, const char* key, const std::string& code, const fs::path& dir, const std::string& stem);

// game.json with the settings, shell fields and the game-wide lists.
void SaveGameJson(const GameFile& game, const fs::path& root);
void LoadGameJson(JsonIn& top, GameFile& game, const fs::path& root);

void SaveSprites(const GameResources& res, const fs::path& root);
void LoadSprites(GameResources& res, const fs::path& root);
void SaveBackgrounds(const GameResources& res, const fs::path& root);
void LoadBackgrounds(GameResources& res, const fs::path& root);
void SaveFonts(const GameResources& res, const fs::path& root);
void LoadFonts(GameResources& res, const fs::path& root);
void SaveSounds(const GameResources& res, const fs::path& root);
void LoadSounds(GameResources& res, const fs::path& root);
void SavePaths(const GameResources& res, const fs::path& root);
void LoadPaths(GameResources& res, const fs::path& root);
void SaveScripts(const GameResources& res, const fs::path& root);
void LoadScripts(GameResources& res, const fs::path& root);

// Where the code of one event's actions goes when it runs over more than
// one line: files `base` + "." + action index (+ ".arg" + k for an
// argument) + ".code" in `dir`, which is `shown_dir` in messages. Reading,
// the files must lie inside the project folder `root`, and the entries of
// `dir` they are found through are noted in `known`.
struct CodeFiles {
  fs::path dir;
  std::string shown_dir;
  std::string base;
  fs::path root;
  std::set<std::string>* known = nullptr;
};

Json SaveAction(const CAction& action, const GameResources& res, const CodeFiles& files, size_t index);
CAction LoadAction(JsonIn& in, const CodeFiles& files);
Json SaveActions(const CEvent& event, const GameResources& res, const CodeFiles& files);
void LoadActions(JsonIn& owner, const char* key, CEvent& event, const CodeFiles& files);

void SaveTimeLines(const GameResources& res, const fs::path& root);
void LoadTimeLines(GameResources& res, const fs::path& root);
void SaveObjects(const GameResources& res, const fs::path& root);
void LoadObjects(GameResources& res, const fs::path& root);
void SaveRooms(const GameResources& res, const fs::path& root);
void LoadRooms(GameResources& res, const fs::path& root, std::vector<std::string>& files);

// Creates every table slot with its name from the files present, so that
// records can refer to each other by name before they are read.
void LoadResourceNames(JsonIn& top, GameResources& res, const fs::path& root);

// Checks what the runner assumes but never verifies and fills in what a
// project may leave out (instance and tile ids, the room order). Throws
// PackError naming the file and field.
struct CheckOptions {
  bool last_instance_id_given = false;
  bool last_tile_id_given = false;
  std::vector<std::string> room_files;  // by room index, for messages
};
void CompleteAndCheck(GameResources& res, const CheckOptions& options);

}  // namespace ludora::pack
