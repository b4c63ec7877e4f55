// Rendering a system font into the glyph table and coverage sheet of a font
// record, through fontconfig (which font file a name, size and style mean)
// and FreeType (the glyph outlines, antialiased).
#pragma once

#include <string>

#include "gamefile/resource_records.h"

namespace ludora {

// Fills the glyphs and the sheet of `font` from its font name, size, bold,
// italic, first and last character (first is raised to 0 and last lowered
// to 255 first). Character codes are game bytes, drawn as the code page's (base/codepage.h)
// characters they stand for. A name that is not installed falls back to
// the font fontconfig picks instead. Returns false, with the reason in
// `error`, when no font file can be opened.
bool RenderSystemFont(CFont& font, std::string* error = nullptr);

}  // namespace ludora
