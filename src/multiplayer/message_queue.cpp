/*
 * Stores received messages and hands them out by sender in arrival order. Taking only sets a flag;
 * Append on a full queue and Clear do the erasing. Every entry before first_untaken_ is taken,
 * which lets searches start there.
 */
#include "multiplayer/message_queue.h"

#include <algorithm>

namespace ludora {

bool MessageQueue::Append(GameMessage message) {
  // With 4000 entries of which 10 are taken, compaction leaves 3990 and the message fits.
  if (entries_.size() >= kMessageQueueCapacity) Compact();
  if (entries_.size() >= kMessageQueueCapacity) return false;
  entries_.push_back({std::move(message), false});
  return true;
}

bool MessageQueue::Take(int64_t sender, GameMessage& out) {
  for (size_t i = first_untaken_; i < entries_.size(); ++i) {
    if (!Matches(entries_[i], sender)) continue;
    entries_[i].taken = true;
    out = std::move(entries_[i].message);
    entries_[i].message.value = RValue();  // the text goes with the taken message
    // Of A, B, C, taking B leaves the index at 0; taking A then moves it past both to 2.
    SkipTaken();
    return true;
  }
  return false;
}

size_t MessageQueue::Count(int64_t sender) const {
  return static_cast<size_t>(std::count_if(entries_.begin() + static_cast<std::ptrdiff_t>(first_untaken_),
                                           entries_.end(), [&](const Entry& e) { return Matches(e, sender); }));
}

void MessageQueue::Clear(int64_t sender) {
  for (size_t i = first_untaken_; i < entries_.size(); ++i)
    if (Matches(entries_[i], sender)) entries_[i].taken = true;
  Compact();
}

void MessageQueue::Compact() {
  std::erase_if(entries_, [](const Entry& e) { return e.taken; });
  // The taken entries in front are gone, so the old index would skip waiting messages.
  first_untaken_ = 0;
}

void MessageQueue::SkipTaken() {
  while (first_untaken_ < entries_.size() && entries_[first_untaken_].taken) ++first_untaken_;
}

}  // namespace ludora
