// SIGTERM and SIGINT for runs without a window: nothing would read the quit
// event the window system makes of them, so the loop asks here instead and
// ends the game as if it had run its last step.
#pragma once

namespace ludora {

// Installs the handlers (once per process). The window system leaves
// handlers it finds in place, so this must come before it starts.
void CatchTermination();
// Whether SIGTERM or SIGINT arrived since CatchTermination.
bool TerminationRequested();

}  // namespace ludora
