// The high-score table: its look, adding and reading entries, showing it
// and drawing it into the room.
#include <string>

#include "dialogs/dialog_state.h"
#include "dialogs/dialog_text.h"
#include "dialogs/families.h"
#include "dialogs/high_scores.h"
#include "graphics/graphics_state.h"
#include "graphics/text.h"
#include "script/number.h"
#include "shell/context.h"
#include "world/world.h"

namespace ludora {
namespace {

// The reference points at the look kept for this game, so a change made by one call holds for
// later shows until another call replaces it.
ScoreLook& Look(BuiltinCall& c) { return DialogsOf(c.game).scores; }
void Show(BuiltinCall& c, RValue&) { ShowScoreTable(c.game, RoundToInt32(ArgReal(c, 0))); }

void SetBackground(BuiltinCall& c, RValue&) { Look(c).background = ArgInt(c, 0); }
void SetBorder(BuiltinCall& c, RValue&) { Look(c).border = ArgBool(c, 0); }

// Name and size are replaced as given, while a style outside 0..3 leaves the earlier style
// standing: font size 12 with style 7 changes the size but not the style.
void SetFont(BuiltinCall& c, RValue&) {
  ScoreLook& look = Look(c);
  look.font_name = PlainText(Arg(c, 0));
  look.font_size = ArgInt(c, 1);
  const int style = ArgInt(c, 2);
  if (style >= 0 && style <= 3) look.font_style = style;
}

void SetStrings(BuiltinCall& c, RValue&) {
  ScoreLook& look = Look(c);
  look.caption = PlainText(Arg(c, 0));
  look.nobody = PlainText(Arg(c, 1));
  look.escape = PlainText(Arg(c, 2));
}

void SetColors(BuiltinCall& c, RValue&) {
  ScoreLook& look = Look(c);
  look.back_color = ArgColor(c, 0);
  look.new_color = ArgColor(c, 1);
  look.other_color = ArgColor(c, 2);
}

// The look must be stored before ShowScoreTable runs, and it stays in force afterwards. Background
// colour, font style and the three texts are not among the arguments and keep their earlier
// values.
void ShowExt(BuiltinCall& c, RValue&) {
  ScoreLook& look = Look(c);
  look.background = ArgInt(c, 1);
  look.border = ArgBool(c, 2);
  look.new_color = ArgColor(c, 3);
  look.other_color = ArgColor(c, 4);
  look.font_name = PlainText(Arg(c, 5));
  look.font_size = ArgInt(c, 6);
  ShowScoreTable(c.game, RoundToInt32(ArgReal(c, 0)));
}

void Clear(BuiltinCall& c, RValue&) { ClearScores(c.game); }
void Add(BuiltinCall& c, RValue&) { AddScore(c.game, PlainText(Arg(c, 0)), RoundToInt32(ArgReal(c, 1))); }

// Asks for a name only when the score enters the table: one that only ties
// rank 10 would be told it has a place and then lose the name typed.
void AddCurrent(BuiltinCall& c, RValue&) {
  const int32_t score = WorldOf(c.game).score;
  // An empty rank 10 reads as 0, so with fewer than ten entries a score of 0 or less returns here
  // without asking. With 50 at rank 10, a 50 returns and a 51 asks.
  if (ReadScore(c.game, kScoreRanks).score >= score) return;
  const std::string name =
      ShowInputBox(c.game, "You reached a place in the highscore table.\rPlease provide your name.", "player");
  AddScore(c.game, name, score);
}

void Value(BuiltinCall& c, RValue& r) { r = static_cast<double>(ReadScore(c.game, ArgInt(c, 0)).score); }
void Name(BuiltinCall& c, RValue& r) { ReturnText(r, ReadScore(c.game, ArgInt(c, 0)).name); }

void Draw(BuiltinCall& c, RValue&) {
  const double x1 = ArgReal(c, 0), y1 = ArgReal(c, 1), x2 = ArgReal(c, 2), y2 = ArgReal(c, 3);
  // One tenth of the box, rounded to a whole number so that the rows stay evenly spaced: a box 205
  // high gives 20.5, which rounds to the even 20.
  const double h = RoundHalfEven((y2 - y1) / 10);
  const DrawState& draw = GraphicsOf(c.game).draw;
  TextStyle style;
  // A single colour in all the corners gives plain text in the current drawing colour.
  for (uint32_t& k : style.colors) k = draw.color;
  style.alpha = draw.alpha;
  for (int rank = 1; rank <= kScoreRanks; ++rank) {
    const ScoreRow row = ReadScore(c.game, rank);
    const double y = y1 + (rank - 1) * h;
    const std::string score = std::to_string(row.score);
    DrawText(c.game, x1, y, row.name, style);
    // Right-aligned: the text starts its own measured width to the left of x2, so scores of
    // different lengths end at the same edge.
    DrawText(c.game, x2 - StringWidth(c.game, score, -1, -1), y, score, style);
  }
}

// The number is the argument count, and it has to cover the highest index the handler reads:
// ShowExt reads 0 to 6, hence 7.
constexpr BuiltinFunction kFunctions[] = {
    {"highscore_show", 1, Show},
    {"highscore_set_background", 1, SetBackground},
    {"highscore_set_border", 1, SetBorder},
    {"highscore_set_font", 3, SetFont},
    {"highscore_set_strings", 3, SetStrings},
    {"highscore_set_colors", 3, SetColors},
    {"highscore_show_ext", 7, ShowExt},
    {"highscore_clear", 0, Clear},
    {"highscore_add", 2, Add},
    {"highscore_add_current", 0, AddCurrent},
    {"highscore_value", 1, Value},
    {"highscore_name", 1, Name},
    {"draw_highscore", 4, Draw},
};

}  // namespace

BuiltinFamily HighscoreFunctions() { return kFunctions; }

}  // namespace ludora
