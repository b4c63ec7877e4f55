/*
 * Sums the run time of events by object, type and number over spans of at least one second, and
 * formats a finished span as a text table. Add calls Roll first, so spans change only when an
 * event is reported; Table just reads, and an idle game keeps its last table.
 */
#include "debugger/event_timings.h"

#include <algorithm>
#include <cstdio>

#include "shell/context.h"
#include "world/world.h"

namespace ludora {
namespace {
constexpr int64_t kNanosPerSecond = 1000000000;
}  // namespace

void EventTimings::Roll(int64_t now_nanos) {
  if (second_start_ < 0) second_start_ = now_nanos;
  if (now_nanos - second_start_ < kNanosPerSecond) return;
  // A second with no event at all leaves an empty table behind.
  last_ = now_nanos - second_start_ < 2 * kNanosPerSecond ? std::move(current_) : decltype(last_){};
  // A moved-from map has no promised content, so it is cleared.
  current_.clear();
  second_start_ = now_nanos;
}

void EventTimings::Add(int object, int type, int number, int64_t nanos, int64_t now_nanos) {
  Roll(now_nanos);
  EventTime& t = current_[Key{object, type, number}];
  t.object = object;
  t.type = type;
  t.number = number;
  t.nanos += nanos;
  ++t.runs;
}

std::vector<EventTime> EventTimings::Table() const {
  const auto& source = last_.empty() ? current_ : last_;
  std::vector<EventTime> out;
  for (const auto& [key, time] : source) out.push_back(time);
  std::stable_sort(out.begin(), out.end(), [](const EventTime& a, const EventTime& b) { return a.nanos > b.nanos; });
  return out;
}

std::string TimingsText(const GameContext& game, const std::vector<EventTime>& table) {
  std::string text = "    Time (us)   Runs  Object / Event\r\n";
  const World& world = *game.world;
  for (const EventTime& t : table) {
    char head[48];
    std::snprintf(head, sizeof head, "%13.1f %6lld  ", static_cast<double>(t.nanos) / 1000.0,
                  static_cast<long long>(t.runs));
    text += head + ResourceName(game.res.objects, t.object) + " / " + world.EventName(t.type, t.number) + "\r\n";
  }
  return text;
}

}  // namespace ludora
