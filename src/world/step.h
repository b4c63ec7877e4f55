// One step of the game, in its fixed order, and its event passes.
//
// Every pass that runs events walks objects in ascending index and, per
// object, a snapshot of its direct list: an instance created while its own
// object's list is being walked does not get that event in the same step,
// though it takes part in every later pass of the step.
#pragma once

#include <functional>

namespace ludora {

class GameContext;
class CInstance;

// One whole step (skipped while the game is frozen).
void RunStep(GameContext& game);

// The passes, in the order RunStep calls them.
void HandleSpecialKeys(GameContext& game);
void SavePreviousPositions(GameContext& game);
// Triggers whose moment is `moment`, then step event `moment`
// (kStepBegin, kStepNormal, kStepEnd of world/event_codes.h).
void PerformStepEvents(GameContext& game, int moment);
void RunTimeLines(GameContext& game);
void RunAlarms(GameContext& game);
void PerformOutsideEvents(GameContext& game);
void ScrollBackgrounds(GameContext& game);
void AnimateInstances(GameContext& game);

// Event (type, number) for the instances of every object in its list that
// `accept` takes (all when empty), self and other the instance; stops once
// a room request is made.
void PerformListedEvent(GameContext& game, int type, int number,
                        const std::function<bool(CInstance&)>& accept = {});

// The window's close button.
void PressCloseButton(GameContext& game);

}  // namespace ludora
