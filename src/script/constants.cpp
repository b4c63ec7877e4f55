/*
 * Decides whether an identifier stands for a fixed value, and which one. ConstantValue tries
 * resource names, then the constants defined by the game, then the built-in table; the compiler
 * asks it before treating a name as a variable. The built-in table is assembled from the groups
 * below on first use and doesn't change afterwards, while DefineConstant appends game constants
 * one at a time. Tables are searched from the end, so a later definition hides an earlier one of
 * the same name.
 */
#include "script/constants.h"

#include <string>

#include "base/resource_table.h"
#include "script/runtime.h"
#include "shell/context.h"

namespace ludora {

// Name and value are pushed together because equal positions in the two lists form a pair.
// Duplicates are accepted here and settled by Find.
void ConstantTable::Add(std::string name, RValue value) {
  names_.push_back(std::move(name));
  values_.push_back(std::move(value));
}

// Walks backwards so that the newest of several equal names wins: with three entries i takes 2, 1,
// 0. The result points into the table, so copy the value before the next Add. Null means the name
// is absent.
const RValue* ConstantTable::Find(std::string_view name) const {
  for (size_t i = names_.size(); i-- > 0;)
    if (names_[i] == name) return &values_[i];
  return nullptr;
}

namespace {

struct NamedValue {
  const char* name;
  double value;
};

// Groups in their fixed order; numbered runs (vk_f1.., ev_user0..) are added
// by AddRun at their place.
constexpr NamedValue kBasic[] = {
    {"self", -1}, {"other", -2}, {"all", -3}, {"noone", -4}, {"global", -5}, {"local", -7},
    {"true", 1},  {"false", 0},  {"pi", 3.141592653589793},
};
constexpr NamedValue kPrimitives[] = {
    {"pr_pointlist", 1},    {"pr_linelist", 2},         {"pr_linestrip", 3},
    {"pr_trianglelist", 4}, {"pr_trianglestrip", 5},    {"pr_trianglefan", 6},
};
// Red sits in the lowest byte, then green, then blue: c_orange is 64 * 65536 + 160 * 256 + 255 =
// 4235519, that is red 255, green 160, blue 64.
constexpr NamedValue kColors[] = {
    {"c_aqua", 16776960},  {"c_black", 0},        {"c_blue", 16711680},   {"c_dkgray", 4210752},
    {"c_fuchsia", 16711935}, {"c_gray", 8421504},  {"c_green", 32768},     {"c_lime", 65280},
    {"c_ltgray", 12632256}, {"c_maroon", 128},    {"c_navy", 8388608},    {"c_olive", 32896},
    {"c_purple", 8388736}, {"c_red", 255},        {"c_silver", 12632256}, {"c_teal", 8421376},
    {"c_white", 16777215}, {"c_yellow", 65535},   {"c_orange", 4235519},
};
// Numbers repeat within this group, for instance bm_add and bm_zero are both 1, so a value can't
// be traced back to one name.
constexpr NamedValue kBlendModes[] = {
    {"bm_normal", 0},        {"bm_add", 1},            {"bm_max", 2},
    {"bm_subtract", 3},      {"bm_zero", 1},           {"bm_one", 2},
    {"bm_src_color", 3},     {"bm_inv_src_color", 4},  {"bm_src_alpha", 5},
    {"bm_inv_src_alpha", 6}, {"bm_dest_alpha", 7},     {"bm_inv_dest_alpha", 8},
    {"bm_dest_color", 9},    {"bm_inv_dest_color", 10}, {"bm_src_alpha_sat", 11},
};
// Each value but 0 is a single bit, so sums stay distinct: se_echo + se_reverb is 18.
constexpr NamedValue kSoundEffects[] = {
    {"se_none", 0},   {"se_chorus", 1}, {"se_echo", 2},        {"se_flanger", 4},
    {"se_gargle", 8}, {"se_reverb", 16}, {"se_compressor", 32}, {"se_equalizer", 64},
};
constexpr NamedValue kTextAlign[] = {
    {"fa_left", 0}, {"fa_center", 1}, {"fa_right", 2}, {"fa_top", 0}, {"fa_middle", 1}, {"fa_bottom", 2},
};
constexpr NamedValue kMouseButtons[] = {
    {"mb_any", -1}, {"mb_none", 0}, {"mb_left", 1}, {"mb_right", 2}, {"mb_middle", 3},
};
// Apart from vk_nokey and vk_anykey these are the Windows virtual-key codes; vk_enter and
// vk_return name the same key.
constexpr NamedValue kKeysFirst[] = {
    {"vk_nokey", 0},     {"vk_anykey", 1},   {"vk_enter", 13},       {"vk_return", 13},
    {"vk_shift", 16},    {"vk_control", 17}, {"vk_alt", 18},         {"vk_escape", 27},
    {"vk_space", 32},    {"vk_backspace", 8}, {"vk_tab", 9},         {"vk_pause", 19},
    {"vk_printscreen", 44}, {"vk_left", 37}, {"vk_right", 39},       {"vk_up", 38},
    {"vk_down", 40},     {"vk_home", 36},    {"vk_end", 35},         {"vk_delete", 46},
    {"vk_insert", 45},   {"vk_pageup", 33},  {"vk_pagedown", 34},
};
constexpr NamedValue kKeysLast[] = {
    {"vk_divide", 111}, {"vk_multiply", 106}, {"vk_subtract", 109}, {"vk_add", 107},
    {"vk_decimal", 110}, {"vk_lshift", 160},  {"vk_lcontrol", 162}, {"vk_lalt", 164},
    {"vk_rshift", 161},  {"vk_rcontrol", 163}, {"vk_ralt", 165},
};
constexpr NamedValue kEventTypes[] = {
    {"ev_create", 0},   {"ev_destroy", 1}, {"ev_step", 3},     {"ev_alarm", 2},
    {"ev_keyboard", 5}, {"ev_mouse", 6},   {"ev_collision", 4}, {"ev_other", 7},
    {"ev_draw", 8},     {"ev_keypress", 9}, {"ev_keyrelease", 10}, {"ev_trigger", 11},
};
constexpr NamedValue kMouseEventsFirst[] = {
    {"ev_left_button", 0},    {"ev_right_button", 1},    {"ev_middle_button", 2},
    {"ev_no_button", 3},      {"ev_left_press", 4},      {"ev_right_press", 5},
    {"ev_middle_press", 6},   {"ev_left_release", 7},    {"ev_right_release", 8},
    {"ev_middle_release", 9}, {"ev_mouse_enter", 10},    {"ev_mouse_leave", 11},
    {"ev_global_press", 12},  {"ev_global_release", 13}, {"ev_joystick1_left", 16},
    {"ev_joystick1_right", 17}, {"ev_joystick1_up", 18}, {"ev_joystick1_down", 19},
};
// These sit 15 above their ev_joystick1 counterparts (16 to 31), as do the button runs added in
// BuildBuiltinConstants (21 to 36).
constexpr NamedValue kJoystick2[] = {
    {"ev_joystick2_left", 31}, {"ev_joystick2_right", 32}, {"ev_joystick2_up", 33}, {"ev_joystick2_down", 34},
};
constexpr NamedValue kMouseEventsLast[] = {
    {"ev_global_left_button", 50},    {"ev_global_right_button", 51},   {"ev_global_middle_button", 52},
    {"ev_global_left_press", 53},     {"ev_global_right_press", 54},    {"ev_global_middle_press", 55},
    {"ev_global_left_release", 56},   {"ev_global_right_release", 57},  {"ev_global_middle_release", 58},
    {"ev_mouse_wheel_up", 60},        {"ev_mouse_wheel_down", 61},
};
constexpr NamedValue kOtherEvents[] = {
    {"ev_outside", 0},      {"ev_boundary", 1},       {"ev_game_start", 2},    {"ev_game_end", 3},
    {"ev_room_start", 4},   {"ev_room_end", 5},       {"ev_no_more_lives", 6}, {"ev_animation_end", 7},
    {"ev_end_of_path", 8},  {"ev_no_more_health", 9},
};
constexpr NamedValue kStepAndKinds[] = {
    {"ev_step_normal", 0}, {"ev_step_begin", 1}, {"ev_step_end", 2},
    {"ty_real", 0},        {"ty_string", 1},
    {"dll_cdecl", 0},      {"dll_stdcall", 1},
    {"fa_readonly", 1},    {"fa_hidden", 2},     {"fa_sysfile", 4},
    {"fa_volumeid", 8},    {"fa_directory", 16}, {"fa_archive", 32},
};
// Both cr_arrow and cr_arrrow give -2. Dropping either spelling would make the compiler treat that
// name as an ordinary variable.
constexpr NamedValue kCursors[] = {
    {"cr_default", 0},      {"cr_none", -1},       {"cr_arrow", -2},       {"cr_arrrow", -2},
    {"cr_cross", -3},       {"cr_beam", -4},       {"cr_size_nesw", -6},   {"cr_size_ns", -7},
    {"cr_size_nwse", -8},   {"cr_size_we", -9},    {"cr_uparrow", -10},    {"cr_hourglass", -11},
    {"cr_drag", -12},       {"cr_nodrop", -13},    {"cr_hsplit", -14},     {"cr_vsplit", -15},
    {"cr_multidrag", -16},  {"cr_sqlwait", -17},   {"cr_no", -18},         {"cr_appstart", -19},
    {"cr_help", -20},       {"cr_handpoint", -21}, {"cr_size_all", -22},
};
// Several independent sets share this group, each counting from 0 again, so a value has meaning
// only within its own prefix.
constexpr NamedValue kParticles[] = {
    {"pt_shape_pixel", 0},      {"pt_shape_disk", 1},        {"pt_shape_square", 2},
    {"pt_shape_line", 3},       {"pt_shape_star", 4},        {"pt_shape_circle", 5},
    {"pt_shape_ring", 6},       {"pt_shape_sphere", 7},      {"pt_shape_flare", 8},
    {"pt_shape_spark", 9},      {"pt_shape_explosion", 10},  {"pt_shape_cloud", 11},
    {"pt_shape_smoke", 12},     {"pt_shape_snow", 13},
    {"ps_distr_linear", 0},     {"ps_distr_gaussian", 1},    {"ps_distr_invgaussian", 2},
    {"ps_shape_rectangle", 0},  {"ps_shape_ellipse", 1},     {"ps_shape_diamond", 2},
    {"ps_shape_line", 3},       {"ps_force_constant", 0},    {"ps_force_linear", 1},
    {"ps_force_quadratic", 2},  {"ps_deflect_vertical", 0},  {"ps_deflect_horizontal", 1},
    {"ps_change_all", 0},       {"ps_change_shape", 1},      {"ps_change_motion", 2},
    {"ef_explosion", 0},        {"ef_ring", 1},              {"ef_ellipse", 2},
    {"ef_firework", 3},         {"ef_smoke", 4},             {"ef_smokeup", 5},
    {"ef_star", 6},             {"ef_spark", 7},             {"ef_flare", 8},
    {"ef_cloud", 9},            {"ef_rain", 10},             {"ef_snow", 11},
};

// The array size is deduced, so a group can grow without a count to keep in step.
template <size_t N>
void AddAll(ConstantTable& t, const NamedValue (&group)[N]) {
  for (const NamedValue& c : group) t.AddReal(c.name, c.value);
}

// prefix + first_suffix.. for count entries with values from first_value.
void AddRun(ConstantTable& t, const std::string& prefix, const std::string& suffix, int first_number, int count,
            int first_value) {
  for (int i = 0; i < count; ++i)
    t.AddReal(prefix + std::to_string(first_number + i) + suffix, first_value + i);
}

ConstantTable BuildBuiltinConstants() {
  ConstantTable t;
  // The instance words enter as plain numbers equal to the Specifier values in code.h. The parser
  // therefore reads `global.x` as the constant -5 followed by `.x` and needs no keyword for it.
  AddAll(t, kBasic);
  AddAll(t, kPrimitives);
  AddAll(t, kColors);
  AddAll(t, kBlendModes);
  AddAll(t, kSoundEffects);
  AddAll(t, kTextAlign);
  AddAll(t, kMouseButtons);
  AddAll(t, kKeysFirst);
  // Gives vk_f1 = 112 up to vk_f12 = 123; the next run gives vk_numpad0 = 96 up to vk_numpad9 =
  // 105.
  AddRun(t, "vk_f", "", 1, 12, 112);
  AddRun(t, "vk_numpad", "", 0, 10, 96);
  AddAll(t, kKeysLast);
  AddAll(t, kEventTypes);
  AddAll(t, kMouseEventsFirst);
  AddRun(t, "ev_joystick1_button", "", 1, 8, 21);
  AddAll(t, kJoystick2);
  AddRun(t, "ev_joystick2_button", "", 1, 8, 36);
  AddAll(t, kMouseEventsLast);
  AddAll(t, kOtherEvents);
  // ev_user0 to ev_user15 take 10 to 25, following on from the 0 to 9 of kOtherEvents.
  AddRun(t, "ev_user", "", 0, 16, 10);
  t.AddReal("ev_close_button", 30);
  AddAll(t, kStepAndKinds);
  AddAll(t, kCursors);
  AddAll(t, kParticles);
  return t;
}

// The order of the searches settles clashes: an object hides a sprite of the same name, and
// triggers come last, matched by constant_name with empty slots skipped. The result is an index
// within its own list and doesn't tell which list that was; -1 means no match.
int FindResourceName(const GameResources& res, std::string_view name) {
  int i;
  if ((i = FindResource(res.objects, name)) >= 0) return i;
  if ((i = FindResource(res.sprites, name)) >= 0) return i;
  if ((i = FindResource(res.sounds, name)) >= 0) return i;
  if ((i = FindResource(res.backgrounds, name)) >= 0) return i;
  if ((i = FindResource(res.paths, name)) >= 0) return i;
  if ((i = FindResource(res.fonts, name)) >= 0) return i;
  if ((i = FindResource(res.timelines, name)) >= 0) return i;
  if ((i = FindResource(res.scripts, name)) >= 0) return i;
  if ((i = FindResource(res.rooms, name)) >= 0) return i;
  for (size_t t = 0; t < res.triggers.size(); ++t)
    if (res.triggers[t] && res.triggers[t]->constant_name == name) return static_cast<int>(t);
  return -1;
}

// Strips spaces and all control characters, such as tabs and line breaks, from both ends. Without
// the unsigned cast, bytes from 128 up could compare as negative and be cut off as blanks. The
// result still views the caller's text.
std::string_view TrimBlanks(std::string_view s) {
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

const ConstantTable& BuiltinConstants() {
  // Built on the first call and shared by all later ones, so returned references stay valid.
  static const ConstantTable table = BuildBuiltinConstants();
  return table;
}

// A resource wins over any constant, so a sprite named `pi` would hide the number. When nothing
// matches, out is left untouched.
bool ConstantValue(const GameContext& game, std::string_view name, RValue& out) {
  const int resource = FindResourceName(game.res, name);
  if (resource >= 0) {
    out = RValue(static_cast<double>(resource));
    return true;
  }
  // The game's table comes after the built-in one, so searching it first is
  // the same as searching one combined table from its end.
  const RValue* value = game.script->constants.Find(name);
  if (value == nullptr) value = BuiltinConstants().Find(name);
  if (value == nullptr) return false;
  out = *value;
  return true;
}

bool IsValidIdentifier(std::string_view name) {
  // The first character must be a letter or underscore, later ones may be digits too: `a1` passes,
  // `1a` and the empty name don't.
  if (name.empty() || !IsLetter(name[0])) return false;
  for (char c : name)
    if (!IsLetter(c) && !IsDigit(c)) return false;
  return true;
}

// Only the name is trimmed; value_text reaches the evaluator as it stands. A bad name, an unset
// evaluator or a failed evaluation returns false with nothing added, and message may be null if
// the caller needs no text.
bool DefineConstant(GameContext& game, std::string_view name, std::string_view value_text,
                    const ConstantEvaluator& evaluate, std::string* message) {
  const std::string trimmed(TrimBlanks(name));
  if (!IsValidIdentifier(trimmed)) {
    if (message != nullptr) *message = "Constant name " + trimmed + "  is not valid.";
    return false;
  }
  RValue value;
  if (!evaluate || !evaluate(value_text, value)) {
    if (message != nullptr) *message = "Value for constant " + trimmed + "  is not valid.";
    return false;
  }
  // A name that is already defined is simply added again, and the new value hides the old one.
  game.script->constants.Add(trimmed, std::move(value));
  return true;
}

// Constants are added in list order, so the earlier ones are already in the table when a later
// value is evaluated. The first failure stops the loop, and those added before it remain.
bool DefineGameConstants(GameContext& game, const ConstantEvaluator& evaluate, std::string* message) {
  for (const GameConstant& c : game.res.constants)
    if (!DefineConstant(game, c.name, c.value, evaluate, message)) return false;
  return true;
}

}  // namespace ludora
