// The time each object's events took, summed over one clock second: the
// table of the second before shows which event costs the most. Times are
// inclusive (an event that performs another counts that one's time too).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace ludora {

class GameContext;

struct EventTime {
  int object = 0, type = 0, number = 0;
  int64_t nanos = 0;
  int64_t runs = 0;
};

class EventTimings {
 public:
  // One run of an event; `now_nanos` is the steady clock, which decides the
  // second it counts in.
  void Add(int object, int type, int number, int64_t nanos, int64_t now_nanos);
  // The events of the last complete second (of the running one while none
  // is complete), the most expensive first.
  std::vector<EventTime> Table() const;

 private:
  using Key = std::tuple<int, int, int>;
  void Roll(int64_t now_nanos);

  int64_t second_start_ = -1;
  std::map<Key, EventTime> current_, last_;
};

// The table as text lines: time in microseconds, runs, object and event.
std::string TimingsText(const GameContext& game, const std::vector<EventTime>& table);

}  // namespace ludora
