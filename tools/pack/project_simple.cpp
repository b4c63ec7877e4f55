// Sounds, paths and scripts.
#include <cctype>

#include "game_file_io.h"
#include "file_access.h"
#include "pack_error.h"
#include "project_parts.h"
#include "gamefile/record_fields.h"
#include "resource_files.h"

namespace ludora::pack {
namespace {

// The extension the sound's data file gets: its own when that is a plain
// extension, else ".bin". Never ".json", which would make the data the
// sound's own JSON file (or another sound's).
std::string DataExtension(const std::string& file_type) {
  // A plain extension is a dot and one to nine more characters. The loop demands letters or digits
  // and stops at the first other one, so ".tar.gz" fails at its second dot. The casts are needed
  // because the cctype functions are undefined for negative char values.
  bool plain = file_type.size() >= 2 && file_type.size() <= 10 && file_type[0] == '.';
  std::string lower = file_type;
  for (size_t i = 1; plain && i < file_type.size(); ++i) {
    plain = std::isalnum(static_cast<unsigned char>(file_type[i])) != 0;
    lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(file_type[i])));
  }
  // The lower-case copy serves only this comparison: ".Ogg" comes back unchanged, while ".JSON"
  // becomes ".bin", since a file system that ignores case would take it for ".json".
  return plain && lower != ".json" ? file_type : ".bin";
}

}  // namespace

void SaveSounds(const GameResources& res, const fs::path& root) {
  fs::path dir = root / "sounds";
  MakeFolder(dir);
  for (int i = 0; i < res.sounds.Count(); ++i) {
    const CSound* s = res.sounds.Get(i);
    if (!s) continue;
    std::string stem = ResourceStem(i, res.sounds.names[i]);
    Json j;
    JsonOut out(j, nullptr);
    Fields(out, *s);
    // The flag decides, not the size: a sound with empty data still gets a file and a "data" key,
    // from which LoadSounds sets has_data again. Sound 3, "boom", of type ".wav" gives
    // "3_boom.wav" beside "3_boom.json".
    if (s->has_data) {
      std::string data_file = ShortStem(i, stem) + DataExtension(s->file_type);
      WriteFileBytes(dir / data_file, s->data);
      j["data"] = data_file;
    }
    SaveJsonFile((dir / (stem + ".json")).string(), j);
  }
}

void LoadSounds(GameResources& res, const fs::path& root) {
  fs::path dir = root / "sounds";
  std::vector<ResourceEntry> entries = ListResources(dir, "sounds", {".json"});
  std::set<std::string> known = EntryNames(dir, entries, {".json"});
  for (const ResourceEntry& e : entries) {
    std::string shown = "sounds/" + e.stem + ".json";
    Json j = LoadJsonFile((dir / (e.stem + ".json")).string(), shown);
    JsonIn in(j, shown, "", nullptr);
    CSound& s = *res.sounds.Get(e.index);
    Fields(in, s);
    if (const Json* data = in.Take("data")) {
      if (!data->is_string()) in.Fail("data", "must be the name of the sound file");
      std::string name = data->get<std::string>();
      // ProjectFile throws for a name outside the project before anything is read. NoteEntry then
      // records the file as belonging to the folder, or the check after the loop would refuse it.
      fs::path file = ProjectFile(shown, "data", root, dir, name);
      NoteEntry(known, name);
      if (!fs::is_regular_file(file)) in.Fail("data", "sounds/" + name + " does not exist");
      s.data = ReadProjectFile(file, "sounds/" + name);
      s.has_data = true;
      // Type and name fall back to those of the file on disk: "3_boom.wav" gives ".wav" and
      // "3_boom.wav". Values in the JSON win.
      if (!in.Has("file_type")) s.file_type = file.extension().string();
      if (!in.Has("file_name")) s.file_name = file.filename().string();
    }
    in.Finish();
  }
  RefuseUnknownEntries(dir, "sounds", known, "<index>_<name>.json files and the sound files they name");
}

void SavePaths(const GameResources& res, const fs::path& root) {
  fs::path dir = root / "paths";
  MakeFolder(dir);
  for (int i = 0; i < res.paths.Count(); ++i) {
    const CPath* p = res.paths.Get(i);
    if (!p) continue;
    Json j;
    JsonOut out(j, nullptr);
    Fields(out, *p);
    Json points = Json::array();
    // Each point is written with all three numbers, though LoadPaths also takes two.
    for (const PathPoint& pt : p->points) {
      points.push_back(Json::array({JsonOut::DoubleValue(pt.x), JsonOut::DoubleValue(pt.y),
                                    JsonOut::DoubleValue(pt.speed)}));
    }
    j["points"] = points;
    SaveJsonFile((dir / (ResourceStem(i, res.paths.names[i]) + ".json")).string(), j);
  }
}

void LoadPaths(GameResources& res, const fs::path& root) {
  fs::path dir = root / "paths";
  std::vector<ResourceEntry> entries = ListResources(dir, "paths", {".json"});
  // A path's JSON names no other files, so strays can be refused before any path is read; rooms
  // and sounds have to wait until their loops are done.
  RefuseUnknownEntries(dir, "paths", EntryNames(dir, entries, {".json"}), "<index>_<name>.json files");
  for (const ResourceEntry& e : entries) {
    std::string shown = "paths/" + e.stem + ".json";
    Json j = LoadJsonFile((dir / (e.stem + ".json")).string(), shown);
    JsonIn in(j, shown, "", nullptr);
    CPath& p = *res.paths.Get(e.index);
    Fields(in, p);
    const Json& points = in.Array("points");
    for (size_t i = 0; i < points.size(); ++i) {
      const Json& pt = points[i];
      PathPoint point;
      double* parts[] = {&point.x, &point.y, &point.speed};
      bool ok = pt.is_array() && (pt.size() == 2 || pt.size() == 3);
      for (size_t k = 0; ok && k < pt.size(); ++k) ok = JsonIn::ToDouble(pt[k], *parts[k]);
      if (!ok) in.Fail("points[" + std::to_string(i) + "]", "must be [x, y] or [x, y, speed]");
      p.points.push_back(point);
    }
    in.Finish();
  }
}

void SaveScripts(const GameResources& res, const fs::path& root) {
  fs::path dir = root / "scripts";
  MakeFolder(dir);
  for (int i = 0; i < res.scripts.Count(); ++i) {
    if (const CScript* s = res.scripts.Get(i)) {
      // The file holds just the text; index and name live in the file name, so no JSON is needed.
      SaveTextFile(dir / (ResourceStem(i, res.scripts.names[i]) + ".code"), s->code);
    }
  }
}

void LoadScripts(GameResources& res, const fs::path& root) {
  fs::path dir = root / "scripts";
  std::vector<ResourceEntry> entries = ListResources(dir, "scripts", {".code"});
  RefuseUnknownEntries(dir, "scripts", EntryNames(dir, entries, {".code"}), "<index>_<name>.code files");
  for (const ResourceEntry& e : entries) {
    // The slot must exist already, since the result of Get is used without a test.
    res.scripts.Get(e.index)->code = LoadTextFile(dir / (e.stem + ".code"), "scripts/" + e.stem + ".code");
  }
}

}  // namespace ludora::pack
