// The built-in variables of the caption's score, lives and health parts and
// of the cursor sprite. Assigning show_score (even its current value) makes
// a score of 0 appear in the caption.
#include <string>

#include "graphics/families.h"
#include "graphics/graphics_state.h"
#include "script/number.h"
#include "script/variables_builtin.h"
#include "shell/context.h"
#include "world/room.h"

namespace ludora {
namespace {

CaptionState& Caption(GameContext& game) { return GraphicsOf(game).caption; }
// The cut is at 0.5, not at zero: 0.4 and -1 count as false, 0.5 and 7 as true.
bool Flag(const RValue& v) { return v.Real() >= 0.5; }
// Numbers are accepted as captions too: assigning 5 stores the text RealToString makes of it.
std::string Text(const RValue& v) { return v.IsString() ? std::string(v.Text()) : RealToString(v.Real()); }

// The field is a template argument, so each caption flag gets a plain function of its own that
// fits a table row. The instance and the int are not used, since the caption belongs to the game.
template <bool CaptionState::*F>
bool GetFlag(GameContext& game, CInstance*, int, RValue& out) {
  // Reads back as exactly 1 or 0, whatever number was assigned.
  out = Caption(game).*F ? 1.0 : 0.0;
  return true;
}
template <bool CaptionState::*F>
bool SetFlag(GameContext& game, CInstance*, int, const RValue& v) {
  Caption(game).*F = Flag(v);
  return true;
}
// Needs its own setter because it also raises show_score_assigned, even when the value is false.
// Nothing in these accessors lowers that mark again.
bool SetShowScore(GameContext& game, CInstance*, int, const RValue& v) {
  Caption(game).show_score = Flag(v);
  Caption(game).show_score_assigned = true;
  return true;
}

template <std::string CaptionState::*F>
bool GetText(GameContext& game, CInstance*, int, RValue& out) {
  out = RValue(std::string_view(Caption(game).*F));
  return true;
}
template <std::string CaptionState::*F>
bool SetText(GameContext& game, CInstance*, int, const RValue& v) {
  Caption(game).*F = Text(v);
  return true;
}

bool GetCursorSprite(GameContext& game, CInstance*, int, RValue& out) {
  // The same field that action_set_cursor writes, so a script reads back what the action chose.
  out = static_cast<double>(LoopOf(game).cursor_sprite);
  return true;
}
bool SetCursorSprite(GameContext& game, CInstance*, int, const RValue& v) {
  // The number is stored without looking the sprite up, so readers of the field must allow for one
  // that names no sprite.
  LoopOf(game).cursor_sprite = RoundToInt32(v.Real());
  return true;
}

// Each row holds a name, a getter and a setter. show_score shares the getter but must keep
// SetShowScore: with SetFlag the assignment would go unnoticed.
constexpr BuiltinVariableAccessor kVariables[] = {
    {"show_score", GetFlag<&CaptionState::show_score>, SetShowScore},
    {"show_lives", GetFlag<&CaptionState::show_lives>, SetFlag<&CaptionState::show_lives>},
    {"show_health", GetFlag<&CaptionState::show_health>, SetFlag<&CaptionState::show_health>},
    {"caption_score", GetText<&CaptionState::score_text>, SetText<&CaptionState::score_text>},
    {"caption_lives", GetText<&CaptionState::lives_text>, SetText<&CaptionState::lives_text>},
    {"caption_health", GetText<&CaptionState::health_text>, SetText<&CaptionState::health_text>},
    {"cursor_sprite", GetCursorSprite, SetCursorSprite},
};

}  // namespace

BuiltinVariableTable CaptionVariables() { return kVariables; }

}  // namespace ludora
