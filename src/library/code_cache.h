// The compiled texts of execute_string and execute_file, so that a game that
// runs the same text every step compiles it once. What a text compiles to
// depends on the names it may resolve, and a resource or constant added
// since could make a name mean something else, so every entry also keeps
// the count of those names it was compiled with.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ludora {

class CCode;
class GameContext;

class CodeCache {
 public:
  // The compiled code of `text`, or null when it is not held (or was
  // compiled while the game had other names).
  std::shared_ptr<const CCode> Find(std::string_view text, uint64_t names);
  // Keeps compiled code, forgetting the entry used longest ago when full.
  void Add(std::string_view text, uint64_t names, std::shared_ptr<const CCode> code);
  size_t Size() const { return entries_.size(); }

  static constexpr size_t kCapacity = 32;

 private:
  struct Entry {
    std::string text;
    uint64_t names = 0;
    std::shared_ptr<const CCode> code;
    uint64_t used = 0;
  };
  std::vector<Entry> entries_;
  uint64_t clock_ = 0;
};

// The count of names compiled code may resolve as constants: the slots of
// every resource table and the game's constants.
uint64_t ResolvableNameCount(const GameContext& game);

}  // namespace ludora
