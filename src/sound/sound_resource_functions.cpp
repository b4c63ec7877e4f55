// The sound resource functions: the fields of sounds, freeing and preparing
// their samples, and sounds loaded from files at run time. A file that
// cannot be read adds nothing and replaces nothing.
#include <filesystem>
#include <string>
#include <system_error>

#include "base/resource_table.h"
#include "library/game_files.h"
#include "script/messages.h"
#include "shell/context.h"
#include "sound/families.h"
#include "sound/sound_system.h"

namespace ludora {
namespace {

inline constexpr std::string_view kNewSoundPrefix = "__newsound";

const CSound* SoundArg(BuiltinCall& c) { return c.game.res.sounds.Get(ArgInt(c, 0)); }

void Exists(BuiltinCall& c, RValue& r) { r = SoundArg(c) != nullptr ? 1.0 : 0.0; }
void Name(BuiltinCall& c, RValue& r) { ReturnText(r, ResourceName(c.game.res.sounds, ArgInt(c, 0))); }
void Kind(BuiltinCall& c, RValue& r) {
  const CSound* s = SoundArg(c);
  r = s != nullptr ? static_cast<double>(s->kind) : -1.0;
}
void Preload(BuiltinCall& c, RValue& r) {
  const CSound* s = SoundArg(c);
  r = s != nullptr ? (s->preload ? 1.0 : 0.0) : -1.0;
}

void Discard(BuiltinCall& c, RValue&) {
  if (SoundArg(c) != nullptr) SoundOf(c.game).Release(ArgInt(c, 0));
}
void Restore(BuiltinCall& c, RValue&) {
  if (SoundArg(c) != nullptr) SoundOf(c.game).Prepare(c.game, ArgInt(c, 0));
}

// (file, kind, preload) from argument `at` on, into sound `index`.
bool Load(BuiltinCall& c, int index, int at) {
  return SoundOf(c.game).LoadFromFile(c.game, index, HostPath(ArgText(c, at)), ArgInt(c, at + 1),
                                      ArgBool(c, at + 2));
}

void Add(BuiltinCall& c, RValue& r) {
  auto& sounds = c.game.res.sounds;
  const int index = sounds.Count();
  sounds.Add(std::string(kNewSoundPrefix) + std::to_string(index));
  if (Load(c, index, 0)) {
    r = static_cast<double>(index);
    return;
  }
  sounds.items.pop_back();  // nothing was loaded: the slot is taken back
  sounds.names.pop_back();
  r = -1.0;
}

void Replace(BuiltinCall& c, RValue& r) {
  if (SoundArg(c) == nullptr) return ReportRunError(c, msg::kReplaceMissingSound);
  r = Load(c, ArgInt(c, 0), 1) ? 1.0 : 0.0;
}

void Delete(BuiltinCall& c, RValue&) {
  const int index = ArgInt(c, 0);
  if (SoundArg(c) == nullptr) return ReportRunError(c, msg::kDeleteMissingSound);
  SoundOf(c.game).Release(index);
  c.game.res.sounds.items[static_cast<size_t>(index)].reset();
  c.game.res.sounds.names[static_cast<size_t>(index)].clear();
}

// The replace action keeps the sound's kind and preload.
void ActionReplace(BuiltinCall& c, RValue&) {
  const CSound* s = SoundArg(c);
  if (s == nullptr) return ReportRunError(c, msg::kReplaceMissingResource);
  const std::string path = HostPath(ArgText(c, 1));
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) return ReportRunError(c, msg::kFileMissing);
  SoundOf(c.game).LoadFromFile(c.game, ArgInt(c, 0), path, s->kind, s->preload);
}

constexpr BuiltinFunction kFunctions[] = {
    {"sound_exists", 1, Exists},
    {"sound_name", 1, Name},
    {"sound_get_name", 1, Name},
    {"sound_get_kind", 1, Kind},
    {"sound_get_preload", 1, Preload},
    {"sound_discard", 1, Discard},
    {"sound_restore", 1, Restore},
    {"sound_add", 3, Add},
    {"sound_replace", 4, Replace},
    {"sound_delete", 1, Delete},
    {"action_replace_sound", 2, ActionReplace},
};

}  // namespace

BuiltinFamily SoundResourceFunctions() { return kFunctions; }

}  // namespace ludora
