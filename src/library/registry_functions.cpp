// The registry: values under the game's own key ("Software\Ludora\" and the
// game id, in the current user's root) and, with _ext, under any key of the
// root the game chose.
#include <string>

#include "library/families.h"
#include "library/file_function_support.h"
#include "shell/context.h"

namespace ludora {

namespace {

std::string GameKey(const GameContext& game) { return "Software\\Ludora\\" + std::to_string(game.header.game_id); }

RegistryStore& Store(BuiltinCall& c) { return FilesOf(c.game).registry; }

// Where a call reads or writes: the root, the key, and the index of the
// argument after the key.
struct Place {
  int root;
  std::string key;
  int next;
};

template <bool Ext>
Place PlaceOf(BuiltinCall& c) {
  if (Ext) return {FilesOf(c.game).registry_root, std::string(ArgText(c, 0)), 1};
  return {kRegistryCurrentUser, GameKey(c.game), 0};
}

// False after reporting when secure mode keeps the game out of other keys.
template <bool Ext>
bool MayWriteRegistry(BuiltinCall& c) {
  if (!Ext || !c.game.runtime.secure_mode) return true;
  ReportRunError(c, msg::kSecureRegistryWrite, ArgText(c, 0));
  return false;
}

template <bool Ext>
void WriteString(BuiltinCall& c, RValue&) {
  if (!MayWriteRegistry<Ext>(c)) return;
  const Place p = PlaceOf<Ext>(c);
  Store(c).Write(p.root, p.key, ArgText(c, p.next), RegistryValue::String(ArgText(c, p.next + 1)));
}

template <bool Ext>
void WriteReal(BuiltinCall& c, RValue&) {
  if (!MayWriteRegistry<Ext>(c)) return;
  const Place p = PlaceOf<Ext>(c);
  Store(c).Write(p.root, p.key, ArgText(c, p.next), RegistryValue::Real(ArgReal(c, p.next + 1)));
}

template <bool Ext>
void ReadString(BuiltinCall& c, RValue& r) {
  const Place p = PlaceOf<Ext>(c);
  const std::optional<RegistryValue> v = Store(c).Read(p.root, p.key, ArgText(c, p.next));
  ReturnText(r, v && v->type == RegistryValue::Type::kString ? std::string_view(v->text) : std::string_view());
}

template <bool Ext>
void ReadReal(BuiltinCall& c, RValue& r) {
  const Place p = PlaceOf<Ext>(c);
  const std::optional<RegistryValue> v = Store(c).Read(p.root, p.key, ArgText(c, p.next));
  r = v && v->type == RegistryValue::Type::kReal ? v->real : 0.0;
}

template <bool Ext>
void Exists(BuiltinCall& c, RValue& r) {
  const Place p = PlaceOf<Ext>(c);
  r = Store(c).Read(p.root, p.key, ArgText(c, p.next)) ? 1.0 : 0.0;
}

void SetRoot(BuiltinCall& c, RValue&) {
  const int64_t root = ArgInteger(c, 0);
  FilesOf(c.game).registry_root = root >= 0 && root <= kRegistryUsers ? static_cast<int>(root) : kRegistryCurrentUser;
}

constexpr BuiltinFunction kFunctions[] = {
    {"registry_write_string", 2, WriteString<false>},
    {"registry_write_real", 2, WriteReal<false>},
    {"registry_read_string", 1, ReadString<false>},
    {"registry_read_real", 1, ReadReal<false>},
    {"registry_exists", 1, Exists<false>},
    {"registry_write_string_ext", 3, WriteString<true>},
    {"registry_write_real_ext", 3, WriteReal<true>},
    {"registry_read_string_ext", 2, ReadString<true>},
    {"registry_read_real_ext", 2, ReadReal<true>},
    {"registry_exists_ext", 2, Exists<true>},
    {"registry_set_root", 1, SetRoot},
};

}  // namespace

BuiltinFamily RegistryFunctions() { return kFunctions; }

}  // namespace ludora
