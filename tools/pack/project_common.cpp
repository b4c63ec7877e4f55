// Helpers shared by the readers and writers of the project folder.
#include "base/codepage.h"
#include "base/png.h"
#include "file_access.h"
#include "pack_error.h"
#include "project_parts.h"
#include "resource_files.h"

namespace ludora::pack {
namespace {

// A project-relative name for messages: "dir/name", or the name alone at the top.
std::string PathJoin(const std::string& shown_dir, const std::string& name) {
  return shown_dir.empty() ? name : shown_dir + "/" + name;
}

}  // namespace

// Returns the value the owner stores in its JSON: the file name, or for an image without pixels an
// object with its two sizes. PNG does not allow a width or height of zero, so such an image cannot
// be a file, yet its sizes must survive a round trip.
Json SaveImageRef(const TBitmap32& image, const fs::path& dir, const std::string& file_name) {
  if (image.Empty()) return Json{{"width", image.width}, {"height", image.height}};
  WriteFileBytes(dir / file_name, EncodePng(image));
  return file_name;
}

// The reverse of SaveImageRef. An object gives the sizes of an image without pixels, and a string
// names a file in `dir`. When `known` is given, the file name is added to it, so that the caller's
// later check for unknown entries accepts the file.
TBitmap32 LoadImageRef(const JsonIn& owner, const Json& value, const std::string& field, const fs::path& root,
                       const fs::path& dir, const std::string& shown_dir, std::set<std::string>* known) {
  TBitmap32 image;
  if (value.is_object()) {
    // No resource table is needed, since the object holds two plain numbers. A size left out keeps
    // the bitmap's default.
    JsonIn size(value, owner.file(), field, nullptr);
    size("width", image.width);
    size("height", image.height);
    size.Finish();
    if (image.width < 0 || image.height < 0) owner.Fail(field, "width and height must be 0 or more");
    if (!image.Empty()) owner.Fail(field, "an image with pixels must be a PNG file name");
    return image;
  }
  // A value of another type becomes "", so one check refuses both it and an empty name.
  std::string name = value.is_string() ? value.get<std::string>() : "";
  if (name.empty()) owner.Fail(field, "must be an image file name");
  fs::path file = ProjectFile(owner.file(), field, root, dir, name);
  if (known) NoteEntry(*known, name);
  const std::string shown = PathJoin(shown_dir, name);
  std::error_code ec;
  if (!fs::exists(file, ec)) owner.Fail(field, shown + " is missing or not a readable image");
  const std::vector<uint8_t> bytes = ReadProjectFile(file, shown);
  auto loaded = DecodeImage(bytes.data(), bytes.size());
  if (!loaded) owner.Fail(field, shown + " is missing or not a readable image");
  return *loaded;
}

void SaveTextFile(const fs::path& path, const std::string& bytes) { WriteFileText(path, TextToUtf8(bytes)); }

std::string LoadTextFile(const fs::path& path, const std::string& shown_name) {
  const std::vector<uint8_t> text = ReadProjectFile(path, shown_name);
  std::string bytes;
  size_t bad = 0;
  // On failure `bad` carries the detail from which the message is made.
  if (!Utf8ToText(std::string(text.begin(), text.end()), bytes, &bad)) {
    throw PackError(shown_name + ": " + Utf8ToTextProblem(bad));
  }
  return bytes;
}

// Code stands either inline under `key` or in a file named under `key` + "_file", for example
// "code" and "code_file". Giving both is an error even if the inline text is empty; giving neither
// yields empty code.
std::string LoadCode(JsonIn& in, const char* key, const fs::path& root, const fs::path& dir,
                     const std::string& shown_dir, std::set<std::string>& known) {
  std::string code;
  in(key, code);
  std::string file_key = std::string(key) + "_file";
  if (const Json* file = in.Take(file_key.c_str())) {
    std::string field = in.Field(file_key.c_str());
    if (in.Has(key)) in.Fail(field, std::string("give either ") + key + " or " + file_key);
    if (!file->is_string()) in.Fail(field, "must be a file name");
    std::string name = file->get<std::string>();
    fs::path path = ProjectFile(in.file(), field, root, dir, name);
    NoteEntry(known, name);
    code = LoadTextFile(path, PathJoin(shown_dir, name));
  }
  return code;
}

// Code of a single line stays inline in the JSON. A line break of either kind moves it to a file,
// where it reads as lines instead of escapes: "x = 1" stays, "x = 1\ny = 2" moves.
bool BelongsInCodeFile(const std::string& code) { return code.find_first_of("\r\n") != std::string::npos; }

std::string SaveCodeFile(const fs::path& dir, const std::string& stem, const std::string& code) {
  std::string name = stem + ".code";
  SaveTextFile(dir / name, code);
  return name;
}

// Writes the one of the two keys that LoadCode then finds; it never writes both, which LoadCode
// would refuse.
void SaveCode(Json& j, const char* key, const std::string& code, const fs::path& dir, const std::string& stem) {
  if (BelongsInCodeFile(code)) {
    j[std::string(key) + "_file"] = SaveCodeFile(dir, stem, code);
  } else {
    j[key] = ToUtf8(code);
  }
}

namespace {

// Gives the table one slot per index, named from the files found, with empty slots for the gaps.
// With files of index 0 and 3 and a table size of 6, slots 1 and 2 are empty, and 4 and 5 are
// added at the end. A size below the highest index has no effect.
template <class T>
void FillNames(ResourceTable<T>& table, const fs::path& root, const char* dir,
               const std::vector<std::string>& extensions, JsonIn& sizes) {
  table.Clear();
  int32_t size = 0;
  sizes(dir, size);
  // Checked before the padding loop below, which would otherwise add slots up to whatever number
  // the file gives.
  if (size > kMaxResourceIndex + 1) {
    sizes.Fail(sizes.Field(dir), "a table holds at most " + std::to_string(kMaxResourceIndex + 1) + " slots");
  }
  // Add appends at the end, so a name lands on its own index only if the entries come in ascending
  // order of index.
  for (const ResourceEntry& e : ListResources(root / dir, dir, extensions)) {
    while (table.Count() < e.index) table.AddEmpty();
    table.Add(e.name);
  }
  while (table.Count() < size) table.AddEmpty();
}

}  // namespace

// Must run before any record is loaded: the loaders fetch their slots by index, and records name
// resources of tables that are loaded later, as time lines do with objects.
void LoadResourceNames(JsonIn& top, GameResources& res, const fs::path& root) {
  // Static because JsonIn keeps a reference to its value; a temporary would be gone while `sizes`
  // is still in use.
  static const Json kNone = Json::object();
  const Json* sizes_json = top.Take("table_sizes");
  JsonIn sizes = top.Child("table_sizes", sizes_json ? *sizes_json : kNone);
  FillNames(res.sounds, root, "sounds", {".json"}, sizes);
  // No extension is listed because a sprite is a folder, not a file.
  FillNames(res.sprites, root, "sprites", {}, sizes);
  FillNames(res.backgrounds, root, "backgrounds", {".png", ".json"}, sizes);
  FillNames(res.paths, root, "paths", {".json"}, sizes);
  FillNames(res.scripts, root, "scripts", {".code"}, sizes);
  FillNames(res.fonts, root, "fonts", {".json"}, sizes);
  FillNames(res.timelines, root, "timelines", {".json"}, sizes);
  FillNames(res.objects, root, "objects", {".json"}, sizes);
  FillNames(res.rooms, root, "rooms", {".json"}, sizes);
  // Each FillNames call has asked for its own table's key, so a key left over is a misspelt table
  // name.
  sizes.Finish();
}

}  // namespace ludora::pack
