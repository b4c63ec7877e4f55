// Instances following paths: starting a path, and the step along it with the
// end actions (0 stop, 1 restart, 2 continue from the end, 3 reverse; any
// other value stops).
#pragma once

namespace ludora {

class CInstance;
class GameContext;

enum PathEndAction : int { kPathStop = 0, kPathRestart = 1, kPathContinue = 2, kPathReverse = 3 };

// Starts `path` (a negative one just sets path_index). A missing path, a
// path of length 0 or a negative scale cancel it (path_index -1).
void StartPath(GameContext& game, CInstance& inst, int path, double speed, double scale, double orientation,
               int end_action, bool absolute);

// One step along the path, placing the instance and setting hspeed and
// vspeed to the displacement (then speed 0, the direction kept). True when
// the path ended in this step.
bool AdvancePath(GameContext& game, CInstance& inst);

}  // namespace ludora
