// Fonts, alignment, measuring and drawing text.
#include <string>

#include "graphics/families.h"
#include "graphics/graphics_state.h"
#include "graphics/text.h"
#include "script/number.h"
#include "shell/context.h"

namespace ludora {
namespace {

std::string TextArg(const BuiltinCall& c, int i) { return DrawnText(Arg(c, i)); }

// Numbers other than 1 and 2 fall back to 0, so 3 or -1 cannot reach the drawing state.
int Alignment(const BuiltinCall& c) {
  const int a = ArgInt(c, 0);
  return a == 1 || a == 2 ? a : 0;
}

void SetFont(BuiltinCall& c, RValue&) { c.game.graphics->draw.font = ArgInt(c, 0); }
void SetHalign(BuiltinCall& c, RValue&) { c.game.graphics->draw.halign = Alignment(c); }
void SetValign(BuiltinCall& c, RValue&) { c.game.graphics->draw.valign = Alignment(c); }

// The two -1 values take the places where WidthExt and HeightExt pass the script's second and
// third arguments.
void Width(BuiltinCall& c, RValue& r) { r = StringWidth(c.game, TextArg(c, 0), -1, -1); }
void Height(BuiltinCall& c, RValue& r) { r = StringHeight(c.game, TextArg(c, 0), -1, -1); }
void WidthExt(BuiltinCall& c, RValue& r) { r = StringWidth(c.game, TextArg(c, 0), ArgReal(c, 1), ArgReal(c, 2)); }
void HeightExt(BuiltinCall& c, RValue& r) { r = StringHeight(c.game, TextArg(c, 0), ArgReal(c, 1), ArgReal(c, 2)); }

// Each drawing call starts from a copy of the current drawing style, so what the helpers below
// override lasts for that call alone.
TextStyle Plain(BuiltinCall& c) { return DrawingTextStyle(c.game); }

// Reads five arguments, four corner colours and then an alpha that replaces the one from the
// drawing state. With first = 3 these are arguments 3 to 7.
void Colors(BuiltinCall& c, TextStyle& s, int first) {
  for (int k = 0; k < 4; ++k) s.colors[k] = ArgColor(c, first + k);
  s.alpha = ArgAlpha(c, first + 4);
}

// Reads three arguments from first on: both scales, then the angle.
void Transform(BuiltinCall& c, TextStyle& s, int first) {
  s.xscale = ArgReal(c, first);
  s.yscale = ArgReal(c, first + 1);
  s.angle = ArgReal(c, first + 2);
}

// Reads two arguments, the separation before the wrapping width.
void Wrap(BuiltinCall& c, TextStyle& s, int first) {
  s.sep = ArgReal(c, first);
  s.wrap = ArgReal(c, first + 1);
}

// Position and string are arguments 0 to 2 in each drawing function, so the optional groups start
// at index 3.
void Draw(BuiltinCall& c, const TextStyle& s) { DrawText(c.game, ArgReal(c, 0), ArgReal(c, 1), TextArg(c, 2), s); }

void Text(BuiltinCall& c, RValue&) { Draw(c, Plain(c)); }
void TextExt(BuiltinCall& c, RValue&) {
  TextStyle s = Plain(c);
  Wrap(c, s, 3);
  Draw(c, s);
}
void TextTransformed(BuiltinCall& c, RValue&) {
  TextStyle s = Plain(c);
  Transform(c, s, 3);
  Draw(c, s);
}
void TextExtTransformed(BuiltinCall& c, RValue&) {
  TextStyle s = Plain(c);
  Wrap(c, s, 3);
  Transform(c, s, 5);
  Draw(c, s);
}
void TextColor(BuiltinCall& c, RValue&) {
  TextStyle s = Plain(c);
  Colors(c, s, 3);
  Draw(c, s);
}
// Without wrapping the groups move up: the transform takes 3 to 5 and the colours 6 to 10, which
// makes 11 arguments.
void TextTransformedColor(BuiltinCall& c, RValue&) {
  TextStyle s = Plain(c);
  Transform(c, s, 3);
  Colors(c, s, 6);
  Draw(c, s);
}
void TextExtColor(BuiltinCall& c, RValue&) {
  TextStyle s = Plain(c);
  Wrap(c, s, 3);
  Colors(c, s, 5);
  Draw(c, s);
}
// The groups follow one another without gaps: wrapping at 3 and 4, the transform at 5 to 7,
// colours and alpha at 8 to 12. A wrong start index would read a neighbour's value without an
// error.
void TextExtTransformedColor(BuiltinCall& c, RValue&) {
  TextStyle s = Plain(c);
  Wrap(c, s, 3);
  Transform(c, s, 5);
  Colors(c, s, 8);
  Draw(c, s);
}

// The number in each entry is one more than the last index its handler reads. Adding an argument
// to a helper changes it for every function that uses that helper.
constexpr BuiltinFunction kFunctions[] = {
    {"draw_set_font", 1, SetFont},
    {"draw_set_halign", 1, SetHalign},
    {"draw_set_valign", 1, SetValign},
    {"string_width", 1, Width},
    {"string_height", 1, Height},
    {"string_width_ext", 3, WidthExt},
    {"string_height_ext", 3, HeightExt},
    {"draw_text", 3, Text},
    {"draw_text_ext", 5, TextExt},
    {"draw_text_transformed", 6, TextTransformed},
    {"draw_text_ext_transformed", 8, TextExtTransformed},
    {"draw_text_color", 8, TextColor},
    {"draw_text_transformed_color", 11, TextTransformedColor},
    {"draw_text_ext_color", 10, TextExtColor},
    {"draw_text_ext_transformed_color", 13, TextExtTransformedColor},
};

}  // namespace

BuiltinFamily DrawTextFunctions() { return kFunctions; }

}  // namespace ludora
