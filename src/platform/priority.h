// The process priority a game asks for in its settings.
#pragma once

namespace ludora {

// 0 leaves the priority alone, 1 raises it a little, 2 a lot. Best effort:
// without the right to raise it the process simply keeps its priority.
void ApplyProcessPriority(int level);

// The nice value each level asks for (0 for level 0 and unknown levels).
int NiceValueForPriority(int level);

}  // namespace ludora
