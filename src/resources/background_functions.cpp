// The background resource functions: inspecting backgrounds, making them
// from files, a colour or a gradient, copying and deleting them. As with
// sprites, a background is built on a copy and put in place only when that
// worked. Getters of a missing background give -1.
#include <algorithm>
#include <string>
#include <utility>

#include "resources/background.h"
#include "resources/families.h"
#include "resources/gradient.h"
#include "resources/image_resources.h"
#include "resources/resource_files.h"
#include "resources/resource_tables.h"
#include "script/messages.h"
#include "shell/context.h"

namespace ludora {
namespace {

// Null when argument `i` names no background; the callers test for that before they use it.
CBackground* BackgroundArg(BuiltinCall& c, int i = 0) { return c.game.res.backgrounds.Get(ArgInt(c, i)); }

void Exists(BuiltinCall& c, RValue& r) { r = BackgroundArg(c) != nullptr ? 1.0 : 0.0; }
void Name(BuiltinCall& c, RValue& r) { ReturnText(r, ResourceName(c.game.res.backgrounds, ArgInt(c, 0))); }
void Width(BuiltinCall& c, RValue& r) {
  const CBackground* b = BackgroundArg(c);
  r = b != nullptr ? static_cast<double>(b->image.width) : -1.0;
}
void Height(BuiltinCall& c, RValue& r) {
  const CBackground* b = BackgroundArg(c);
  r = b != nullptr ? static_cast<double>(b->image.height) : -1.0;
}

// Does nothing, without an error, when either background is missing. Only the image changes in
// SetAlphaFromBackground, so the texture has to be renewed here.
void SetAlpha(BuiltinCall& c, RValue&) {
  CBackground* b = BackgroundArg(c, 0);
  const CBackground* other = BackgroundArg(c, 1);
  if (b == nullptr || other == nullptr) return;
  SetAlphaFromBackground(*b, *other);
  RenewBackgroundTexture(c.game, ArgInt(c, 0));
}

// The index must belong to an existing background, as the slot is written without a test: callers
// have checked it or have just made it. The texture comes last because it is renewed for the new
// image.
void Install(GameContext& game, int index, CBackground&& background) {
  *game.res.backgrounds.Get(index) = std::move(background);
  RenewBackgroundTexture(game, index);
}

// Callers come here only with a finished background, so a failed load or a refused size uses up no
// index.
int AddBackground(GameContext& game, CBackground&& background) {
  const int index = NewBackground(game);
  Install(game, index, std::move(background));
  return index;
}

// A size from a script: 64-bit, so a product cannot wrap; negative sizes
// and sizes past the image limit are refused by the makers.
int32_t SizeArg(BuiltinCall& c, int i) {
  const int64_t v = ArgInteger(c, i);
  // The limit is 2^26, so the casts keep the value, and two capped sizes multiply to at most 2^52,
  // well inside int64_t.
  return v < 0 ? -1 : v > kMaxImagePixels ? static_cast<int32_t>(kMaxImagePixels) : static_cast<int32_t>(v);
}

// The result is set to -1 beforehand, so the early return reports the failure to the script.
void CreateColor(BuiltinCall& c, RValue& r) {
  CBackground made;
  r = -1.0;
  if (!CreateBackgroundColor(made, SizeArg(c, 0), SizeArg(c, 1), static_cast<int32_t>(ArgColor(c, 2)))) return;
  r = static_cast<double>(AddBackground(c.game, std::move(made)));
}

// Sizes below 1 are raised to 1, where CreateColor fails on a negative one: -5 by 10 gives a
// gradient of 1 by 10. The pixel limit is checked before the image is made: 10000 by 10000 is
// 100,000,000 pixels, over 67,108,864, and gives -1.
void CreateGradient(BuiltinCall& c, RValue& r) {
  const int32_t w = std::max(SizeArg(c, 0), 1), h = std::max(SizeArg(c, 1), 1);
  r = -1.0;
  if (int64_t(w) * h > kMaxImagePixels) return;
  CBackground made;
  made.image = GradientImage(w, h, ArgColor(c, 2), ArgColor(c, 3), ArgInt(c, 4));
  r = static_cast<double>(AddBackground(c.game, std::move(made)));
}

// The two treatment flags follow the file name, so Add reads arguments 0 to 2 and Replace, whose
// file comes second, reads 1 to 3.
bool LoadImage(BuiltinCall& c, int file_arg, CBackground& out) {
  return LoadBackgroundFromFile(out, GameReadPath(ArgText(c, file_arg)), ArgBool(c, file_arg + 1),
                                ArgBool(c, file_arg + 2));
}
// Has the signature of LoadImage so that Add and Replace accept either; it reads no flags, hence
// two arguments fewer in the table.
bool LoadBackgroundFileArg(BuiltinCall& c, int file_arg, CBackground& out) {
  return LoadBackgroundFile(GameReadPath(ArgText(c, file_arg)), out);
}

// The loader is a template argument, which makes each instance a plain function that the table can
// point to.
template <bool (*Load)(BuiltinCall&, int, CBackground&)>
void Add(BuiltinCall& c, RValue& r) {
  CBackground loaded;
  r = Load(c, 0, loaded) ? static_cast<double>(AddBackground(c.game, std::move(loaded))) : -1.0;
}

// The target is checked before the file is loaded, which also meets Install's condition. When the
// load fails, the old background stays and `r` is left untouched, with no error reported.
template <bool (*Load)(BuiltinCall&, int, CBackground&)>
void Replace(BuiltinCall& c, RValue& r) {
  if (BackgroundArg(c) == nullptr) return ReportRunError(c, msg::kReplaceMissingBackground);
  CBackground loaded;
  if (!Load(c, 1, loaded)) return;
  Install(c.game, ArgInt(c, 0), std::move(loaded));
  r = 1.0;
}

void Delete(BuiltinCall& c, RValue&) {
  if (!DeleteBackground(c.game, ArgInt(c, 0))) ReportRunError(c, msg::kDeleteMissingBackground);
}

// The negative index that signals a failure is also stored as the result, after the error has been
// reported.
void Duplicate(BuiltinCall& c, RValue& r) {
  const int index = DuplicateBackground(c.game, ArgInt(c, 0));
  if (index < 0) ReportRunError(c, msg::kDuplicateMissingBackground);
  r = static_cast<double>(index);
}

// Only a bool comes back, so one message covers every kind of failure.
void Assign(BuiltinCall& c, RValue&) {
  if (!AssignBackground(c.game, ArgInt(c, 0), ArgInt(c, 1))) ReportRunError(c, msg::kAssignBackgroundFailed);
}

// The replace action: a background file by its extension, any other file
// as an image without treatments.
void ActionReplace(BuiltinCall& c, RValue&) {
  // A missing target and a missing file have their own errors, in that order. A file that exists
  // but cannot be loaded changes nothing and reports nothing.
  if (BackgroundArg(c) == nullptr) return ReportRunError(c, msg::kReplaceMissingResource);
  const std::string path = GameReadPath(ArgText(c, 1));
  if (!FileExists(path)) return ReportRunError(c, msg::kFileMissing);
  CBackground loaded;
  const bool ok = HasExtension(path, ".ldbck") ? LoadBackgroundFile(path, loaded)
                                                : LoadBackgroundFromFile(loaded, path, false, false);
  if (ok) Install(c.game, ArgInt(c, 0), std::move(loaded));
}

// The number is the count of arguments and must cover the highest index the function reads:
// CreateGradient reads up to argument 4, so it has 5.
constexpr BuiltinFunction kFunctions[] = {
    {"background_exists", 1, Exists},
    {"background_name", 1, Name},
    {"background_get_name", 1, Name},
    {"background_get_width", 1, Width},
    {"background_get_height", 1, Height},
    {"background_set_alpha_from_background", 2, SetAlpha},
    {"background_create_color", 3, CreateColor},
    {"background_create_gradient", 5, CreateGradient},
    {"background_add", 3, Add<LoadImage>},
    {"background_replace", 4, Replace<LoadImage>},
    {"background_add_background", 1, Add<LoadBackgroundFileArg>},
    {"background_replace_background", 2, Replace<LoadBackgroundFileArg>},
    {"background_delete", 1, Delete},
    {"background_duplicate", 1, Duplicate},
    {"background_assign", 2, Assign},
    {"action_replace_background", 2, ActionReplace},
};

}  // namespace

// The table has static storage, so it outlives whatever the caller does with the family.
BuiltinFamily BackgroundFunctions() { return kFunctions; }

}  // namespace ludora
