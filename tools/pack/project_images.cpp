// Sprites, backgrounds and fonts: the resources made of pixels.
#include "gamefile/font_render.h"
#include "base/png.h"
#include "file_access.h"
#include "pack_error.h"
#include "project_parts.h"
#include "gamefile/record_fields.h"
#include "resource_files.h"
#include "gamefile/mask.h"

namespace ludora::pack {
namespace {

// Saves and loads sprites, backgrounds and fonts as PNG files with JSON beside them where it is
// needed. The Save functions walk a resource table, skip empty slots and put the index into each
// file or folder stem. The Load functions list those stems and fill the table slots, which must
// already exist. While references are followed, the files they use are gathered in a set called
// known, and RefuseUnknownEntries then compares it with the folder. Masks and glyphs are either
// read as stored or built anew when the JSON doesn't hold them.
Json RectJson(const Rect& r) { return Json::array({r.left, r.top, r.right, r.bottom}); }

// A missing key gives a default Rect. One that is present must hold four whole numbers in the
// order RectJson writes them.
Rect LoadRect(JsonIn& in, const char* key) {
  Rect r;
  const Json* v = in.Take(key);
  if (!v) return r;
  if (!v->is_array() || v->size() != 4) in.Fail(in.Field(key), "must be [left, top, right, bottom]");
  int32_t* parts[] = {&r.left, &r.top, &r.right, &r.bottom};
  for (size_t i = 0; i < 4; ++i) {
    if (!(*v)[i].is_number_integer()) in.Fail(in.Field(key), "must hold four whole numbers");
    *parts[i] = (*v)[i].get<int32_t>();
  }
  return r;
}

// Masks as pictures: opaque white is solid, transparent black is not.
TBitmap32 MaskImage(const TMask& mask) {
  TBitmap32 image;
  image.Resize(mask.width, mask.height);
  for (int32_t y = 0; y < mask.height; ++y) {
    for (int32_t x = 0; x < mask.width; ++x) {
      uint8_t v = mask.Solid(x, y) ? 255 : 0;
      uint8_t* p = image.Pixel(x, y);
      p[0] = p[1] = p[2] = p[3] = v;
    }
  }
  return image;
}

// Just the alpha byte decides: 128 and above is solid, so an edited picture with soft edges still
// gives a clear yes or no. The colours are ignored. The box comes from the caller and isn't
// measured from the pixels.
TMask MaskFromPicture(const TBitmap32& image, const Rect& box) {
  TMask mask;
  mask.width = image.width;
  mask.height = image.height;
  mask.box = box;
  // Negative sizes are raised to 0 first, since converting them to size_t would ask for a huge
  // buffer.
  mask.bits.assign(static_cast<size_t>(std::max(image.width, 0)) * static_cast<size_t>(std::max(image.height, 0)), 0);
  for (int32_t x = 0; x < image.width; ++x) {
    for (int32_t y = 0; y < image.height; ++y) {
      // Bits are stored column by column, unlike rows of pixels: with a height of 10, the pixel at
      // x 2, y 3 is bit 2 * 10 + 3 = 23.
      mask.bits[static_cast<size_t>(x) * image.height + y] = image.Pixel(x, y)[3] >= 128 ? 1 : 0;
    }
  }
  return mask;
}

void SaveSprite(const CSprite& sprite, const fs::path& dir) {
  MakeFolder(dir);
  Json j;
  JsonOut out(j, nullptr);
  Fields(out, sprite);
  Json images = Json::array();
  for (size_t i = 0; i < sprite.images.size(); ++i) {
    images.push_back(SaveImageRef(sprite.images[i], dir, std::to_string(i) + ".png"));
  }
  j["images"] = images;
  j["separate_masks"] = sprite.separate_masks;
  Json masks = Json::array();
  for (size_t i = 0; i < sprite.masks.size(); ++i) {
    const TMask& m = sprite.masks[i];
    Json entry;
    entry["file"] = SaveImageRef(MaskImage(m), dir, "mask_" + std::to_string(i) + ".png");
    // The box is stored next to the picture because the picture alone doesn't carry it, and
    // LoadStoredMasks takes it from here.
    entry["box"] = RectJson(m.box);
    masks.push_back(entry);
  }
  // Without this key LoadSprite builds masks from the images instead of reading stored ones.
  if (!masks.empty()) j["masks"] = masks;
  SaveJsonFile((dir / "sprite.json").string(), j);
}

// What one sprite folder is read from: the project, the folder, its name in
// messages, and the entries read so far.
struct SpriteFolder {
  // Held by reference, so the path given must outlive this struct.
  const fs::path& root;
  fs::path dir;
  std::string shown;
  // Starts with sprite.json so that the final check of the folder accepts it; loading images and
  // masks adds the rest.
  std::set<std::string> known{"sprite.json"};
};

// Image files 0.png, 1.png, ... up to the first one missing.
std::vector<TBitmap32> ScanImages(const JsonIn& in, SpriteFolder& f) {
  std::vector<TBitmap32> images;
  for (size_t i = 0;; ++i) {
    std::string file = std::to_string(i) + ".png";
    // A gap ends the scan: with 0.png, 1.png and 3.png, two images are loaded and 3.png never
    // enters known, so the check at the end of LoadSprite doesn't count it as used.
    if (!fs::exists(f.dir / file)) break;
    images.push_back(LoadImageRef(in, file, "images", f.root, f.dir, f.shown, &f.known));
  }
  return images;
}

// The images must be loaded first, because the number of masks and their sizes are checked against
// them.
void LoadStoredMasks(JsonIn& in, CSprite& sprite, SpriteFolder& f) {
  const Json& list = in.Array("masks");
  // Four images need 4 masks when separate_masks is set and 1 shared mask when it isn't; a sprite
  // without images needs 0. This also keeps sprite.images[i] in range in the loop below.
  size_t expected = sprite.images.empty() ? 0 : sprite.separate_masks ? sprite.images.size() : 1;
  if (list.size() != expected) {
    in.Fail("masks", "needs " + std::to_string(expected) + " masks for " +
                         std::to_string(sprite.images.size()) + " images");
  }
  for (size_t i = 0; i < list.size(); ++i) {
    JsonIn m = in.Item("masks", i, list[i]);
    const Json* file = m.Take("file");
    if (!file) m.Fail(m.Field("file"), "is missing");
    TBitmap32 picture = LoadImageRef(m, *file, m.Field("file"), f.root, f.dir, f.shown, &f.known);
    const TBitmap32& image = sprite.images[i];
    if (picture.width != image.width || picture.height != image.height) {
      m.Fail(m.Field("file"), "must be the size of image " + std::to_string(i));
    }
    sprite.masks.push_back(MaskFromPicture(picture, LoadRect(m, "box")));
    m.Finish();
  }
  // Derived from the finished masks, so it has to follow the loop.
  sprite.box = SpriteBoxFromMasks(sprite);
}

// Without a mask key the defaults of MaskOptions apply. The images and separate_masks must be set
// beforehand, since the masks are computed from them.
void BuildMasks(JsonIn& in, CSprite& sprite) {
  MaskOptions options;
  if (const Json* opts = in.Take("mask")) {
    JsonIn o = in.Child("mask", *opts);
    o("box_mode", options.box_mode);
    o("tolerance", options.tolerance);
    o("shape", options.shape);
    options.manual = LoadRect(o, "manual");
    o.Finish();
    // Both modes are checked before CreateSpriteMasks gets them.
    if (options.box_mode < 0 || options.box_mode > 2) o.Fail(o.Field("box_mode"), "must be 0, 1 or 2");
    if (options.shape < 0 || options.shape > 3) o.Fail(o.Field("shape"), "must be 0, 1, 2 or 3");
  }
  CreateSpriteMasks(sprite, sprite.separate_masks, options);
}

void LoadSprite(CSprite& sprite, SpriteFolder& f) {
  const fs::path& dir = f.dir;
  const std::string& shown = f.shown;
  // sprite.json is optional: a folder with just 0.png, 1.png and so on is read as if the JSON were
  // an empty object.
  Json j = fs::exists(dir / "sprite.json") ? LoadJsonFile((dir / "sprite.json").string(), shown + "/sprite.json")
                                           : Json::object();
  JsonIn in(j, shown + "/sprite.json", "", nullptr);
  Fields(in, sprite);
  in("separate_masks", sprite.separate_masks);
  // An images list takes the place of the scan, even when it is empty, and may name files in any
  // order.
  if (in.Has("images")) {
    const Json& list = in.Array("images");
    for (size_t i = 0; i < list.size(); ++i) {
      sprite.images.push_back(
          LoadImageRef(in, list[i], "images[" + std::to_string(i) + "]", f.root, dir, shown, &f.known));
    }
  } else {
    sprite.images = ScanImages(in, f);
  }
  // Options would have no effect on stored masks, so giving both is refused instead of silently
  // dropping one.
  if (in.Has("masks") && in.Has("mask")) in.Fail("mask", "give either mask (options) or masks (stored)");
  if (in.Has("masks")) LoadStoredMasks(in, sprite, f);
  else BuildMasks(in, sprite);
  in.Finish();
  // Has to come after the images and masks are loaded, because loading them is what fills known.
  RefuseUnknownEntries(dir, shown, f.known, "sprite.json and the images it names (or 0.png, 1.png, ...)");
}

void SaveFont(const CFont& font, const fs::path& dir, const std::string& stem) {
  Json j;
  JsonOut out(j, nullptr);
  Fields(out, font);
  Json glyphs = Json::array();
  for (const Glyph& g : font.glyphs) {
    glyphs.push_back(Json::array({g.x, g.y, g.width, g.height, g.advance, g.offset}));
  }
  j["glyphs"] = glyphs;
  j["sheet_width"] = font.texture_width;
  j["sheet_height"] = font.texture_height;
  TBitmap32 sheet;
  // The texture holds one byte per pixel. If its length doesn't match width times height, the
  // sheet stays empty and no sheet key is written, though both sizes are still recorded.
  if (font.texture.size() == static_cast<size_t>(font.texture_width) * static_cast<size_t>(font.texture_height)) {
    sheet.Resize(font.texture_width, font.texture_height);
    for (size_t i = 0; i < font.texture.size(); ++i) {
      // Each texture byte spreads over four: byte 5 goes to positions 20 to 23, as three equal
      // colour values and full alpha.
      uint8_t* p = &sheet.pixels[i * 4];
      p[0] = p[1] = p[2] = font.texture[i];
      p[3] = 255;
    }
  }
  if (!sheet.Empty()) j["sheet"] = SaveImageRef(sheet, dir, stem + ".png");
  SaveJsonFile((dir / (stem + ".json")).string(), j);
}

// The glyph numbers are read in the order SaveFont writes them, one list per character code,
// whatever range first and last give.
void LoadGlyphs(JsonIn& in, CFont& font, const fs::path& root, std::set<std::string>& known) {
  const Json& glyphs = in.Array("glyphs");
  if (glyphs.size() != 256) in.Fail("glyphs", "must list 256 glyphs, one per character code");
  for (size_t c = 0; c < 256; ++c) {
    const Json& g = glyphs[c];
    if (!g.is_array() || g.size() != 6) in.Fail("glyphs[" + std::to_string(c) + "]", "must be [x, y, width, height, advance, offset]");
    int32_t* parts[] = {&font.glyphs[c].x, &font.glyphs[c].y, &font.glyphs[c].width,
                        &font.glyphs[c].height, &font.glyphs[c].advance, &font.glyphs[c].offset};
    for (size_t k = 0; k < 6; ++k) {
      if (!g[k].is_number_integer()) in.Fail("glyphs[" + std::to_string(c) + "]", "must hold whole numbers");
      *parts[k] = g[k].get<int32_t>();
    }
  }
  in("sheet_width", font.texture_width);
  in("sheet_height", font.texture_height);
  const Json* sheet = in.Take("sheet");
  // Glyphs without a sheet are accepted, and the texture then stays as it was.
  if (!sheet) return;
  TBitmap32 image = LoadImageRef(in, *sheet, "sheet", root, root / "fonts", "fonts", &known);
  if (image.width != font.texture_width || image.height != font.texture_height) {
    in.Fail("sheet", "must be sheet_width × sheet_height pixels");
  }
  font.texture.resize(image.pixels.size() / 4);
  // One colour byte of the four is kept. SaveFont writes the same value to all three, so a saved
  // sheet comes back unchanged, but a sheet painted in colour keeps just that channel.
  for (size_t i = 0; i < font.texture.size(); ++i) font.texture[i] = image.pixels[i * 4 + 2];
}

void LoadFont(CFont& font, const fs::path& root, const std::string& stem, std::set<std::string>& known) {
  const fs::path dir = root / "fonts";
  std::string shown = "fonts/" + stem + ".json";
  Json j = LoadJsonFile((dir / (stem + ".json")).string(), shown);
  JsonIn in(j, shown, "", nullptr);
  Fields(in, font);
  // A range of 32 to 126 passes, as does a single character such as 65 to 65; 126 to 32 is
  // refused.
  if (font.first < 0 || font.first > 255 || font.last < font.first || font.last > 255) {
    in.Fail("first", "first and last must satisfy 0 <= first <= last <= 255");
  }
  if (in.Has("glyphs")) {
    LoadGlyphs(in, font, root, known);
  } else {
    std::string error;
    // Without stored glyphs the font is drawn from the system's fonts, so the result depends on
    // the machine. It needs the fields read above.
    if (!RenderSystemFont(font, &error)) in.Fail("font_name", error);
  }
  in.Finish();
}

}  // namespace

void SaveSprites(const GameResources& res, const fs::path& root) {
  for (int i = 0; i < res.sprites.Count(); ++i) {
    if (const CSprite* s = res.sprites.Get(i)) SaveSprite(*s, root / "sprites" / ResourceStem(i, res.sprites.names[i]));
  }
}

void LoadSprites(GameResources& res, const fs::path& root) {
  std::vector<ResourceEntry> entries = ListResources(root / "sprites", "sprites", {});
  // This check can run before loading, because the entries here are the sprite folders themselves.
  // LoadSprite checks the inside of each one later.
  RefuseUnknownEntries(root / "sprites", "sprites", EntryNames(root / "sprites", entries, {}),
                       "one <index>_<name> folder per sprite");
  for (const ResourceEntry& e : entries) {
    SpriteFolder folder{root, root / "sprites" / e.stem, "sprites/" + e.stem};
    LoadSprite(*res.sprites.Get(e.index), folder);
  }
}

void SaveBackgrounds(const GameResources& res, const fs::path& root) {
  fs::path dir = root / "backgrounds";
  MakeFolder(dir);
  for (int i = 0; i < res.backgrounds.Count(); ++i) {
    const CBackground* bg = res.backgrounds.Get(i);
    if (!bg) continue;
    std::string stem = ResourceStem(i, res.backgrounds.names[i]);
    Json ref = SaveImageRef(bg->image, dir, stem + ".png");
    // A plain file name needs no JSON, since LoadBackgrounds assumes the PNG with the same stem. A
    // reference that is an object holds more than that, so it gets its own file.
    if (ref.is_object()) SaveJsonFile((dir / (stem + ".json")).string(), Json{{"image", ref}});
  }
}

void LoadBackgrounds(GameResources& res, const fs::path& root) {
  fs::path dir = root / "backgrounds";
  std::vector<ResourceEntry> entries = ListResources(dir, "backgrounds", {".png", ".json"});
  std::set<std::string> known = EntryNames(dir, entries, {".png", ".json"});
  for (const ResourceEntry& e : entries) {
    CBackground& bg = *res.backgrounds.Get(e.index);
    Json j = Json::object();
    std::string shown = "backgrounds/" + e.stem + ".json";
    if (fs::exists(dir / (e.stem + ".json"))) j = LoadJsonFile((dir / (e.stem + ".json")).string(), shown);
    JsonIn in(j, shown, "", nullptr);
    const Json* image = in.Take("image");
    // The stem 3_sky stands for 3_sky.png unless its JSON names another image, so a background can
    // be a PNG alone or a JSON file that points elsewhere.
    bg.image = LoadImageRef(in, image ? *image : Json(e.stem + ".png"), "image", root, dir, "backgrounds", &known);
    in.Finish();
  }
  RefuseUnknownEntries(dir, "backgrounds", known, "<index>_<name>.png (or .json) files and the images they name");
}

void SaveFonts(const GameResources& res, const fs::path& root) {
  MakeFolder(root / "fonts");
  for (int i = 0; i < res.fonts.Count(); ++i) {
    if (const CFont* f = res.fonts.Get(i)) SaveFont(*f, root / "fonts", ResourceStem(i, res.fonts.names[i]));
  }
}

void LoadFonts(GameResources& res, const fs::path& root) {
  std::vector<ResourceEntry> entries = ListResources(root / "fonts", "fonts", {".json"});
  // Listing covers .json files alone, so a PNG in this folder becomes known when a font names it
  // as its sheet. One set serves all fonts, and the check after the loop relies on it.
  std::set<std::string> known = EntryNames(root / "fonts", entries, {".json"});
  for (const ResourceEntry& e : entries) LoadFont(*res.fonts.Get(e.index), root, e.stem, known);
  RefuseUnknownEntries(root / "fonts", "fonts", known, "<index>_<name>.json files and the glyph sheets they name");
}

}  // namespace ludora::pack
