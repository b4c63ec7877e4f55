/*
 * Looks up, adds and removes the moments of a time line, and walks them to have their actions
 * prepared. The searches by position and the insertion use binary search, so they need the moments
 * in ascending order of step; AddMoment inserts at the place that keeps this order, and erasing
 * does not disturb it. The events handed out lie inside the moment list, so do not keep a pointer
 * or reference to one across an insertion or removal.
 */
#include "resources/timeline.h"

#include <algorithm>

#include "script/host.h"
#include "shell/context.h"

namespace ludora {
namespace {

bool InRange(const CTimeLine& timeline, int index) {
  return index >= 0 && static_cast<size_t>(index) < timeline.moments.size();
}

// The first moment whose step is not below `step`.
std::vector<TimeLineMoment>::iterator LowerBound(CTimeLine& timeline, int32_t step) {
  return std::partition_point(timeline.moments.begin(), timeline.moments.end(),
                              [step](const TimeLineMoment& m) { return m.step < step; });
}

}  // namespace

CEvent* MomentEvent(CTimeLine& timeline, int index) {
  return InRange(timeline, index) ? &timeline.moments[static_cast<size_t>(index)].event : nullptr;
}

int32_t MomentStep(const CTimeLine& timeline, int index) {
  return InRange(timeline, index) ? timeline.moments[static_cast<size_t>(index)].step : 0;
}

int FindMoment(const CTimeLine& timeline, int32_t step) {
  for (size_t i = 0; i < timeline.moments.size(); ++i)
    if (timeline.moments[i].step == step) return static_cast<int>(i);
  return -1;
}

int FirstMomentFrom(const CTimeLine& timeline, double position) {
  const auto& m = timeline.moments;
  if (m.empty()) return -1;
  // With steps 0, 10 and 20, position 10.5 gives 2 and position 25 gives 3, one past the last
  // moment.
  auto it = std::partition_point(m.begin(), m.end(), [position](const TimeLineMoment& x) { return x.step < position; });
  return static_cast<int>(it - m.begin());
}

int LastMomentUpTo(const CTimeLine& timeline, double position) {
  const auto& m = timeline.moments;
  // The negated comparison also sends a NaN position to -1.
  if (m.empty() || !(m.front().step <= position)) return -1;
  // Steps 0, 10 and 20 with position 10.5: two steps are at or below it, so the result is 1.
  auto it = std::partition_point(m.begin(), m.end(), [position](const TimeLineMoment& x) { return x.step <= position; });
  return static_cast<int>(it - m.begin()) - 1;
}

CEvent& AddMoment(CTimeLine& timeline, int32_t step) {
  auto it = LowerBound(timeline, step);
  if (it != timeline.moments.end() && it->step == step) return it->event;
  TimeLineMoment moment;
  moment.step = step;
  return timeline.moments.insert(it, std::move(moment))->event;
}

void DeleteMoment(CTimeLine& timeline, int32_t step) {
  const int index = FindMoment(timeline, step);
  if (index >= 0) timeline.moments.erase(timeline.moments.begin() + index);
}

void ClearTimeLine(CTimeLine& timeline) { timeline.moments.clear(); }

bool PrepareTimeLines(GameContext& game, const PrepareEventActions& prepare) {
  if (!prepare) return true;
  auto& timelines = game.res.timelines;
  for (int t = 0; t < timelines.Count(); ++t) {
    CTimeLine* timeline = timelines.Get(t);
    if (timeline == nullptr) continue;
    // `prepare` must not add or remove moments of this time line, because the loop walks the list
    // itself.
    for (TimeLineMoment& moment : timeline->moments) {
      if (game.host != nullptr) {
        EventContext& event = game.host->Event();
        event.object_index = t;
        event.event_type = kTimeLineEvent;
        event.event_number = moment.step;
      }
      if (!prepare(game, moment.event)) return false;
    }
  }
  return true;
}

}  // namespace ludora
