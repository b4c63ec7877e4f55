// Plugs the library's extension packages into one game: "Preparing
// extension packages" in the shell's load sequence, and the packages as the
// language's extension host (function indices from 500000). Their
// initialisation and finalisation belong to the step loop, which the
// application binds (InitializeExtensionPackages, FinalizeExtensionPackages).
#pragma once

namespace ludora {

class GameContext;

void WireLibrary(GameContext& game);

}  // namespace ludora
