// Time lines: moments kept in ascending order of step, each an event of
// actions run when an instance's time-line position passes its step, and the
// preparation of their actions after loading.
#pragma once

#include <cstdint>
#include <functional>

#include "gamefile/world_records.h"

namespace ludora {

class GameContext;

// The event or step of the moment at `index`; null or 0 outside the list.
CEvent* MomentEvent(CTimeLine& timeline, int index);
int32_t MomentStep(const CTimeLine& timeline, int index);
// The index of the moment with exactly this step, -1 if none.
int FindMoment(const CTimeLine& timeline, int32_t step);
// -1 without moments; the moment count when every step is below
// `position`; otherwise the first moment whose step is at least `position`.
int FirstMomentFrom(const CTimeLine& timeline, double position);
// -1 without moments or when the first step is above `position`; otherwise
// the last moment whose step is at most `position`.
int LastMomentUpTo(const CTimeLine& timeline, double position);
// The event of the moment with this step, made empty in its place when
// there is none.
CEvent& AddMoment(CTimeLine& timeline, int32_t step);
// Removes the moment with exactly this step, if any.
void DeleteMoment(CTimeLine& timeline, int32_t step);
void ClearTimeLine(CTimeLine& timeline);

// Prepares the actions of one event (compiles their code and expression
// arguments); false after reporting the failure. The world's action
// compiler; the event context (object = time line, type = kTimeLineEvent,
// number = step) is set before each call.
using PrepareEventActions = std::function<bool(GameContext& game, CEvent& event)>;

// Prepares the actions of every moment of every time line, in index and
// step order; false at the first failure. Without a compiler there is
// nothing to prepare.
bool PrepareTimeLines(GameContext& game, const PrepareEventActions& prepare);

}  // namespace ludora
