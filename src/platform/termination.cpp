#include "platform/termination.h"

#include <csignal>

namespace ludora {
namespace {

// A signal is process-wide, so its flag is too; a handler may only set it.
volatile std::sig_atomic_t terminate_requested = 0;

extern "C" void OnTerminate(int) { terminate_requested = 1; }

}  // namespace

void CatchTermination() {
  struct sigaction action {};
  action.sa_handler = OnTerminate;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool TerminationRequested() { return terminate_requested != 0; }

}  // namespace ludora
