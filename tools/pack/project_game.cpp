// game.json: settings, the shell fields and the game-wide lists, plus the
// files they name (settings images, extension files, included files and
// game_info.rtf).
#include <set>

#include "game_file_io.h"
#include "file_access.h"
#include "pack_error.h"
#include "project_parts.h"
#include "gamefile/record_fields.h"
#include "resource_files.h"
#include "base/stream.h"
#include "gamefile/record_io.h"

namespace ludora::pack {
namespace {

// Writes game.json and its side files from a GameFile, and reads them back. SaveGameJson and
// LoadGameJson drive the work, and nearly every list has a save helper paired with a load helper
// that must agree on keys, default file names and folders. Bulk data goes to files beside
// game.json, while the JSON holds the fields and, where a name can't be derived, a reference to
// the file. SaveGameJson writes game.json last, after the files it refers to. On load, bad input
// is reported through JsonIn::Fail with the field concerned.
struct SettingsImage {
  const char* key;
  const char* file;
  std::optional<TBitmap32> Settings::*field;
};
// Both SaveSettings and LoadSettings walk this table, so a new settings image needs one row here
// and no other change in either function.
constexpr SettingsImage kSettingsImages[] = {
    {"BackBarImage", "back_bar.png", &Settings::BackBarImage},
    {"FrontBarImage", "front_bar.png", &Settings::FrontBarImage},
    {"LoadingImage", "loading.png", &Settings::LoadingImage}};

// A file name inside `used`'s directory that no earlier entry took and the
// file system takes: the encoded name, else with the entry's index (and a
// count) before it, else the index alone when the name is too long. Where
// the name differs the project records it ("files_dir", "contents", "data").
std::string UniqueFile(std::set<std::string>& used, const std::string& name, size_t index) {
  // With index 3 and a name that encodes to a.txt, the candidates are a.txt, 3_a.txt, 3_1_a.txt,
  // 3_2_a.txt and so on until one is free.
  std::string file = EncodeFileName(name);
  // Clearing the name forces the loop to run, so a name near the limit gets the index prefix even
  // when nobody else uses it. The prefixed name is still kept if it fits.
  if (file.size() > kMaxFileNameBytes - 16) file.clear();
  const std::string prefix = std::to_string(index) + "_";
  for (int n = 0; file.empty() || used.count(file); ++n) {
    file = (n == 0 ? prefix : prefix + std::to_string(n) + "_") + EncodeFileName(name);
    // The fallback drops the name and keeps the numbers: 3_ first, then 3_1, 3_2. The count keeps
    // changing the candidate, so a name already in used can't hold the loop in place.
    if (file.size() > kMaxFileNameBytes) file = n == 0 ? prefix : prefix + std::to_string(n);
  }
  // The set belongs to the caller and its lifetime sets the scope of uniqueness, so one set must
  // serve all the entries that share a directory.
  used.insert(file);
  return file;
}

// Image fields are handled apart from the plain ones: Fields writes the latter, and each image
// that is present becomes a PNG with a reference under its key. An absent image leaves no key.
Json SaveSettings(const Settings& s, const fs::path& root) {
  Json j;
  JsonOut out(j, nullptr);
  Fields(out, s);
  for (const SettingsImage& image : kSettingsImages) {
    const auto& value = s.*image.field;
    if (!value) continue;
    MakeFolder(root / "settings");
    j[image.key] = SaveImageRef(*value, root / "settings", image.file);
    // SaveImageRef gives a name relative to the settings folder, but LoadSettings resolves it from
    // the project root, so the folder is put in front: loading.png becomes settings/loading.png. A
    // reference that isn't a string is stored unchanged.
    if (j[image.key].is_string()) j[image.key] = "settings/" + j[image.key].get<std::string>();
  }
  return j;
}

// A project without a settings key keeps whatever values s already holds.
void LoadSettings(JsonIn& top, Settings& s, const fs::path& root) {
  const Json* value = top.Take("settings");
  if (!value) return;
  JsonIn in = top.Child("settings", *value);
  Fields(in, s);
  for (const SettingsImage& image : kSettingsImages) {
    const Json* ref = in.Take(image.key);
    // A null reference counts as no image, the same as a missing key.
    if (ref && !ref->is_null()) s.*image.field = LoadImageRef(in, *ref, in.Field(image.key), root, root, "");
  }
  in.Finish();
}

// Lists of {"name", "value"} pairs: the game's constants and those of an
// extension file.
template <class Pair>
Json SaveNameValues(const std::vector<Pair>& pairs) {
  Json list = Json::array();
  for (const Pair& pair : pairs) {
    Json j;
    JsonOut out(j, nullptr);
    Fields(out, pair);
    list.push_back(j);
  }
  return list;
}

// Pairs are appended to out, so the caller passes an empty vector if it wants just the pairs of
// the file. Order and duplicates are kept.
template <class Pair>
void LoadNameValues(JsonIn& in, const char* field, std::vector<Pair>& out) {
  const Json& list = in.Array(field);
  for (size_t i = 0; i < list.size(); ++i) {
    JsonIn item = in.Item(field, i, list[i]);
    Pair pair;
    Fields(item, pair);
    item.Finish();
    out.push_back(pair);
  }
}

Json SaveExtensions(const std::vector<CExtensionPackage>& packages, const fs::path& root) {
  Json list = Json::array();
  // One set spans all packages, so two packages with the same name get separate folders. The set
  // for file names below is made anew for each package, because each has its own folder.
  std::set<std::string> dirs;
  for (size_t p = 0; p < packages.size(); ++p) {
    const CExtensionPackage& pkg = packages[p];
    std::string dir = UniqueFile(dirs, pkg.name, p);
    Json j;
    JsonOut head(j, nullptr);
    Fields(head, pkg);
    j["seed"] = pkg.seed;
    // The folder is recorded just when it differs from the encoded package name, since
    // LoadExtensions derives that name itself when files_dir is missing. The contents key of a
    // file follows the same rule.
    if (dir != EncodeFileName(pkg.name)) j["files_dir"] = dir;
    Json files = Json::array();
    std::set<std::string> used;
    for (size_t f = 0; f < pkg.files.size(); ++f) {
      const ExtensionFile& file = pkg.files[f];
      Json fj;
      JsonOut out(fj, nullptr);
      Fields(out, file);
      // Files of kind 3 have no contents on disk: nothing is written for them here, and
      // LoadExtensionFile skips the read under the same test. The two conditions must change
      // together.
      if (file.kind != 3) {
        std::string name = UniqueFile(used, file.file_name, f);
        MakeFolder(root / "extensions" / dir);
        WriteFileBytes(root / "extensions" / dir / name, file.contents);
        if (name != EncodeFileName(file.file_name)) fj["contents"] = name;
      }
      Json functions = Json::array();
      for (const ExtensionFunction& fn : file.functions) {
        Json x;
        JsonOut fo(x, nullptr);
        Fields(fo, fn);
        x["argument_types"] = fn.argument_types;
        functions.push_back(x);
      }
      fj["functions"] = functions;
      fj["constants"] = SaveNameValues(file.constants);
      files.push_back(fj);
    }
    j["files"] = files;
    list.push_back(j);
  }
  return list;
}

// Reads one function entry, checking the id and the argument list before the result is handed back
// to be stored.
ExtensionFunction LoadExtensionFunction(JsonIn& in) {
  ExtensionFunction fn;
  Fields(in, fn);
  if (fn.id < 0 || fn.id > kMaxExtensionFunctionId) {
    in.Fail(in.Field("id"), "must be 0.." + std::to_string(kMaxExtensionFunctionId));
  }
  // The test is for the key, not for an empty value, so an external_name given as an empty string
  // stays empty.
  if (!in.Has("external_name")) fn.external_name = fn.name;  // as the runner would take it
  if (const Json* types = in.Take("argument_types")) {
    // The size check must come before the copy, because the loop writes into a fixed array by the
    // index of the list.
    if (!types->is_array() || types->size() > fn.argument_types.size()) {
      in.Fail(in.Field("argument_types"), "must be a list of at most 17 whole numbers");
    }
    // A shorter list is allowed: [1, 2] sets elements 0 and 1 and leaves the others at their
    // initial values.
    for (size_t i = 0; i < types->size(); ++i) {
      if (!(*types)[i].is_number_integer()) in.Fail(in.Field("argument_types"), "must hold whole numbers");
      fn.argument_types[i] = (*types)[i].get<int32_t>();
    }
  }
  in.Finish();
  return fn;
}

// dir is where the contents are looked up, while shown_dir is the same place as messages should
// name it. The contents are read before the functions and constants, so a missing file is reported
// first.
ExtensionFile LoadExtensionFile(JsonIn& in, const fs::path& root, const fs::path& dir, const std::string& shown_dir) {
  ExtensionFile file;
  Fields(in, file);
  if (file.file_name.empty() || !IsPlainStoredName(file.file_name)) {
    in.Fail(in.Field("file_name"), "must be a plain file name (not empty, \".\" or \"..\", without / or \\)");
  }
  // Without a contents key the name on disk is derived exactly as SaveExtensions derives it.
  // contents_field follows the choice, so an error points at the key that supplied the name.
  std::string contents = EncodeFileName(file.file_name);
  std::string contents_field = in.Field("file_name");
  if (const Json* c = in.Take("contents")) {
    if (!c->is_string()) in.Fail(in.Field("contents"), "must be a file name");
    contents = c->get<std::string>();
    contents_field = in.Field("contents");
  }
  if (file.kind != 3) {
    fs::path path = ProjectFile(in.file(), contents_field, root, dir, contents);
    if (!fs::is_regular_file(path)) {
      in.Fail(contents_field, shown_dir + "/" + contents + " does not exist");
    }
    file.contents = ReadProjectFile(path, shown_dir + "/" + contents);
  }
  const Json& functions = in.Array("functions");
  for (size_t i = 0; i < functions.size(); ++i) {
    JsonIn item = in.Item("functions", i, functions[i]);
    file.functions.push_back(LoadExtensionFunction(item));
  }
  LoadNameValues(in, "constants", file.constants);
  in.Finish();
  return file;
}

// Builds each package completely before moving it into packages, in the order of the list.
void LoadExtensions(JsonIn& top, std::vector<CExtensionPackage>& packages, const fs::path& root) {
  const Json& list = top.Array("extensions");
  for (size_t p = 0; p < list.size(); ++p) {
    JsonIn in = top.Item("extensions", p, list[p]);
    CExtensionPackage pkg;
    Fields(in, pkg);
    if (!IsPlainStoredName(pkg.folder_name)) {
      in.Fail(in.Field("folder_name"), "must be a plain folder name (not \".\" or \"..\", without / or \\)");
    }
    in("seed", pkg.seed);
    // The substitution is only defined for seeds the tool itself makes.
    if (pkg.seed < 0) in.Fail(in.Field("seed"), "must be 0 or more");
    // The default folder must match the one SaveExtensions leaves unrecorded; a files_dir key
    // replaces it.
    std::string dir = EncodeFileName(pkg.name);
    if (const Json* d = in.Take("files_dir")) {
      if (!d->is_string()) in.Fail(in.Field("files_dir"), "must be a folder name");
      dir = d->get<std::string>();
    }
    const Json& files = in.Array("files");
    for (size_t f = 0; f < files.size(); ++f) {
      JsonIn item = in.Item("files", f, files[f]);
      pkg.files.push_back(LoadExtensionFile(item, root, root / "extensions" / dir, "extensions/" + dir));
    }
    in.Finish();
    packages.push_back(std::move(pkg));
  }
}

// An entry without stored data gets no data key, which is how LoadIncludedFiles tells the two
// cases apart.
Json SaveIncludedFiles(const std::vector<CDataFile>& files, const fs::path& root) {
  Json list = Json::array();
  std::set<std::string> used;
  for (size_t i = 0; i < files.size(); ++i) {
    const CDataFile& f = files[i];
    Json j;
    JsonOut out(j, nullptr);
    Fields(out, f);
    if (f.data_stored) {
      std::string name = UniqueFile(used, f.file_name, i);
      MakeFolder(root / "included");
      WriteFileBytes(root / "included" / name, f.data);
      // The full path from the project root is written each time, so a name altered by UniqueFile
      // needs no further key.
      j["data"] = "included/" + name;
    }
    list.push_back(j);
  }
  return list;
}

void LoadIncludedFiles(JsonIn& top, std::vector<CDataFile>& files, const fs::path& root) {
  const Json& list = top.Array("included_files");
  for (size_t i = 0; i < list.size(); ++i) {
    JsonIn in = top.Item("included_files", i, list[i]);
    CDataFile f;
    Fields(in, f);
    // The flag is set from the presence of data further down, so a second source for it is refused
    // rather than allowed to disagree.
    if (in.Has("data_stored")) in.Fail(in.Field("data_stored"), "follows from data; leave it out");
    if (const Json* data = in.Take("data")) {
      if (!data->is_string()) in.Fail(in.Field("data"), "must name a file of the project");
      fs::path path = ProjectFile(in.file(), in.Field("data"), root, root, data->get<std::string>());
      if (!fs::is_regular_file(path)) in.Fail(in.Field("data"), "must name a file of the project");
      f.data = ReadProjectFile(path, data->get<std::string>());
      f.data_stored = true;
      // A 1500-byte file without source_size gets 1500. A size that is given is kept even if it
      // differs from the number of bytes read.
      if (!in.Has("source_size")) f.source_size = static_cast<int32_t>(f.data.size());
    }
    in.Finish();
    files.push_back(std::move(f));
  }
}

std::string GuidHex(const std::array<uint8_t, 16>& guid) {
  CStream s(guid.data(), guid.size());
  return StreamToHex(s);
}

// A missing or empty guid leaves the array as the caller set it.
void LoadGuid(JsonIn& top, std::array<uint8_t, 16>& guid) {
  std::string hex;
  top("guid", hex);
  if (hex.empty()) return;
  CStream s;
  try {
    HexToStream(s, hex);
  } catch (const StreamError&) {
    // Dropping partly decoded bytes makes the size test below fail, so malformed digits and a
    // wrong length end in the same message.
    s.Clear();
  }
  // Both sizes are tested: the text must be 32 characters and decode to 16 bytes. The second is
  // also what makes the copy fill guid exactly.
  if (hex.size() != 32 || s.Size() != 16) top.Fail("guid", "must be 32 hexadecimal digits");
  std::copy(s.Bytes().begin(), s.Bytes().end(), guid.begin());
}

template <class T>
void SaveTableSize(Json& sizes, const char* key, const ResourceTable<T>& table) {
  // A table of 5 slots whose slot 4 is empty is recorded as 5, because no saved resource would
  // show that the slot existed. If slot 4 is filled, its index already implies the size. An empty
  // table gives last = -1 and is skipped.
  int last = table.Count() - 1;
  if (last >= 0 && !table.Exists(last)) sizes[key] = table.Count();
}

Json TableSizes(const GameResources& res) {
  Json sizes = Json::object();
  SaveTableSize(sizes, "sounds", res.sounds);
  SaveTableSize(sizes, "sprites", res.sprites);
  SaveTableSize(sizes, "backgrounds", res.backgrounds);
  SaveTableSize(sizes, "paths", res.paths);
  SaveTableSize(sizes, "scripts", res.scripts);
  SaveTableSize(sizes, "fonts", res.fonts);
  SaveTableSize(sizes, "timelines", res.timelines);
  SaveTableSize(sizes, "objects", res.objects);
  SaveTableSize(sizes, "rooms", res.rooms);
  return sizes;
}

}  // namespace

// Empty or unset optional parts, such as reserved, the graphics library name and table_sizes, are
// left out to keep the file short.
void SaveGameJson(const GameFile& game, const fs::path& root) {
  const GameResources& res = game.res;
  Json j;
  j["game_id"] = game.header.game_id;
  j["guid"] = GuidHex(game.header.guid);
  j["debug"] = game.header.debug_mode;
  if (game.header.reserved) j["reserved"] = true;
  if (!game.header.graphics_library_name.empty()) j["graphics_library_name"] = ToUtf8(game.header.graphics_library_name);
  j["settings"] = SaveSettings(game.settings, root);
  Json info = {{"caption", nullptr}};  // the caption leads, as a person reads it
  JsonOut info_out(info, nullptr);
  Fields(info_out, res.game_info);
  j["game_info"] = info;
  SaveTextFile(root / "game_info.rtf", res.game_info.rtf);
  j["constants"] = SaveNameValues(res.constants);
  Json triggers = Json::array();
  for (const auto& t : res.triggers) {
    // An empty trigger slot is written as null so that later triggers keep their positions: with
    // slots 0 and 2 filled, the list has null at 1.
    Json tj = nullptr;
    if (t) {
      tj = Json::object();
      JsonOut out(tj, nullptr);
      Fields(out, *t);
    }
    triggers.push_back(tj);
  }
  j["triggers"] = triggers;
  j["extensions"] = SaveExtensions(res.extensions, root);
  j["included_files"] = SaveIncludedFiles(res.included_files, root);
  Json init = Json::array();
  for (const std::string& code : res.library_init_code) init.push_back(ToUtf8(code));
  j["library_init_code"] = init;
  // Unlike the other writers here, this one is given the resources, which it needs to turn room
  // numbers into references.
  JsonOut refs(j, &res);
  Json order = Json::array();
  for (int32_t room : res.room_order) order.push_back(refs.RefValue(room, RefKind::kRoom));
  j["room_order"] = order;
  j["last_instance_id"] = res.last_instance_id;
  j["last_tile_id"] = res.last_tile_id;
  Json sizes = TableSizes(res);
  if (!sizes.empty()) j["table_sizes"] = sizes;
  SaveJsonFile((root / "game.json").string(), j);
}

// Room references are checked as they are read, so the rooms must be known to top before this
// runs. The lists are appended to, which means game should start out empty.
void LoadGameJson(JsonIn& top, GameFile& game, const fs::path& root) {
  GameResources& res = game.res;
  top("game_id", game.header.game_id);
  LoadGuid(top, game.header.guid);
  top("debug", game.header.debug_mode);
  top("reserved", game.header.reserved);
  top("graphics_library_name", game.header.graphics_library_name);
  LoadSettings(top, game.settings, root);
  if (const Json* info = top.Take("game_info")) {
    JsonIn in = top.Child("game_info", *info);
    Fields(in, res.game_info);
    in.Finish();
  }
  if (fs::exists(root / "game_info.rtf")) res.game_info.rtf = LoadTextFile(root / "game_info.rtf", "game_info.rtf");
  LoadNameValues(top, "constants", res.constants);
  const Json& triggers = top.Array("triggers");
  for (size_t i = 0; i < triggers.size(); ++i) {
    if (triggers[i].is_null()) {
      // Keeps the slot that SaveGameJson wrote as null, so trigger indices survive a save and
      // load.
      res.triggers.emplace_back();
      continue;
    }
    JsonIn in = top.Item("triggers", i, triggers[i]);
    CTrigger t;
    Fields(in, t);
    in.Finish();
    res.triggers.emplace_back(t);
  }
  LoadExtensions(top, res.extensions, root);
  LoadIncludedFiles(top, res.included_files, root);
  const Json& init = top.Array("library_init_code");
  for (size_t i = 0; i < init.size(); ++i) {
    res.library_init_code.push_back(top.ToBytes(init[i], "library_init_code[" + std::to_string(i) + "]"));
  }
  // Noted separately because a missing or null order is allowed and leaves res.room_order empty
  // here, whereas a list that is written out but empty is an error.
  bool order_given = top.Has("room_order") && !top.value()["room_order"].is_null();
  const Json& order = top.Array("room_order");
  if (order_given && order.empty()) {
    top.Fail("room_order", "must name at least one room (leave it out for all rooms in index order)");
  }
  for (size_t i = 0; i < order.size(); ++i) {
    res.room_order.push_back(top.ToRef(order[i], RefKind::kRoom, "room_order[" + std::to_string(i) + "]",
                                             RefRule::kMustExist));
  }
  top("last_instance_id", res.last_instance_id);
  top("last_tile_id", res.last_tile_id);
}

}  // namespace ludora::pack
