// The font resource functions: the fields of a font, and fonts made from a
// system font or from the images of a sprite. Getters of a missing font
// give -1, its font name "".
#include <algorithm>
#include <string>

#include "resources/families.h"
#include "resources/font.h"
#include "resources/resource_tables.h"
#include "script/messages.h"
#include "shell/context.h"

namespace ludora {
namespace {

// Glyphs of a larger size would ask for sheets of gigabytes; no screen
// shows them.
constexpr int32_t kMaxFontSize = 1000;

CFont* FontArg(BuiltinCall& c, int i = 0) { return c.game.res.fonts.Get(ArgInt(c, i)); }

void Exists(BuiltinCall& c, RValue& r) { r = FontArg(c) != nullptr ? 1.0 : 0.0; }
void Name(BuiltinCall& c, RValue& r) { ReturnText(r, ResourceName(c.game.res.fonts, ArgInt(c, 0))); }
void FontName(BuiltinCall& c, RValue& r) {
  const CFont* f = FontArg(c);
  ReturnText(r, f != nullptr ? f->font_name : std::string());
}

template <class Get>
void Getter(BuiltinCall& c, RValue& r, Get&& get) {
  const CFont* f = FontArg(c);
  r = f != nullptr ? static_cast<double>(get(*f)) : -1.0;
}
void Size(BuiltinCall& c, RValue& r) { Getter(c, r, [](const CFont& f) { return f.size; }); }
void Bold(BuiltinCall& c, RValue& r) { Getter(c, r, [](const CFont& f) { return f.bold ? 1 : 0; }); }
void Italic(BuiltinCall& c, RValue& r) { Getter(c, r, [](const CFont& f) { return f.italic ? 1 : 0; }); }
void First(BuiltinCall& c, RValue& r) { Getter(c, r, [](const CFont& f) { return f.first; }); }
void Last(BuiltinCall& c, RValue& r) { Getter(c, r, [](const CFont& f) { return f.last; }); }

// (name, size, bold, italic, first, last) from argument `at` on.
void FromSystem(BuiltinCall& c, int index, int at) {
  CreateGameFontFromSystem(c.game, index, std::string(ArgText(c, at)), std::min(ArgInt(c, at + 1), kMaxFontSize),
                           ArgBool(c, at + 2), ArgBool(c, at + 3), ArgInt(c, at + 4), ArgInt(c, at + 5));
}
// (sprite, first, proportional, separation) from argument `at` on.
void FromSprite(BuiltinCall& c, int index, int at) {
  CreateGameFontFromSprite(c.game, index, ArgInt(c, at), ArgInt(c, at + 1), ArgBool(c, at + 2), ArgInt(c, at + 3));
}

void Add(BuiltinCall& c, RValue& r) {
  const int index = NewResource(c.game.res.fonts, kNewFontPrefix);
  FromSystem(c, index, 0);
  r = static_cast<double>(index);
}

// A font of a missing sprite would have no glyphs: none is made.
void AddSprite(BuiltinCall& c, RValue& r) {
  r = -1.0;
  if (!c.game.res.sprites.Exists(ArgInt(c, 0))) return ReportRunError(c, msg::kFontFromMissingSprite);
  const int index = NewResource(c.game.res.fonts, kNewFontPrefix);
  FromSprite(c, index, 0);
  r = static_cast<double>(index);
}

void Replace(BuiltinCall& c, RValue& r) {
  if (FontArg(c) == nullptr) return ReportRunError(c, msg::kReplaceMissingFont);
  FromSystem(c, ArgInt(c, 0), 1);
  r = 1.0;
}

void ReplaceSprite(BuiltinCall& c, RValue& r) {
  if (FontArg(c) == nullptr) return ReportRunError(c, msg::kReplaceMissingFont);
  if (!c.game.res.sprites.Exists(ArgInt(c, 1))) return ReportRunError(c, msg::kReplaceFontFromMissingSprite);
  FromSprite(c, ArgInt(c, 0), 1);
  r = 1.0;
}

void Delete(BuiltinCall& c, RValue&) {
  const int index = ArgInt(c, 0);
  if (!c.game.res.fonts.Exists(index)) return ReportRunError(c, msg::kDeleteMissingFont);
  FreeFontTexture(c.game, index);
  DeleteResource(c.game.res.fonts, index);
}

constexpr BuiltinFunction kFunctions[] = {
    {"font_exists", 1, Exists},
    {"font_name", 1, Name},
    {"font_get_name", 1, Name},
    {"font_get_fontname", 1, FontName},
    {"font_get_size", 1, Size},
    {"font_get_bold", 1, Bold},
    {"font_get_italic", 1, Italic},
    {"font_get_first", 1, First},
    {"font_get_last", 1, Last},
    {"font_add", 6, Add},
    {"font_add_sprite", 4, AddSprite},
    {"font_replace", 7, Replace},
    {"font_replace_sprite", 5, ReplaceSprite},
    {"font_delete", 1, Delete},
};

}  // namespace

BuiltinFamily FontFunctions() { return kFunctions; }

}  // namespace ludora
