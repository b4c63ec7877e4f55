#include "platform/priority.h"

#include <sys/resource.h>

namespace ludora {

int NiceValueForPriority(int level) {
  switch (level) {
    case 1: return -5;
    case 2: return -10;
    default: return 0;
  }
}

void ApplyProcessPriority(int level) {
  if (NiceValueForPriority(level) == 0) return;
  // EPERM for an unprivileged user is expected and harmless.
  (void)setpriority(PRIO_PROCESS, 0, NiceValueForPriority(level));
}

}  // namespace ludora
