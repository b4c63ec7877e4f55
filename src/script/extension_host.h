// Calls of extension functions (function index 500000 + n). Extensions are
// the library's, not the world's: the wiring binds the host that serves
// them to the game's language runtime (ScriptRuntime::extensions). With
// none bound every call fails with "Extension function is not available.".
#pragma once

namespace ludora {

class CInstance;
class GameContext;
class RValue;

class ExtensionHost {
 public:
  virtual ~ExtensionHost() = default;
  // Calls extension function n; false after reporting its own error.
  virtual bool Call(GameContext& game, int n, CInstance* self, CInstance* other, int argc, const RValue* args,
                    RValue& result) = 0;
};

}  // namespace ludora
