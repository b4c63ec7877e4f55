// The queue of received messages: entries stay in arrival order with a taken
// flag, and are compacted only when the queue is full, so a message taken
// out of order leaves the others where they were.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "multiplayer/game_packet.h"

namespace ludora {

inline constexpr size_t kMessageQueueCapacity = 4000;

class MessageQueue {
 public:
  // False when the queue is full even after compaction: the message is dropped.
  bool Append(GameMessage message);
  // Takes the first untaken message from `sender` (0: anyone) into `out`.
  bool Take(int64_t sender, GameMessage& out);
  size_t Count(int64_t sender) const;
  // Marks every message from `sender` taken and compacts.
  void Clear(int64_t sender);
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    GameMessage message;
    bool taken = false;
  };
  static bool Matches(const Entry& e, int64_t sender) {
    return !e.taken && sender >= 0 && (sender == 0 || e.message.player == sender);
  }
  void Compact();
  void SkipTaken();

  std::vector<Entry> entries_;
  size_t first_untaken_ = 0;
};

}  // namespace ludora
