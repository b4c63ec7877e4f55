/*
 * Keeps compiled code by its source text and a number for the names it was compiled with,
 * replacing the least recently used entry once full.
 */
#include "library/code_cache.h"

#include <algorithm>

#include "script/runtime.h"
#include "shell/context.h"

namespace ludora {

// Both keys must match. A hit renews the entry's clock value, which protects it from replacement;
// the shared pointer keeps the code alive for the caller even if the entry is replaced.
std::shared_ptr<const CCode> CodeCache::Find(std::string_view text, uint64_t names) {
  for (Entry& e : entries_) {
    if (e.names != names || e.text != text) continue;
    e.used = ++clock_;
    return e.code;
  }
  return nullptr;
}

void CodeCache::Add(std::string_view text, uint64_t names, std::shared_ptr<const CCode> code) {
  Entry fresh{std::string(text), names, std::move(code), ++clock_};
  // An entry of the same text compiled with other names is stale.
  auto same = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.text == text; });
  // Replacing in place keeps one entry per text.
  if (same != entries_.end()) {
    *same = std::move(fresh);
  } else if (entries_.size() < kCapacity) {
    entries_.push_back(std::move(fresh));
  } else {
    *std::min_element(entries_.begin(), entries_.end(),
                      [](const Entry& a, const Entry& b) { return a.used < b.used; }) = std::move(fresh);
  }
}

// Adding a trigger, constant or resource raises this sum.
uint64_t ResolvableNameCount(const GameContext& game) {
  const GameResources& r = game.res;
  uint64_t n = r.triggers.size() + static_cast<uint64_t>(game.script->constants.Count());
  n += static_cast<uint64_t>(r.sounds.Count() + r.sprites.Count() + r.backgrounds.Count() + r.paths.Count());
  n += static_cast<uint64_t>(r.scripts.Count() + r.fonts.Count() + r.timelines.Count() + r.objects.Count());
  return n + static_cast<uint64_t>(r.rooms.Count());
}

}  // namespace ludora
