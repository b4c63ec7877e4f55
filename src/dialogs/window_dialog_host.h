// Dialogs inside the game window: a nested loop that takes the input
// source's events, draws the dialog over the frozen game picture and
// presents it, without stepping the game, until the dialog ends or the
// program is closing. Without a render device it only takes the events, so
// a replayed recording answers dialogs headless as the recorded keys and
// clicks would.
#pragma once

#include <memory>

#include "dialogs/dialog_host.h"

namespace ludora {

std::unique_ptr<DialogHost> MakeWindowDialogHost();

}  // namespace ludora
